// SPDX-License-Identifier: GPL-3.0-or-later
// The player's files of an installed game: settings, solved marks and the saved game go to
// the player's folders, the game folder stays as shipped, and a new version's level list
// keeps the marks the player earned with the old one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "archive/file_functions.h"
#include "archive/player_files.h"
#include "level/level_file.h"
#include "play/config.h"
#include "play/current_level.h"
#include "play/notice.h"
#include "record/record_file.h"
#include "record/recording.h"
#include "sim/solution_file.h"
#include "tests/menu/menu_fixture.h"

#include <pwd.h>

#include <memory>
#include <unistd.h>

#include "archive/file_functions.h"

using namespace menutest;

namespace {
struct PlayerFoldersTest : MenuTest {
    // SetUp only names these two folders and does not create them, so a test starts like a first
    // run, with nothing of the player's on disk.
    fs::path config, data;

    void SetUp() override {
        MenuTest::SetUp();
        config = dir / "home/.config/quarzel";
        data = dir / "home/.local/share/quarzel";
        usePlayerFolders({config.string(), data.string()});
    }
    void TearDown() override {
        // Empty folders turn the redirection off, so a test that runs later in the same process
        // sees plain paths again.
        usePlayerFolders({});
        MenuTest::TearDown();
    }

    std::string load(const char* path) {
        testing::internal::CaptureStdout();
        loadLevelList(path);
        return testing::internal::GetCapturedStdout();
    }
    // The shipped list: lines "0 data/level/NAME.dat 0" for levels titled by their name.
    void shipList(const char* path, const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& n : names) {
            writeFile(dir / ("data/level/" + n + ".dat"), levelText(n));
            text += "0 data/level/" + n + ".dat 0\n";
        }
        writeFile(dir / path, text + "END\n");
    }
    std::vector<int> solvedFlags() {
        std::vector<int> flags;
        for (int i = 0; i < levelList.count; ++i) flags.push_back(levelList.entries[i].solved);
        return flags;
    }
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (int i = 0; i < levelList.count; ++i) names.push_back(levelList.entries[i].file);
        return names;
    }
};
}  // namespace

TEST(PlayerFiles, OnlyThePlayersOwnPathsAreRedirected) {
    struct Case {
        const char* path;
        bool player;
    };
    // The refused rows mark the edges of the rule: a shipped level outside custom/, a slash after
    // "levels_", a folder without a file name, and paths that are absolute, climb upwards or are
    // empty. "data/records/../../game.dat" begins like an accepted record but ends up outside
    // data/ altogether.
    const Case cases[] = {
        {"game.cfg", true},
        {"data/save.dat", true},
        {"data/levels_easy.txt", true},
        {"data/levels_custom.txt", true},
        {"data/records/easy01.rec", true},
        {"data/level/custom/mine.dat", true},
        {"data/level/easy01.dat", false},
        {"data/cells.txt", false},
        {"data/levels_/x.txt", false},
        {"data/records/", false},
        {"data/records/../../game.dat", false},
        {"/etc/passwd", false},
        {"../game.cfg", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlayerFile(c.path), c.player) << c.path;
    // The two kinds of list load differently, as the fixture tests below show: a pack's list takes
    // only the solved marks from the player's copy, while the custom list is the player's as a
    // whole.
    EXPECT_TRUE(holdsOnlySolvedMarks("data/levels_pack1.txt"));
    EXPECT_FALSE(holdsOnlySolvedMarks("data/levels_custom.txt"));
    EXPECT_FALSE(holdsOnlySolvedMarks("data/save.dat"));
}

TEST(PlayerFiles, XdgFoldersFollowTheVariablesAndDefaultUnderHome) {
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    std::string home = keep("HOME"), configHome = keep("XDG_CONFIG_HOME"), dataHome = keep("XDG_DATA_HOME");
    setenv("HOME", "/home/ann", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("XDG_DATA_HOME", "relative/share", 1);  // not absolute: ignored, as XDG says
    PlayerFolders f = xdgPlayerFolders();
    EXPECT_EQ(f.config, "/cfg/quarzel");
    EXPECT_EQ(f.data, "/home/ann/.local/share/quarzel");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(xdgPlayerFolders().config, "/home/ann/.config/quarzel");
    // Without HOME (root started by a service, `env -u HOME`) the password database says
    // where home is; before, the game fell back to writing into the installed game folder.
    unsetenv("HOME");
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(xdgPlayerFolders().config, std::string(user->pw_dir) + "/.config/quarzel");
    auto restore = [](const char* name, const std::string& v) {
        if (v.empty()) unsetenv(name);
        else setenv(name, v.c_str(), 1);
    };
    restore("HOME", home), restore("XDG_CONFIG_HOME", configHome), restore("XDG_DATA_HOME", dataHome);
}

TEST_F(PlayerFoldersTest, APortableFolderKeepsEveryPathAsItIs) {
    // Undoes what SetUp switched on. With no folders in use there is no second copy to name, so
    // playerCopyOf gives an empty string.
    usePlayerFolders({});
    for (const char* p : {"game.cfg", "data/save.dat", "data/levels_easy.txt"}) {
        EXPECT_EQ(playerFilePath(p, PlayerFileUse::Read), p);
        EXPECT_EQ(playerFilePath(p, PlayerFileUse::Write), p);
        EXPECT_EQ(playerCopyOf(p), "");
    }
}

TEST_F(PlayerFoldersTest, ReadsThePlayersCopyFirstAndWritesOnlyThere) {
    writeFile(dir / "data/save.dat", "shipped");
    // The player has no copy yet, so a read falls back to the game folder. A write to the same
    // path goes to the player's folder even now.
    EXPECT_EQ(playerFilePath("data/save.dat", PlayerFileUse::Read), "data/save.dat");
    // Not one of the player's files, so even a write keeps its path.
    EXPECT_EQ(playerFilePath("data/cells.txt", PlayerFileUse::Write), "data/cells.txt");
    EXPECT_EQ(playerFilePath("game.cfg", PlayerFileUse::Write), (config / "game.cfg").string());
    std::string saved = playerFilePath("data/save.dat", PlayerFileUse::Write);
    EXPECT_EQ(saved, (data / "data/save.dat").string());
    EXPECT_TRUE(fs::is_directory(data / "data"));  // made on the way

    // packOpen applies the same redirection by its mode: this "w" creates the player's copy, and
    // the "r" below then finds that copy before the shipped file.
    PackFile out = packOpen("data/save.dat", "w");
    ASSERT_TRUE(out.disk);
    std::fputs("the player's", out.disk);
    packClose(out);
    EXPECT_EQ(readFile(dir / "data/save.dat"), "shipped");
    char line[32] = {};
    PackFile in = packOpen("data/save.dat", "r");
    ASSERT_TRUE(in);
    packGets(line, sizeof line, in);
    packClose(in);
    EXPECT_STREQ(line, "the player's");
    // The way round the redirection: it reads the game folder's file although a player's copy now
    // exists.
    PackFile shipped = packOpenShipped("data/save.dat", "r");
    ASSERT_TRUE(shipped);
    packGets(line, sizeof line, shipped);
    packClose(shipped);
    EXPECT_STREQ(line, "shipped");
}

TEST_F(PlayerFoldersTest, AReplacingFileKeepsTheOldFileUnlessCommitted) {
    writeFile(data / "data/records/a.rec", "old");
    {
        // The inner block ends this object's life without a commit. Its text went to a file with
        // ".new" added to the name, so the old record was never touched, and the destructor has to
        // remove that file.
        ReplacingFile out("data/records/a.rec", "w");
        ASSERT_TRUE(out);
        std::fputs("half", out.file);
    }  // dropped: a failed write
    EXPECT_EQ(readFile(data / "data/records/a.rec"), "old");
    EXPECT_FALSE(fs::exists(data / "data/records/a.rec.new"));
    ReplacingFile out("data/records/a.rec", "w");
    ASSERT_TRUE(out);
    std::fputs("new", out.file);
    // Only the commit puts the new text under the real name, and its result tells whether that
    // worked.
    EXPECT_TRUE(out.commit());
    EXPECT_EQ(readFile(data / "data/records/a.rec"), "new");
}

TEST_F(PlayerFoldersTest, SettingsAndTheSavedGameGoToThePlayersFolders) {
    writeFile(dir / "game.cfg", "FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 0\nMUSIC 1\nVOLUME 7\n");
    std::string shippedCfg = readFile(dir / "game.cfg");
    testing::internal::CaptureStdout();
    readConfig();
    EXPECT_EQ(game.volume, 7);  // no copy of the player's yet: the game folder's
    game.volume = 42;
    EXPECT_TRUE(writeConfig());
    game.volume = 0;
    readConfig();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.volume, 42);
    EXPECT_EQ(readFile(dir / "game.cfg"), shippedCfg);
    EXPECT_NE(readFile(config / "game.cfg").find("VOLUME 42\n"), std::string::npos);

    writeFile(dir / "data/level/a.dat", levelText("ALPHA"));
    // As the current level: a cave's objects place themselves in the current level's cells.
    testing::internal::CaptureStdout();
    replaceCurrentLevel("data/level/a.dat");
    game.level()->saveLevel(SaveFile);
    releaseCurrentLevel();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fs::exists(dir / "data/save.dat"));
    EXPECT_EQ(readFile(data / "data/save.dat").substr(0, 6), "ALPHA\n");
}

TEST_F(PlayerFoldersTest, SolvedMarksGoToThePlayersCopyAndTheShippedListStays) {
    shipList("data/levels_easy.txt", {"ONE", "TWO"});
    std::string shipped = readFile(dir / "data/levels_easy.txt");
    EXPECT_EQ(load("data/levels_easy.txt"), "Loaded 2 levels\n");
    levelList.entries[1].solved = 1;
    saveLevelList();
    EXPECT_EQ(readFile(dir / "data/levels_easy.txt"), shipped);
    // A solved level is stored as a code worked out from its title, newline included, in place of
    // the leading 0. The title passed here must therefore end in a newline as well.
    EXPECT_NE(readFile(data / "data/levels_easy.txt").find(std::to_string(solvedCode("TWO\n")) + " data/level/TWO.dat"),
              std::string::npos);
    levelList = LevelList{};
    load("data/levels_easy.txt");
    EXPECT_EQ(solvedFlags(), (std::vector<int>{0, 1}));
}

// The upgrade: the new version adds a level before and after the old ones and drops none;
// the player's marks stay on their levels, the new levels show unsolved, in the new order.
TEST_F(PlayerFoldersTest, ANewVersionOfTheListKeepsThePlayersMarksAndShowsItsNewLevels) {
    shipList("data/levels_medium.txt", {"ONE", "TWO", "THREE"});
    load("data/levels_medium.txt");
    // Marks ONE and THREE and leaves TWO unsolved between them, so a mark that slips by one place
    // would show.
    levelList.entries[0].solved = 1;
    levelList.entries[2].solved = 1;
    saveLevelList();

    shipList("data/levels_medium.txt", {"ZERO", "ONE", "TWO", "THREE", "FOUR"});
    levelList = LevelList{};
    EXPECT_EQ(load("data/levels_medium.txt"), "Loaded 5 levels\n");
    EXPECT_EQ(files(), (std::vector<std::string>{"data/level/ZERO.dat", "data/level/ONE.dat", "data/level/TWO.dat",
                                                 "data/level/THREE.dat", "data/level/FOUR.dat"}));
    // Marks follow the level, not its position: ONE moves from index 0 to 1 and THREE from 2 to 3.
    // Matching by position would have given {1, 0, 1, 0, 0}.
    EXPECT_EQ(solvedFlags(), (std::vector<int>{0, 1, 0, 1, 0}));
    // FOUR was not in the player's copy until now, so this second round checks that saving also
    // takes in levels the new version added.
    levelList.entries[4].solved = 1;
    saveLevelList();
    levelList = LevelList{};
    load("data/levels_medium.txt");
    EXPECT_EQ(solvedFlags(), (std::vector<int>{0, 1, 0, 1, 1}));
}

TEST_F(PlayerFoldersTest, AListThePlayerOwnsIsReadFromThePlayersFolderAlone) {
    // Both folders hold a mine.dat with a different title, so the title loaded tells which folder
    // was read. The shipped list has one entry and the player's has two, so the count shows that
    // they were not joined.
    writeFile(dir / "data/level/custom/mine.dat", levelText("SHIPPED EXAMPLE"));
    writeFile(dir / "data/levels_custom.txt", "0 data/level/custom/mine.dat 0\nEND\n");
    writeFile(data / "data/level/custom/mine.dat", levelText("MY OWN CAVE"));
    writeFile(data / "data/level/custom/more.dat", levelText("MY SECOND CAVE"));
    writeFile(data / "data/levels_custom.txt", "0 data/level/custom/mine.dat 0\n0 data/level/custom/more.dat 0\nEND\n");
    EXPECT_EQ(load("data/levels_custom.txt"), "Loaded 2 levels\n");
    EXPECT_STREQ(levelList.entries[0].title, "MY OWN CAVE\n");
    EXPECT_STREQ(levelList.entries[1].title, "MY SECOND CAVE\n");
}

// A player's folder that cannot be made (a file stands where it should be): the shipped
// list stays, and the player is told on screen that the progress was not kept.
TEST_F(PlayerFoldersTest, AWriteThatFailsTellsThePlayerAndKeepsTheOldFiles) {
    writeFile(dir / "blocked", "a file, not a folder");
    usePlayerFolders({(dir / "blocked").string(), (dir / "blocked").string()});
    shipList("data/levels_easy.txt", {"ONE"});
    std::string shipped = readFile(dir / "data/levels_easy.txt");
    load("data/levels_easy.txt");
    levelList.entries[0].solved = 1;
    clearNotice();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(saveLevelList());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: I cannot write to data/levels_easy.txt\n");
    ASSERT_NE(currentNotice(game), nullptr);
    // The notice names the folder it could not write, cut at its front to fit the screen.
    std::string notice = currentNotice(game);
    EXPECT_EQ(notice.rfind("Could not write the level list in ...", 0), 0u) << notice;
    EXPECT_EQ(notice.substr(notice.size() - 8), "ed/data/") << notice;
    EXPECT_LE(notice.size(), 48u);
    EXPECT_EQ(readFile(dir / "data/levels_easy.txt"), shipped);
    clearNotice();
}

// With no home folder at all, nothing of the player's is written anywhere (an installed game
// folder belongs to every user), and what the game folder holds is read as shipped.
TEST_F(PlayerFoldersTest, WithNowhereToWriteNothingIsWrittenAndTheGameFolderStays) {
    PlayerFolders nowhere;
    nowhere.nowhere = true;
    usePlayerFolders(nowhere);
    writeFile(dir / "data/save.dat", "shipped");
    EXPECT_EQ(playerFilePath("data/save.dat", PlayerFileUse::Read), "data/save.dat");
    EXPECT_EQ(playerFilePath("data/save.dat", PlayerFileUse::Write), "");
    EXPECT_EQ(playerFilePath("data/cells.txt", PlayerFileUse::Write), "data/cells.txt") << "not a player file";
    EXPECT_FALSE(ReplacingFile("game.cfg", "w"));
    EXPECT_FALSE(writeWholeFileAtomically("data/save.dat", "mine", 4));
    EXPECT_FALSE(removePlayerFile("data/save.dat"));
    EXPECT_EQ(readFile(dir / "data/save.dat"), "shipped");
    EXPECT_FALSE(fs::exists(dir / "game.cfg"));
}

// Removing a player's file takes the player's copy only: the game folder's stays.
TEST_F(PlayerFoldersTest, RemovingAPlayerFileNeverTouchesTheGameFolder) {
    writeFile(dir / "data/level/custom/cave.dat", "shipped");
    writeFile(data / "data/level/custom/cave.dat", "mine");
    EXPECT_TRUE(removePlayerFile("data/level/custom/cave.dat"));
    EXPECT_FALSE(fs::exists(data / "data/level/custom/cave.dat"));
    EXPECT_EQ(readFile(dir / "data/level/custom/cave.dat"), "shipped");
}

// The removed hook hears of each player file that went (the browser's storage forgets it
// there), and of nothing when there was no file to remove.
TEST_F(PlayerFoldersTest, TheRemovedHookHearsOfEachRemovedPlayerFile) {
    static std::vector<std::string> removed;
    removed.clear();
    setPlayerFileRemovedHook([](const char* path) { removed.emplace_back(path); });
    writeFile(data / "data/level/custom/cave.dat", "mine");
    EXPECT_TRUE(removePlayerFile("data/level/custom/cave.dat"));
    EXPECT_TRUE(removePlayerFile("data/level/custom/cave.dat"));  // gone already
    setPlayerFileRemovedHook(nullptr);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(fs::path(removed[0]), data / "data/level/custom/cave.dat");
}

// A data folder too long for a fixed buffer still takes the player's files, best runs too.
TEST_F(PlayerFoldersTest, ALongDataFolderStillTakesEveryFile) {
    fs::path deep = dir / std::string(200, 'd') / "quarzel";
    usePlayerFolders({config.string(), deep.string()});
    auto run = std::make_unique<Recording>();
    run->begin("data/level/easy01.dat", false);
    run->addStep(HeldKey::Right);
    EXPECT_TRUE(writeRecordFile("data/records/easy/easy01.txt", *run, "# level data/level/easy01.dat\n"));
    EXPECT_TRUE(fs::exists(deep / "data/records/easy/easy01.txt"));
    EXPECT_TRUE(writeWholeFileAtomically("data/save.dat", "saved", 5));
    EXPECT_EQ(readFile(deep / "data/save.dat"), "saved");
}
