// SPDX-License-Identifier: GPL-3.0-or-later
// MY CAVES's list read and written through the game's own list lines: every line the
// editor does not list survives its writes exactly, and a write either happens whole or
// changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/my_caves.h"
#include "menu/level_list.h"
#include "play/game_state.h"
#include "tests/support/cave_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_files.h"

namespace fs = std::filesystem;

namespace {
using qztest::readFile;
using qztest::writeFile;

std::string cavePath(int n) {
    char path[64];
    std::snprintf(path, sizeof path, "data/level/custom/c%03d.dat", n);
    return path;
}

// `n` entries of custom caves, each file written, in list lines.
std::string entries(int from, int n) {
    std::string lines;
    for (int i = from; i < from + n; ++i) {
        writeFile(cavePath(i), caveText({"XXXX", "XS1X", "XXXX"}, "", 1, "Cave " + std::to_string(i)));
        lines += "0 " + cavePath(i) + " 0\n";
    }
    return lines;
}

struct MyCavesListTest : ::testing::Test {
    ScratchFolder folder{"qz_mycaves_list_"};
};
}  // namespace

// Lines the editor does not list, in every position of the list: each stays exactly as it
// was when a cave is added and when one is deleted.
TEST_F(MyCavesListTest, LinesTheEditorDoesNotListSurviveAddAndDelete) {
    struct Case {
        const char* name;
        std::string before, after;  // around two listed caves
    };
    const Case cases[] = {
        {"bad code", "x data/level/custom/zz.dat 0\n", ""},
        {"huge code", "99999999999999999999 " + cavePath(900) + " 0\n", ""},
        {"outside the custom folder", "0 data/level/easy01.dat 0\n# a note\n", ""},
        {"after END", "", "END\n0 " + cavePath(901) + " 0\ntrailing words\n"},
        {"blank and carriage return lines", "\n\r\n", "END\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("data");
        std::string listed = entries(1, 2);
        std::string original = c.before + listed + c.after;
        writeFile(CustomListFile, original);
        MyCaves caves;
        caves.load();
        bool huge = std::string(c.name) == "huge code";
        ASSERT_EQ(caves.count, huge ? 3 : 2);

        int added = caves.addNew();
        ASSERT_GE(added, 0);
        writeFile(caves.caves[added].file.data(), caveText({"S1"}, "", 1, "New"));
        ASSERT_TRUE(caves.save());
        std::string written = readFile(CustomListFile);
        std::string newLine = "0 " + std::string(caves.caves[added].file.data()) + " 0\n";
        std::string expected = c.before + listed + newLine + c.after;
        EXPECT_EQ(written, expected);

        int first = huge ? 1 : 0;  // the huge code names a listed cave of its own
        ASSERT_TRUE(caves.remove(first));
        std::string left = readFile(CustomListFile);
        EXPECT_EQ(left.find("0 " + cavePath(1) + " 0\n"), std::string::npos);
        std::string rest = expected;
        rest.erase(rest.find("0 " + cavePath(1) + " 0\n"), ("0 " + cavePath(1) + " 0\n").size());
        EXPECT_EQ(left, rest);
    }
}

// 500 entries: the editor lists the first 200, and its writes keep all 500; a list far
// over 64 KB reads the same.
TEST_F(MyCavesListTest, ALongListKeepsEveryEntryPastTheTable) {
    std::string all = entries(1, 500);
    std::string padding;
    for (int i = 0; i < 2000; ++i) padding += "# a long comment line to make the list large\n";
    writeFile(CustomListFile, all + "END\n" + padding);
    ASSERT_GT(fs::file_size(CustomListFile), 64u * 1024u);
    MyCaves caves;
    caves.load();
    ASSERT_EQ(caves.count, MaxMyCaves);
    int added = caves.addNew();
    EXPECT_LT(added, 0);  // the table is full: nothing added, nothing lost
    ASSERT_TRUE(caves.remove(0));
    std::string left = readFile(CustomListFile);
    EXPECT_EQ(left, all.substr(all.find('\n') + 1) + "END\n" + padding);

    // The game's own write of the list, when a cave is solved there, keeps them as well.
    loadLevelList(CustomListFile);
    ASSERT_EQ(levelList.count, LevelEntryCount);
    levelList.entries[0].solved = 1;
    ASSERT_TRUE(saveLevelList());
    std::string marked = readFile(CustomListFile);
    std::string code = std::to_string(solvedCode(levelList.entries[0].title));
    EXPECT_EQ(marked, code + left.substr(1));
}

TEST_F(MyCavesListTest, AListTooLargeToReadWholeIsNeverWrittenOver) {
    std::string huge(MaxMyCavesListBytes + 10, '#');
    writeFile(CustomListFile, entries(1, 1) + huge);
    auto size = fs::file_size(CustomListFile);
    MyCaves caves;
    caves.load();
    EXPECT_TRUE(caves.listUnreadable);
    EXPECT_GE(caves.addNew(), 0);
    EXPECT_FALSE(caves.save());
    EXPECT_EQ(fs::file_size(CustomListFile), size);
}

// Two entries naming one file: deleting one keeps the file the other still shows.
TEST_F(MyCavesListTest, DeletingOneOfTwoEntriesOfAFileKeepsTheFile) {
    std::string one = entries(1, 1);
    writeFile(CustomListFile, one + one + "END\n");
    MyCaves caves;
    caves.load();
    ASSERT_EQ(caves.count, 2);
    EXPECT_TRUE(caves.sharedFile(0));
    ASSERT_TRUE(caves.remove(0));
    EXPECT_TRUE(fs::exists(cavePath(1)));
    EXPECT_EQ(readFile(CustomListFile), one + "END\n");
    MyCaves again;
    again.load();
    ASSERT_EQ(again.count, 1);
    EXPECT_TRUE(again.caves[0].readable);
    ASSERT_TRUE(again.remove(0));
    EXPECT_FALSE(fs::exists(cavePath(1)));
}

// A delete whose list cannot be written changes nothing: the entry, the list and the file stay.
TEST_F(MyCavesListTest, ADeleteThatCannotWriteTheListChangesNothing) {
    std::string list = entries(1, 2) + "END\n";
    writeFile(CustomListFile, list);
    MyCaves caves;
    caves.load();
    fs::create_directories(std::string(CustomListFile) + ".new");  // the new list cannot be made
    EXPECT_FALSE(caves.remove(0));
    EXPECT_EQ(caves.count, 2);
    EXPECT_STREQ(caves.caves[0].file.data(), cavePath(1).c_str());
    EXPECT_EQ(readFile(CustomListFile), list);
    EXPECT_TRUE(fs::exists(cavePath(1)));
    fs::remove_all(std::string(CustomListFile) + ".new");
    if (geteuid() == 0) return;  // folder permissions do not hold for root
    fs::permissions("data/level/custom", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    EXPECT_FALSE(caves.remove(0));
    EXPECT_EQ(readFile(CustomListFile), list);
    fs::permissions("data/level/custom", fs::perms::owner_all, fs::perm_options::replace);
}

TEST(ListLine, EntriesEndAndOtherLinesAsTheGameReadsThem) {
    struct Case {
        const char* line;
        ListLineKind kind;
        int32_t code;
        const char* file;
    };
    const Case cases[] = {
        {"12 data/level/a.dat 0\n", ListLineKind::Entry, 12, "data/level/a.dat"},
        {"-5 data/level/a.dat\n", ListLineKind::Entry, -5, "data/level/a.dat"},
        {"99999999999999999999 data/level/a.dat 0\n", ListLineKind::Entry, 0, "data/level/a.dat"},
        {"END\n", ListLineKind::End, 0, ""},
        {"END of the list\n", ListLineKind::End, 0, ""},
        {"ENDS\n", ListLineKind::Other, 0, ""},
        {"x data/level/a.dat 0\n", ListLineKind::Other, 0, ""},
        {"0 /etc/passwd 0\n", ListLineKind::Other, 0, ""},
        {"0 data/../../x 0\n", ListLineKind::Other, 0, ""},
        {"7\n", ListLineKind::Other, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ListLine parsed = parseListLine(c.line);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.code, c.code);
        EXPECT_STREQ(parsed.file, c.file);
    }
    // A line longer than a line read is two lines, as the game reads it.
    std::string longLine(100, 'a');
    auto lines = splitListText("1 b 0\n" + longLine + "\nEND");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].size(), 79u);
    EXPECT_EQ(lines[2], std::string(21, 'a') + "\n");
    EXPECT_EQ(lines[3], "END");
}

// Reordered and duplicated, the pack keeps its other lines; a duplicate is a new cave
// with the same bytes and no proof.
TEST_F(MyCavesListTest, MovingAndDuplicatingKeepTheOtherLines) {
    std::string first = entries(1, 1), second = entries(2, 1);
    writeFile(CustomListFile, "# my pack\n" + first + second + "END\n");
    writeFile("data/level/custom/c001.txt", "# cave-hash 0\n1 R\n");
    MyCaves caves;
    caves.load();
    ASSERT_TRUE(caves.moveEntry(0, 1));
    EXPECT_EQ(readFile(CustomListFile), "# my pack\n" + second + first + "END\n");
    EXPECT_FALSE(caves.moveEntry(1, 1));  // already the last
    int copy = caves.duplicate(1);
    ASSERT_EQ(copy, 2);
    EXPECT_EQ(readFile(caves.caves[2].file.data()), readFile(cavePath(1)));
    EXPECT_FALSE(fs::exists(std::string(caves.caves[2].file.data()).substr(0, 24) + ".txt"));
    EXPECT_EQ(readFile(CustomListFile),
              "# my pack\n" + second + first + "0 " + caves.caves[2].file.data() + " 0\nEND\n");
}

// A new cave, a copy or a duplicate whose list cannot be written leaves no file behind.
TEST_F(MyCavesListTest, AnAddThatCannotWriteTheListLeavesNoFile) {
    writeFile(CustomListFile, entries(1, 1) + "END\n");
    MyCaves caves;
    caves.load();
    fs::create_directories(std::string(CustomListFile) + ".new");
    EXPECT_LT(caves.addCave("a cave\n"), 0);
    EXPECT_LT(caves.duplicate(0), 0);
    EXPECT_EQ(caves.count, 1);
    EXPECT_FALSE(fs::exists("data/level/custom/cave01.dat"));
    EXPECT_EQ(readFile(CustomListFile), entries(1, 1) + "END\n");
}

// The pack's title and author live in its list as lines the game passes over: set, they
// replace their own lines (or go first), every other line stays, the game and the editor
// read the same entries, and a later write of the entries keeps them.
TEST_F(MyCavesListTest, ThePacksTitleAndAuthorAreKeptInItsList) {
    std::string listed = entries(1, 2);
    struct Case {
        const char* name;
        std::string before, after;  // around the entries, before the pack is set
        std::string expected;       // with the title "Deep ones" and the author "Ann"
    };
    const Case cases[] = {
        {"no pack lines yet", "# a note\n", "END\nafter\n",
         "PACK TITLE Deep ones\nPACK AUTHOR Ann\n# a note\n" + listed + "END\nafter\n"},
        {"lines in place", "PACK AUTHOR Bob\n# a note\nPACK TITLE Old\n", "END\n",
         "PACK AUTHOR Ann\n# a note\nPACK TITLE Deep ones\n" + listed + "END\n"},
        {"after END is not the pack's", "", "END\nPACK TITLE Not read\n",
         "PACK TITLE Deep ones\nPACK AUTHOR Ann\n" + listed + "END\nPACK TITLE Not read\n"},
    };
    PackInfo pack;
    std::snprintf(pack.title.data(), pack.title.size(), "Deep ones");
    std::snprintf(pack.author.data(), pack.author.size(), "Ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(CustomListFile, c.before + listed + c.after);
        MyCaves caves;
        caves.load();
        ASSERT_TRUE(caves.setPack(pack));
        EXPECT_EQ(readFile(CustomListFile), c.expected);
        caves.load();
        EXPECT_TRUE(caves.pack == pack);
        EXPECT_EQ(caves.count, 2);
        loadLevelList(CustomListFile);
        EXPECT_EQ(levelList.count, 2) << "the pack's lines name no level";
        levelList.entries[1].solved = 1;
        ASSERT_TRUE(saveLevelList());  // as the game marks a solved cave
        EXPECT_TRUE(readPackInfo(readFile(CustomListFile)) == pack) << "the game's write keeps them";
        readMyCavesPack();
        EXPECT_TRUE(myCavesPack() == pack) << "what PLAY shows";
        ASSERT_TRUE(caves.moveEntry(0, 1));
        EXPECT_TRUE(readPackInfo(readFile(CustomListFile)) == pack);
    }
    // A second line of a kind is superseded, so what is set is what reads back.
    EXPECT_EQ(withPackInfo("PACK TITLE \nPACK TITLE B\nEND\n", pack), "PACK AUTHOR Ann\nPACK TITLE Deep ones\nEND\n");
    // Emptied, the lines go; a list that was empty gets its END.
    EXPECT_EQ(withPackInfo("PACK TITLE A\n0 data/level/custom/c.dat 0\nEND\n", PackInfo{}), "0 data/level/custom/c.dat 0\nEND\n");
    EXPECT_EQ(withPackInfo("", pack), "PACK TITLE Deep ones\nPACK AUTHOR Ann\nEND\n");
    // Packs are equal by their texts, whatever was left past a text's end.
    PackInfo retyped = pack;
    std::snprintf(retyped.title.data(), retyped.title.size(), "Deep");
    retyped.title[5] = 'x';
    EXPECT_TRUE(readPackInfo(withPackInfo("", retyped)) == retyped);
    // Control bytes of a hand-edited line are read as blanks: what is shown and shared is text.
    EXPECT_STREQ(readPackInfo("PACK TITLE a\tb\x01" "c\r\n").title.data(), "a b c");
}
