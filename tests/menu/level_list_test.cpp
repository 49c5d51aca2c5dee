// SPDX-License-Identifier: GPL-3.0-or-later
// Level lists and progress: the solved code, reading and writing list files, and
// restoring the saved game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/level.h"
#include "menu/level_list.h"
#include "play/current_level.h"
#include "sim/cave.h"
#include "tests/menu/menu_fixture.h"

using namespace menutest;

namespace {
// Exercises level lists and the saved game through real files in the test directory: a test
// typically writes a list, loads it into the global levelList, and compares the entries, the
// printed message or the file written back. loadQuietly runs a load and hands its printed text to
// the test, which checks it or drops it. saveLevelList takes no path and writes to
// levelList.fileName, so a load has to come before a save. Levels, player and scenario live in the
// global game, which the saved game tests inspect after a load.
struct LevelListTest : MenuTest {
    std::string loadQuietly(const char* path) {
        // GoogleTest allows one stdout capture at a time, so a test must not be capturing already
        // when it calls this helper.
        testing::internal::CaptureStdout();
        loadLevelList(path);
        return testing::internal::GetCapturedStdout();
    }
};
}  // namespace

TEST_F(LevelListTest, SolvedCodeIsNeverZeroAndIgnoresTheLineFeed) {
    // A list line starting with 0 means unsolved, so a title whose code came out as 0 could never
    // be recorded as solved. The loop covers the printable characters 32 to 126, alone and three
    // in a row.
    for (int c = 32; c < 127; ++c) {
        std::string title(1, static_cast<char>(c));
        EXPECT_NE(solvedCode(title.c_str()), 0) << c;
        EXPECT_NE(solvedCode((title + title + title).c_str()), 0) << c;
    }
    // The third title holds bytes above 127, which are negative where char is signed.
    const char* titles[] = {"THE FIRST CAVE", "Deep Down Below", "\xe9t\xe9 sous terre", ""};
    for (const char* t : titles) {
        EXPECT_NE(solvedCode(t), 0) << t;
        // Loaded titles keep their line feed, as in "THREE\n", while other callers pass a title
        // without one. Both forms must give the same code, or a solved level would read back as
        // unsolved.
        EXPECT_EQ(solvedCode(t), solvedCode((std::string(t) + "\n").c_str())) << t;
    }
    EXPECT_NE(solvedCode("CAVE ONE"), solvedCode("CAVE TWO"));
}

TEST_F(LevelListTest, SolvedFlagsSurviveAWriteAndARead) {
    writeList("data/levels_easy.txt", {"ONE", "TWO", "THREE", "FOUR"});
    loadQuietly("data/levels_easy.txt");
    ASSERT_EQ(levelList.count, 4);
    levelList.entries[0].solved = 1;
    levelList.entries[2].solved = 1;
    saveLevelList();
    EXPECT_FALSE(fs::exists(dir / "data/levels_easy.txt.new"));
    // Emptying the list first makes sure that the flags checked below come from the file and not
    // from memory.
    levelList = LevelList{};
    EXPECT_EQ(loadQuietly("data/levels_easy.txt"), "Loaded 4 levels\n");
    int solved[] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(levelList.entries[i].solved, solved[i]) << i;
    EXPECT_STREQ(levelList.entries[2].title, "THREE\n");
    EXPECT_STREQ(levelList.entries[3].file, "data/level/l3.dat");
    std::string text = readFile(dir / "data/levels_easy.txt");
    EXPECT_EQ(text.substr(text.size() - 4), "END\n");
    // A line holds the code, the level file and a number. Unsolved entry 1 is written with 0,
    // solved entry 0 with the code of its title.
    EXPECT_NE(text.find("0 data/level/l1.dat 0\n"), std::string::npos);
    EXPECT_NE(text.find(std::to_string(solvedCode("ONE\n")) + " data/level/l0.dat 0\n"), std::string::npos);
}

TEST_F(LevelListTest, ReadingKeepsWhatTheFileReallySays) {
    writeFile(dir / "data/level/a.dat", levelText("ALPHA"));
    writeFile(dir / "data/level/b.dat", levelText("BETA"));
    std::string code = std::to_string(solvedCode("BETA"));
    // Kept lines take entry numbers in file order: a.dat is 0, b.dat with 12345 is 1, gone.dat is
    // 2 and the second b.dat is 3. The blank line and the two outside paths take no number, and
    // reading stops at END.
    writeFile(dir / "list.txt",
              "0 data/level/a.dat 1\n"           // unsolved, extra dropped
              "12345 data/level/b.dat 0\n"       // a code that does not match
              + code + " data/level/gone.dat 0\n"  // a missing level file
              "\n"                               // names no level
              "0 /dev/zero 0\n0 data/../../x.dat 0\n"  // outside the game folder
              + code + " data/level/b.dat 7\n"
              "END\n"
              "0 data/level/a.dat 0\n");
    EXPECT_EQ(loadQuietly("list.txt"), "Loaded 4 levels\n");
    EXPECT_EQ(levelList.entries[0].solved, 0);
    EXPECT_EQ(levelList.entries[0].extra, 0);
    EXPECT_EQ(levelList.entries[1].solved, 0);
    // The code is compared with the title in the level file. gone.dat has no title to compare, so
    // its entry stays listed but unsolved.
    EXPECT_EQ(levelList.entries[2].solved, 0);
    EXPECT_STREQ(levelList.entries[2].title, "");
    EXPECT_EQ(levelList.entries[3].solved, 1);
    saveLevelList();
    // The first line is 21 characters long, line feed included. Its last number was 1 when read
    // and is written back as 0.
    EXPECT_EQ(readFile(dir / "list.txt").substr(0, 21), "0 data/level/a.dat 0\n");
}

TEST_F(LevelListTest, ListsThatEndEarlyOrNeverEnd) {
    struct Case {
        std::string text;
        int count;
    } cases[] = {
        {"END\n0 data/level/a.dat 0\n", 0},
        {"0 data/level/a.dat 0\n0 data/level/a.dat 0", 2},  // no END: the end of the file
        {"", 0},
    };
    writeFile(dir / "data/level/a.dat", levelText("ALPHA"));
    for (const Case& c : cases) {
        // The second text also lacks a final line feed, and its last line still counts, giving 2.
        writeFile(dir / "list.txt", c.text);
        EXPECT_EQ(loadQuietly("list.txt"), "Loaded " + std::to_string(c.count) + " levels\n");
        EXPECT_EQ(levelList.count, c.count);
    }
}

TEST_F(LevelListTest, ALongListLoadsWhatFitsSaysSoAndKeepsTheRestWhenWritten) {
    writeFile(dir / "data/level/a.dat", levelText("ALPHA"));
    struct Case {
        int lines;
        bool leftOut;
    } cases[] = {{LevelEntryCount, false}, {LevelEntryCount + 1, true}, {300, true}};
    // The first two cases sit on either side of the limit: a list that fills the table exactly
    // gives no message, and one more line does.
    for (const Case& c : cases) {
        std::string text;
        // The running number at the end tells otherwise equal lines apart.
        for (int i = 0; i < c.lines; ++i) text += "0 data/level/a.dat " + std::to_string(i) + "\n";
        writeFile(dir / "list.txt", text + "END\n");
        std::string said = loadQuietly("list.txt");
        EXPECT_EQ(levelList.count, LevelEntryCount) << c.lines;
        EXPECT_EQ(said.find("the rest are left out") != std::string::npos, c.leftOut) << said;
        levelList.entries[0].solved = 1;
        saveLevelList();
        std::string saved = readFile(dir / "list.txt");
        int lines = 0;
        for (char ch : saved) lines += ch == '\n';
        EXPECT_EQ(lines, c.lines + 1) << c.lines;  // every entry and END
        EXPECT_EQ(saved.substr(saved.size() - 4), "END\n");
        if (c.leftOut) {
            // The last line never got an entry, so it must come back unchanged. For 300 lines that
            // is the one ending in 299.
            EXPECT_NE(saved.find("0 data/level/a.dat " + std::to_string(c.lines - 1) + "\n"), std::string::npos);
        }
    }
}

TEST_F(LevelListTest, LoadingResetsTheListButNotCursorScenarioOrIndex) {
    // The last argument holds the indexes of solved entries. Entry 0 starts solved, so the 0 found
    // after the failed load shows that the entries were cleared.
    writeList("data/levels_hard.txt", {"ONE", "TWO"}, {0, 1});
    loadQuietly("data/levels_hard.txt");
    levelList.cursor = 1;
    game.scenario = 3;
    game.levelIndex = 1;
    EXPECT_EQ(loadQuietly("data/none.txt"), "ERROR: I cannot read levels file data/none.txt\n");
    EXPECT_EQ(levelList.count, 0);
    EXPECT_EQ(levelList.entries[0].solved, 0);
    EXPECT_STREQ(levelList.fileName, "data/none.txt");
    EXPECT_EQ(levelList.cursor, 1);
    EXPECT_EQ(game.scenario, 3);
    EXPECT_EQ(game.levelIndex, 1);
}

TEST_F(LevelListTest, AnUnwritableListKeepsNothingHalfWritten) {
    writeList("data/levels_easy.txt", {"ONE"});
    loadQuietly("data/levels_easy.txt");
    // The load has to succeed first. Only then is the name pointed at a place that cannot be
    // written, so the failure happens in the save.
    std::snprintf(levelList.fileName, sizeof levelList.fileName, "%s", "nowhere/levels.txt");
    testing::internal::CaptureStdout();
    saveLevelList();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: I cannot write to nowhere/levels.txt\n");
}

TEST_F(LevelListTest, ScenarioNumbersNameTheirListFiles) {
    // Scenarios 1 to 7 have their own files; 0, 8 and -1 fall back to the easy list.
    const char* expected[] = {"data/levels_easy.txt",  "data/levels_easy.txt",  "data/levels_medium.txt",
                              "data/levels_hard.txt",  "data/levels_pack1.txt", "data/levels_pack2.txt",
                              "data/levels_pack3.txt", "data/levels_custom.txt", "data/levels_easy.txt"};
    for (int s = 0; s < 9; ++s) EXPECT_STREQ(levelListFileFor(s), expected[s]) << s;
    EXPECT_STREQ(levelListFileFor(-1), "data/levels_easy.txt");
}

TEST_F(LevelListTest, TheSavedGameBringsBackItsScenarioLevelAndList) {
    writeList("data/levels_easy.txt", {"ONE", "TWO"});
    // Scenario 9 has no list file of its own, so the easy list is loaded while game.scenario still
    // keeps the 9.
    writeFile(dir / SavedGameFile, levelText("TWO", "SCENARIO 9\nLEVEL 1\nGOTCRYSTALS 3\n", 5));
    game.givePlayer();
    // The old player is marked dead, so a 0 after loading can only belong to a replaced player.
    game.player()->dead = 1;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(loadSavedGame());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loaded 2 levels\n");
    EXPECT_EQ(game.scenario, 9);
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.cave->crystalsCollected, 3);
    EXPECT_STREQ(levelList.fileName, "data/levels_easy.txt");
    ASSERT_NE(game.level(), nullptr);
    EXPECT_STREQ(game.level()->title.data(), "TWO\n");
    ASSERT_NE(game.player(), nullptr);
    EXPECT_EQ(game.player()->dead, 0);  // a new player
    EXPECT_EQ(clicks(), 1);
}

TEST_F(LevelListTest, AMissingSavedGameLeavesTheRunningGameAlone) {
    writeList("data/levels_medium.txt", {"ONE", "TWO"});
    loadQuietly("data/levels_medium.txt");
    replaceCurrentLevel("data/level/l1.dat");
    game.givePlayer().placeAt(3, 4);
    game.scenario = 2;
    game.levelIndex = 1;
    game.cave->crystalsCollected = 1;
    // The copy is taken after the last change to the cave, so a difference found later comes from
    // the failed load.
    auto before = std::make_unique<Cave>(*game.cave);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadSavedGame());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "I cannot read level file data/save.dat\n");
    ASSERT_NE(game.level(), nullptr);
    ASSERT_NE(game.player(), nullptr);
    EXPECT_TRUE(game.cave->sameBytes(*before)) << "the level, player and counters stay as they were";
    EXPECT_EQ(game.scenario, 2);
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.cave->crystalsCollected, 1);
    EXPECT_EQ(levelList.count, 2);
    EXPECT_STREQ(levelList.fileName, "data/levels_medium.txt");
}
