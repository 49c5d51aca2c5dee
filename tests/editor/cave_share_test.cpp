// SPDX-License-Identifier: GPL-3.0-or-later
// A cave shared as one file: exported from MY CAVES and imported into another player's
// MY CAVES byte for byte with its proof; hostile files are refused and change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/player_files.h"
#include "editor/cave_proof.h"
#include "editor/cave_share.h"
#include "editor/my_caves.h"
#include "tests/support/cave_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_files.h"

namespace fs = std::filesystem;
using qztest::readFile;
using qztest::writeFile;

namespace {
// The cave of oneStep has its only crystal just right of the start, so holding right takes it; the
// losing proof further down holds left, against the wall.
constexpr const char* Keys = "40 R\n";

// The title is part of the cave's bytes, so two titles give two caves with the same layout, and a
// proof made for one does not fit the other.
std::string oneStep(const std::string& title = "One step") {
    return caveText({"XXXXX", "XS1 X", "XXXXX"}, "DECO 2 2 187 0\n", 1, title);
}

// Everything under a folder, path and bytes, to tell that nothing changed.
std::string snapshot(const fs::path& folder) {
    // Only regular files count: an empty folder leaves no trace here, and a folder that does not
    // exist gives an empty string, where the iterator would throw.
    std::string all;
    if (!fs::exists(folder)) return all;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file()) all += item.path().string() + "\n" + readFile(item.path()) + "\n";
    return all;
}

// Two players live in one process: asPlayer switches which folders the game's relative names
// resolve to, and the outbox belongs to neither, so an exported file is all that passes between
// them.
struct ShareTest : ::testing::Test {
    ScratchFolder folder{"qz_share_"};
    // Declared after the scratch folder because members are initialised in order and these paths
    // are built from it.
    fs::path maker = folder.dir / "maker", player = folder.dir / "player", outbox = folder.dir / "outbox";

    // A cave named data/level/custom/cave01.dat lies under the player's own data folder, which is
    // why full paths in these tests read data/data.
    void asPlayer(const fs::path& who) { usePlayerFolders({(who / "config").string(), (who / "data").string()}); }
    // The folder choice is global and would otherwise carry over into the next test.
    ~ShareTest() override { usePlayerFolders({}); }

    // The maker's MY CAVES with one cave, proven or not, exported; the file's path.
    std::string exported(bool proven, const std::string& title = "One step") {
        // The maker's folders are still in use when this returns, so a test calls asPlayer(player)
        // before it imports.
        asPlayer(maker);
        MyCaves caves;
        caves.load();
        int index = caves.addNew();
        std::string cave = oneStep(title);
        // The list holds relative names, so writing directly needs the maker's data folder in
        // front; writeProof below takes the relative name as it is.
        writeFile(maker / "data" / caves.caves[index].file.data(), cave);
        EXPECT_TRUE(caves.save());
        if (proven) EXPECT_TRUE(writeProof(caves.caves[index].file.data(), cave, Keys));
        std::array<char, ShareMessageSize> reason{};
        std::string path = exportMyCave(caves, index, outbox.string(), reason);
        EXPECT_FALSE(path.empty()) << reason.data();
        return path;
    }
};
}  // namespace

TEST_F(ShareTest, ARoundTripKeepsTheBytesAndTheProof) {
    // The maker's folders are kept between passes while the player's are wiped, so the maker's
    // list grows by one cave. Proven goes first, while the cave is cave01 on both sides and the
    // two proof files can be compared by that name.
    for (bool proven : {true, false}) {
        SCOPED_TRACE(proven ? "proven" : "unproven");
        fs::remove_all(player);
        std::string path = exported(proven, proven ? "Proven one" : "Plain one");
        EXPECT_EQ(fs::path(path).filename(), proven ? "Proven_one.qzcave" : "Plain_one.qzcave");
        asPlayer(player);
        ImportResult result = importSharedCave(path.c_str());
        ASSERT_EQ(result.outcome, proven ? ImportOutcome::Proven : ImportOutcome::Unproven) << result.message.data();
        // Loaded afresh, so the checks see what the import left on disk.
        MyCaves caves;
        caves.load();
        ASSERT_EQ(caves.count, 1);
        EXPECT_EQ(caveFileBytes(caves.caves[0].file.data()), oneStep(proven ? "Proven one" : "Plain one"));
        EXPECT_EQ(caves.caves[0].proven, proven);
        EXPECT_EQ(isProven(caves.caves[0].file.data()), proven);
        if (proven) {
            EXPECT_EQ(readFile(maker / "data/data/level/custom/cave01.txt"), readFile(player / "data/data/level/custom/cave01.txt"));
        }
        // Imported again: nothing new.
        EXPECT_EQ(std::string(importSharedCave(path.c_str()).message.data()), "ALREADY IN MY CAVES");
        caves.load();
        EXPECT_EQ(caves.count, 1);
    }
}

// The pack's author is the one a shared cave names; without one, whoever is logged in.
TEST_F(ShareTest, AnExportNamesThePacksAuthor) {
    std::string first = exported(false, "By login");
    asPlayer(maker);
    MyCaves caves;
    caves.load();
    PackInfo pack;
    std::snprintf(pack.author.data(), pack.author.size(), "Ann Maker");
    ASSERT_TRUE(caves.setPack(pack));
    std::array<char, ShareMessageSize> reason{};
    std::string second = exportMyCave(caves, 0, outbox.string(), reason);
    ASSERT_FALSE(second.empty()) << reason.data();
    SharedCave before, after;
    // Both exports have the same title and go to the same outbox, and are read only now. Had the
    // second replaced the first, both would name the pack's author and the first check below would
    // fail.
    std::string a = readFile(first), b = readFile(second);
    ASSERT_TRUE(readSharedCave(a.data(), a.size(), before, reason));
    ASSERT_TRUE(readSharedCave(b.data(), b.size(), after, reason));
    // The login name differs between machines, so only its difference from the pack's author can
    // be checked.
    EXPECT_NE(before.author, "Ann Maker");
    EXPECT_EQ(after.author, "Ann Maker");
}

// Each hostile file is refused with its reason, and the player's folders stay as they were.
TEST_F(ShareTest, HostileFilesAreRefusedAndChangeNothing) {
    std::string good = readFile(exported(true));
    SharedCave lying;
    lying.cave = oneStep();
    // The hash fits this cave but the keys lose; the stale proof below is the reverse, with
    // winning keys and the hash of another title.
    lying.proof = makeProof(lying.cave, "40 L\n");
    SharedCave stale = lying;
    stale.proof = makeProof(oneStep("Other"), Keys);
    std::string withNul = good;
    // The zero byte replaces the S in place, so the cave keeps its length and the count in the
    // head still fits; the refusal is for the byte itself.
    withNul[withNul.find("XS1") + 1] = '\0';
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Most cases damage the good export in one spot, so that a single check refuses it. Dropping 4
    // bytes removes just END and its newline. The binary case gives its length, 9 bytes of first
    // line and 5 after it, because a plain C string would stop at the zero byte.
    const Case cases[] = {
        {"huge", good + std::string(MaxSharedCaveBytes, '#'), "REFUSED: TOO LARGE OR UNREADABLE"},
        {"not ours", "P3\n1 1\n", "REFUSED: NOT A SHARED CAVE FILE"},
        {"binary", std::string("QZCAVE 1\n\x01\x02\x03\0\xff", 14), "REFUSED: THE FILE IS CUT OR DAMAGED"},
        {"a zero byte in the cave", withNul, "REFUSED: THE FILE IS NOT TEXT"},
        {"cut in the head", good.substr(0, 20), "REFUSED: THE FILE IS CUT OR DAMAGED"},
        {"cut in the cave", good.substr(0, good.find("CRYSTALS")), "REFUSED: THE FILE IS CUT OR DAMAGED"},
        {"cut in the proof", good.substr(0, good.size() - 8), "REFUSED: THE FILE IS CUT OR DAMAGED"},
        {"no END", good.substr(0, good.size() - 4), "REFUSED: THE FILE IS CUT OR DAMAGED"},
        {"more after END", good + "more\n", "REFUSED: THE FILE IS CUT OR DAMAGED"},
        {"a count past the file", "QZCAVE 1\nTITLE a\nAUTHOR\nCAVE 99999999\n", "REFUSED: THE FILE IS CUT OR DAMAGED"},
        {"a title that is not the cave's", "QZCAVE 1\nTITLE Other" + good.substr(good.find("\nAUTHOR")),
         "REFUSED: ITS TITLE IS NOT THE CAVE'S"},
        {"no cave in it", writeSharedCave({"just a line\n", "", "", ""}), "REFUSED: IT HOLDS NO CAVE"},
        {"a proof that loses", writeSharedCave(lying), "REFUSED: ITS PROOF DOES NOT COMPLETE THE CAVE"},
        {"a proof of another cave", writeSharedCave(stale), "REFUSED: ITS PROOF DOES NOT COMPLETE THE CAVE"},
    };
    asPlayer(player);
    // The player already owns a cave, so a refusal that touched the list or an existing cave file
    // would show in the snapshot.
    MyCaves start;
    start.load();
    start.addNew();
    writeFile(player / "data/data/level/custom/cave01.dat", oneStep("Mine"));
    ASSERT_TRUE(start.save());
    std::string before = snapshot(player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file lies outside the player's folder, so rewriting it for each case does not alter
        // the snapshot.
        fs::path file = folder.dir / "hostile.qzcave";
        writeFile(file, c.text);
        ImportResult result = importSharedCave(file.string().c_str());
        EXPECT_EQ(result.outcome, ImportOutcome::Refused);
        EXPECT_STREQ(result.message.data(), c.reason);
        EXPECT_EQ(snapshot(player), before);
    }
    EXPECT_STREQ(importSharedCave((folder.dir / "nowhere.qzcave").string().c_str()).message.data(), "REFUSED: NO SUCH FILE");
}

// An import that cannot write the list leaves no cave file behind.
TEST_F(ShareTest, AnImportThatCannotWriteTheListChangesNothing) {
    std::string path = exported(true);
    asPlayer(player);
    // A folder standing at that name cannot be opened for writing as a file. The snapshot skips
    // folders, so it compares only files the import might leave.
    fs::create_directories(player / "data/data/levels_custom.txt.new");  // the new list cannot be made
    std::string before = snapshot(player);
    ImportResult result = importSharedCave(path.c_str());
    EXPECT_EQ(result.outcome, ImportOutcome::Refused);
    EXPECT_STREQ(result.message.data(), "REFUSED: MY CAVES CANNOT TAKE IT, NOTHING CHANGED");
    EXPECT_EQ(snapshot(player), before);
}

TEST(ShareName, TitlesMakePlainFileNames) {
    EXPECT_EQ(shareNameFor("Glass House"), "Glass_House");
    // Each dot and slash becomes one underscore, six for the leading ../../ and one before the x,
    // so a title cannot lead out of the export folder.
    EXPECT_EQ(shareNameFor("../../etc/x"), "______etc_x");
    EXPECT_EQ(shareNameFor(""), "cave");
    // Long titles are cut to 40 characters, and an empty one falls back to a fixed name.
    EXPECT_EQ(shareNameFor(std::string(100, 'a')).size(), 40u);
}
