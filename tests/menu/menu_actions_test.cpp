// SPDX-License-Identifier: GPL-3.0-or-later
// What the menus do: Escape on every screen, each confirmation by menu and item, the
// preparation of freshly read menus, and the flow through levels and their progress.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/main_loop.h"
#include "level/level.h"
#include "menu/editor_hook.h"
#include "menu/help_seen.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_actions.h"
#include "menu/menu_control.h"
#include "menu/menu_options.h"
#include "menu/record_screens.h"
#include "play/current_level.h"
#include "play/doc_opener.h"
#include "play/keys.h"
#include "play/notice.h"
#include "sim/cave.h"
#include "tests/menu/menu_fixture.h"

using namespace menutest;

namespace {
// Drives the menus by key presses and checks what act() returns together with its effects on the
// running game, the level list, the notices and the files. A result is either the id of the menu
// to open next or one of the MenuResult values. Tests about progress first call playing, which
// writes and loads a list and starts one of its levels, and then confirm, which selects an item
// and presses Return. DocumentOpenerTest adds a script on PATH that logs its arguments in place of
// the real viewer. The tests share the globals game, levelList and samplesPlayed, so values to be
// checked are set or cleared just before the action.
struct MenuActionTest : MenuTest {
    void SetUp() override {
        MenuTest::SetUp();
        useGameMenus();
    }

    // Confirms item `selected` of menu `id` with Return, as the head menu would.
    int confirm(int id, int selected) {
        Menu& m = menuWithButtons({1, 2, 3, 4, 5, 6, 7, 9}, id);
        // The selection is written directly, so items without a button in this set, such as 0 and
        // 8, can be confirmed too.
        m.selected = selected;
        press(Key::Return);
        // What the action prints is thrown away. Captures cannot nest, so a test must close its
        // own before calling confirm.
        testing::internal::CaptureStdout();
        int result = m.act();
        testing::internal::GetCapturedStdout();
        // Return stays down for the whole of act() and is let go only here, so the next confirm
        // starts with a fresh press.
        release(Key::Return);
        return result;
    }

    // A list of `titles` loaded as the current scenario's list, and its entry `index` in play.
    void playing(std::initializer_list<const char*> titles, int index, std::initializer_list<int> solved = {}) {
        writeList("data/levels_easy.txt", titles, solved);
        testing::internal::CaptureStdout();
        loadLevelList("data/levels_easy.txt");
        game.givePlayer();
        // The index is set by hand beside startLevel so that both name the same entry; the end of
        // a level counts on from this index.
        game.levelIndex = index;
        startLevel(index);
        testing::internal::GetCapturedStdout();
    }

    // The title comes with its line feed, so tests compare with "TWO\n". Without a level the
    // result is a readable word instead of a read through a null pointer.
    std::string title() const { return game.level() ? game.level()->title.data() : "(none)"; }

    // Rewrites only the file of the entry. A level already in play keeps its old contents until
    // something reads the file again, and the changed title HELPFUL shows when that has happened.
    void withHelpLines(int entry) {
        writeFile(dir / ("data/level/l" + std::to_string(entry) + ".dat"),
                  levelText("HELPFUL", "HELP READ THIS FIRST\nHELPICON 70\n"));
    }
};

// A stand-in for the desktop's opener that notes what it was asked to open.
struct DocumentOpenerTest : MenuActionTest {
    // Read when the fixture is constructed, before SetUp replaces PATH. An unset variable becomes
    // an empty string, because a std::string must not be built from a null pointer.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    void SetUp() override {
        MenuActionTest::SetUp();
        // The script prints each argument followed by a bar and appends to a log beside itself, so
        // the log shows where one argument ends and the next begins.
        writeFile(dir / "bin" / DocumentOpener, "#!/bin/sh\nprintf '%s|' \"$@\" >> \"$0.log\"\n");
        // A freshly written file has no execute permission, and without it the script could not be
        // started.
        fs::permissions(dir / "bin" / DocumentOpener, fs::perms::owner_all);
        // PATH is replaced and not extended, so a real opener installed elsewhere cannot be found.
        // Scripts must name other programs by their full path.
        setenv("PATH", (dir / "bin").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        MenuActionTest::TearDown();
    }
    std::string opened() { return readFile(dir / "bin" / (std::string(DocumentOpener) + ".log")); }
    // The openers run beside the test as they run beside the game: real time passes here.
    bool openersFinish() {
        // Polls up to 500 times with 10 ms between, about 5 seconds in all. reapDocumentOpeners
        // returns how many openers are still running, so 0 means done, and an opener that hangs
        // fails the test instead of blocking it.
        for (int i = 0; i < 500; ++i) {
            if (reapDocumentOpeners() == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};
}  // namespace

TEST_F(MenuActionTest, EscapeClicksWaitsAndLeavesByMenu) {
    struct Case {
        int id, result;
    } cases[] = {
        {1, 0},   {2, 1},   {4, -1},  {5, 1},   {6, -1},  {7, -1},  {8, -1},  {9, -1},  {10, 15}, {11, 1},
        {12, -3}, {13, 9},  {14, 1},  {15, 5},  {16, 1},  {17, 16}, {18, -1}, {0, -1},  {42, -1},
    };
    for (const Case& c : cases) {
        Menu& m = menuWithButtons({1, 2}, c.id);
        // Cleared for each case, so clicks() counts the sounds of a single act().
        samplesPlayed.clear();
        uint32_t before = game.waitAsked;
        press(Key::Escape);
        EXPECT_EQ(m.act(), c.result) << c.id;
        EXPECT_EQ(clicks(), 1) << c.id;
        // Only the growth of waitAsked during this one act() matters. The unsigned difference
        // stays right even if the counter wraps.
        EXPECT_GE(game.waitAsked - before, ActionWait) << c.id;
    }
    // Game over is checked only through escapeResult here, because its Escape restarts a level and
    // needs one in play. The next test does that.
    EXPECT_EQ(escapeResult(MenuId::GameOver), EscapeRetries);
}

TEST_F(MenuActionTest, EscapeOnGameOverRetriesTheLevel) {
    playing({"ONE", "TWO"}, 1);
    game.player()->dead = 1;
    game.player()->dx = 2;
    Menu& m = menuWithButtons({1, 2, 3}, MenuId::GameOver);
    // Item 3 would leave for the main menu. Escape has to override it, move the selection to item
    // 1 and retry.
    m.selected = 3;
    press(Key::Escape);
    EXPECT_EQ(m.act(), MenuResult::CloseAll);
    EXPECT_EQ(m.selected, 1);
    EXPECT_EQ(title(), "TWO\n");
    EXPECT_EQ(game.player()->dead, 0);
    EXPECT_EQ(game.player()->dx, 0);
}

TEST_F(MenuActionTest, MainMenuItemsLeadToTheirScreens) {
    struct Case {
        int selected, result;
    } cases[] = {{1, 5}, {4, 16}, {5, 0}, {7, 14}, {8, 2}, {9, 0}};
    // Items 2, 3 and 6 load the saved game or start a viewer and have their own tests. Item 5
    // gives 0, which is MenuResult::Stay, because no editor is set here.
    for (const Case& c : cases) EXPECT_EQ(confirm(MenuId::Main, c.selected), c.result) << c.selected;
}

// The EDITOR item goes through the hook alone: without an editor it stays on the menu;
// with one, the editor starts at the next frame, takes the frames until it is left, and
// then the menus do what it answered.
namespace editorstub {
int started = 0, framesLeft = 0;
void start() { ++started; }
// Counts down before comparing. With framesLeft at 3 the first two calls leave 2 and 1 and return
// true; the third reaches 0, sets the result and returns false. The result is written only on that
// last call.
bool frame(int& result) {
    if (--framesLeft > 0) return true;
    result = MenuId::About;
    return false;
}
}  // namespace editorstub

TEST_F(MenuActionTest, EditorItemRunsTheEditorEntryAndTakesItsResult) {
    useGameMenus();
    setEditorEntry({editorstub::start, editorstub::frame, nullptr});
    editorstub::started = 0;
    editorstub::framesLeft = 3;
    EXPECT_EQ(confirm(MenuId::Main, 5), MenuResult::Stay);
    // Confirming the item only marks the editor as open. The start function runs with the first
    // runEditorFrame.
    EXPECT_EQ(editorstub::started, 0);  // not inside the menu's action
    EXPECT_TRUE(editorOpen());
    EXPECT_TRUE(runEditorFrame());
    EXPECT_TRUE(runEditorFrame());
    // While the editor runs, the main menu stays at the head. The answer About replaces it only
    // after the frame that returns false.
    EXPECT_EQ(headMenuId(), MenuId::Main);  // beneath the editor
    EXPECT_FALSE(runEditorFrame());
    EXPECT_EQ(editorstub::started, 1);
    EXPECT_FALSE(editorOpen());
    EXPECT_EQ(headMenuId(), MenuId::About);
    // The entry is global, so it is cleared here. This also brings back the case without an
    // editor, where the item stays on the menu and no frame is taken.
    setEditorEntry({});
    EXPECT_EQ(confirm(MenuId::Main, 5), MenuResult::Stay);
    EXPECT_FALSE(editorOpen());
    EXPECT_FALSE(runEditorFrame());
}

TEST_F(MenuActionTest, LoadingTheSavedGameFromEachMenu) {
    struct Case {
        int id, result;
    } cases[] = {{MenuId::Main, -1}, {MenuId::InGame, -1}, {MenuId::GameOver, -1}};
    for (const Case& c : cases) {
        playing({"ONE", "TWO"}, 0);
        game.levelIndex = 1;
        // Scenario 1 belongs to the easy list that playing has just written, so loading the save
        // finds its list again.
        game.scenario = 1;
        game.level()->saveLevel(SavedGameFile);
        startLevel(0);
        // Back to level 0 after saving index 1, so the 1 expected after the load can only come
        // from the file.
        game.levelIndex = 0;
        EXPECT_EQ(confirm(c.id, 2), c.result) << c.id;
        EXPECT_EQ(game.levelIndex, 1) << c.id;
        fs::remove(dir / SavedGameFile);
        // With the file gone, the same confirmation must fail without touching the game. Comparing
        // the pointer shows that the level was not even reloaded.
        Level* before = game.level();
        EXPECT_EQ(confirm(c.id, 2), MenuResult::Stay) << c.id;  // nothing to load: the menu stays
        EXPECT_EQ(game.level(), before) << c.id;
    }
}

TEST_F(MenuActionTest, TheQuitMenuQuitsOnlyOnItsSecondItem) {
    EXPECT_EQ(confirm(MenuId::Quit, 1), MenuId::Main);
    // Checked between the two confirmations, so that item 1 is shown not to set the flag before
    // item 2 does.
    EXPECT_EQ(game.quit, 0);
    EXPECT_EQ(confirm(MenuId::Quit, 2), MenuResult::CloseAll);
    EXPECT_EQ(game.quit, 1);
}

TEST_F(MenuActionTest, InGameMenuResumesSavesRestartsAndLeaves) {
    playing({"ONE", "TWO"}, 1);
    EXPECT_EQ(confirm(MenuId::InGame, 1), MenuResult::CloseAll);
    // Gives the save a count other than 0 to record; it appears as GOTCRYSTALS 1 right after the
    // level index.
    game.cave->crystalsCollected = 1;
    EXPECT_EQ(confirm(MenuId::InGame, 3), MenuResult::CloseAll);
    // The saved game is itself a level file that begins with the title, with the progress lines
    // added.
    std::string saved = readFile(dir / SavedGameFile);
    EXPECT_EQ(saved.substr(0, 4), "TWO\n");
    EXPECT_NE(saved.find("LEVEL 1\nGOTCRYSTALS 1\n"), std::string::npos);
    game.player()->dx = 2;
    game.level()->crystalsNeeded = 99;  // the restart reads the level file afresh
    EXPECT_EQ(confirm(MenuId::InGame, 4), MenuResult::CloseAll);
    EXPECT_EQ(game.level()->crystalsNeeded, 1);
    EXPECT_EQ(title(), "TWO\n");
    EXPECT_EQ(game.cave->crystalsCollected, 0);
    EXPECT_EQ(game.player()->dx, 0);
    EXPECT_EQ(confirm(MenuId::InGame, 5), MenuId::Main);
    // Leaving for the main menu drops the level and the player together.
    EXPECT_EQ(game.level(), nullptr);
    EXPECT_EQ(game.player(), nullptr);
}

TEST_F(MenuActionTest, RestartShowsTheHelpAgainButRetryDoesNot) {
    playing({"ONE", "TWO"}, 0);
    // The level in play was read before its file gained the help lines, so reaching GameHelp
    // proves that the restart read the file again.
    withHelpLines(0);
    EXPECT_EQ(confirm(MenuId::InGame, 4), MenuId::GameHelp);
    game.player()->dead = 1;
    // The help lines are still in the file, so CloseAll here comes from the choice of retry and
    // not from missing help.
    EXPECT_EQ(confirm(MenuId::GameOver, 1), MenuResult::CloseAll);
    EXPECT_EQ(game.player()->dead, 0);
    EXPECT_EQ(title(), "HELPFUL\n");
    EXPECT_EQ(confirm(MenuId::GameOver, 3), MenuId::Main);
    EXPECT_EQ(game.level(), nullptr);
    EXPECT_EQ(game.player(), nullptr);
}

TEST_F(MenuActionTest, EndOfLevelMarksWritesAndStartsTheNextLevel) {
    playing({"ONE", "TWO", "THREE"}, 0);
    game.cave->crystalsCollected = 1;
    game.player()->dy = 2;
    // From index 0 this marks entry 0 solved, writes the list, moves to index 1 and starts TWO
    // with the crystals and movement back at 0.
    EXPECT_EQ(confirm(MenuId::EndOfLevel, 0), MenuResult::CloseAll);
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(title(), "TWO\n");
    EXPECT_EQ(game.cave->crystalsCollected, 0);
    EXPECT_EQ(game.player()->dy, 0);
    std::string list = readFile(dir / "data/levels_easy.txt");
    // Only the finished level carries a code. The level just started and the one after it still
    // have 0.
    EXPECT_EQ(list, std::to_string(solvedCode("ONE\n")) +
                        " data/level/l0.dat 0\n0 data/level/l1.dat 0\n0 data/level/l2.dat 0\nEND\n");
}

// A player who plays straight through is shown a level's help the first time it is reached.
TEST_F(MenuActionTest, NextLevelShowsItsHelpOncePerSession) {
    // The record of shown help outlives a single test, so it is emptied here and again at the end.
    // Otherwise the result would depend on which tests ran before.
    forgetHelpSeen();
    playing({"ONE", "TWO", "THREE"}, 0);
    withHelpLines(1);
    EXPECT_EQ(confirm(MenuId::EndOfLevel, 0), MenuId::GameHelp);
    EXPECT_EQ(title(), "HELPFUL\n");
    // Stepping back to 0 repeats the same move to entry 1. Its help lines are unchanged, so the
    // different result comes from the record alone.
    game.levelIndex = 0;
    EXPECT_EQ(confirm(MenuId::EndOfLevel, 0), MenuResult::CloseAll) << "seen once already";
    EXPECT_EQ(game.levelIndex, 1);
    forgetHelpSeen();
}

TEST_F(MenuActionTest, EndOfGameMarksTheLastLevelAndStartsAgainAtTheFirst) {
    // The first four entries are solved and the fifth, index 4, is in play, so only the last mark
    // is left to be made.
    playing({"A", "B", "C", "D", "E"}, 4, {0, 1, 2, 3});
    EXPECT_EQ(confirm(MenuId::EndOfGame, 1), MenuResult::CloseAll);
    EXPECT_EQ(game.levelIndex, 0);
    EXPECT_EQ(title(), "A\n");
    testing::internal::CaptureStdout();
    // Read again from disk, so the five flags show what was written and not just what memory held.
    loadLevelList("data/levels_easy.txt");
    testing::internal::GetCapturedStdout();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(levelList.entries[i].solved, 1) << i;
}

TEST_F(MenuActionTest, ALevelOutsideTheListIsNeverStarted) {
    playing({"ONE"}, 0);
    testing::internal::CaptureStdout();
    // With one entry only index 0 is valid, so 1 is the first index past the end. The level in
    // play is dropped as well.
    startLevel(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: level 1 is not in the level list\n");
    EXPECT_EQ(game.level(), nullptr);  // no level: the main menu takes over
    levelList.count = 0;
    // PLAY must check the cursor against the list before using it as an index, since -1 names no
    // entry.
    levelList.cursor = -1;  // where Down leaves the cursor of an empty list
    Player* player = game.player();
    EXPECT_EQ(confirm(MenuId::SelectLevel, 3), MenuResult::Stay);
    // The same pointer shows that no new player was made for a level that did not start.
    EXPECT_EQ(game.player(), player);
    EXPECT_EQ(game.level(), nullptr);
}

TEST_F(MenuActionTest, ScenarioItemsPickAPackAndOpenItsLevels) {
    // The first string only fills index 0, so scenario numbers can index the array directly.
    const char* lists[] = {"", "data/levels_easy.txt", "data/levels_medium.txt", "data/levels_hard.txt",
                           "data/levels_pack1.txt", "data/levels_pack2.txt", "data/levels_pack3.txt",
                           "data/levels_custom.txt"};
    for (int s = 1; s <= 7; ++s) {  // 7: the player's own caves, a pack like the others
        writeList(lists[s], {"ONE", "TWO"});
        EXPECT_EQ(confirm(MenuId::SelectScenario, s), MenuId::SelectLevel) << s;
        EXPECT_EQ(game.scenario, s);
        EXPECT_STREQ(levelList.fileName, lists[s]);
        EXPECT_EQ(levelList.count, 2);
    }
    EXPECT_EQ(confirm(MenuId::SelectScenario, 8), MenuResult::Stay);
    EXPECT_EQ(game.scenario, 8);
    // Item 8 changes the scenario number but loads nothing, so the list from round 7 of the loop
    // is still there.
    EXPECT_STREQ(levelList.fileName, "data/levels_custom.txt");  // no list for 8
    EXPECT_EQ(confirm(MenuId::SelectScenario, 9), MenuId::Main);
    // Item 9 goes back without picking a scenario, so the 8 set just before remains.
    EXPECT_EQ(game.scenario, 8);
}

TEST_F(MenuActionTest, LevelSelectionMovesTheCursorAndPlaysTheLevelUnderIt) {
    // A level opens when the one before it is solved, so marking 0 and 1 opens TWO and THREE.
    playing({"ONE", "TWO", "THREE"}, 0, {0, 1});  // all three open
    levelList.cursor = 1;
    // Item 1 moves the cursor on and item 2 moves it back, here from 1 to 2 and to 1 again, so
    // item 3 then plays TWO.
    EXPECT_EQ(confirm(MenuId::SelectLevel, 1), MenuResult::Stay);
    EXPECT_EQ(levelList.cursor, 2);
    EXPECT_EQ(confirm(MenuId::SelectLevel, 2), MenuResult::Stay);
    EXPECT_EQ(levelList.cursor, 1);
    game.player()->dead = 1;
    EXPECT_EQ(confirm(MenuId::SelectLevel, 3), MenuResult::CloseAll);
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(title(), "TWO\n");
    ASSERT_NE(game.player(), nullptr);
    EXPECT_EQ(game.player()->dead, 0);
    EXPECT_EQ(game.player()->col, 1);
    // Written after TWO has started, so the help is met only when THREE is chosen below.
    withHelpLines(2);
    levelList.cursor = 2;
    EXPECT_EQ(confirm(MenuId::SelectLevel, 3), MenuId::GameHelp);
}

// A level whose predecessor is unsolved is locked: it is drawn with a lock and PLAY does
// not start it; once the one before is solved it opens. The player's own caves never lock.
TEST_F(MenuActionTest, ALockedLevelDoesNotStart) {
    struct Case {
        int scenario, cursor;
        std::initializer_list<int> solved;
        bool starts;
    } cases[] = {
        {1, 0, {}, true},  {1, 1, {}, false},     {1, 1, {0}, true}, {1, 2, {0}, false},
        {1, 2, {2}, true},  // solved stays open
        {7, 2, {}, true},
    };
    // For example, cursor 2 with only entry 0 solved is locked, because entry 1 is not solved.
    // With entry 2 itself solved it opens even though entry 1 is not, and scenario 7 opens with
    // nothing solved.
    for (const Case& c : cases) {
        playing({"ONE", "TWO", "THREE"}, 0, c.solved);
        // Set after playing, which loads the easy list but leaves the scenario number alone.
        game.scenario = c.scenario;
        levelList.cursor = c.cursor;
        // -1 matches no entry, so even a start at cursor 0 shows up as a change, and a refused
        // start must leave it as it is.
        game.levelIndex = -1;
        int result = confirm(MenuId::SelectLevel, 3);
        EXPECT_EQ(result != MenuResult::Stay, c.starts) << c.scenario << " " << c.cursor;
        EXPECT_EQ(game.levelIndex, c.starts ? c.cursor : -1);
        // A refusal must not be silent: the player gets a notice.
        if (!c.starts) EXPECT_NE(currentNotice(game), nullptr);
    }
}

TEST_F(MenuActionTest, AnEntryWhoseLevelFileIsMissingIsListedAsMissingAndNeverStarted) {
    playing({"ONE", "TWO"}, 0);
    fs::remove(dir / "data/level/l1.dat");
    testing::internal::CaptureStdout();
    // The missing mark is set while the list is read, so the list has to be loaded again after the
    // file is removed.
    loadLevelList("data/levels_easy.txt");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(levelList.count, 2);
    EXPECT_FALSE(levelList.entries[0].missing);
    EXPECT_TRUE(levelList.entries[1].missing);
    // Without a level in play, a null level after PLAY shows that nothing was loaded.
    releaseCurrentLevel();
    levelList.cursor = 1;
    EXPECT_EQ(confirm(MenuId::SelectLevel, 3), MenuResult::Stay) << "PLAY on a missing level";
    EXPECT_EQ(game.level(), nullptr);
    // Reached as the next level, it loads nothing: the main menu takes over.
    testing::internal::CaptureStdout();
    startLevel(1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("missing"), std::string::npos);
    EXPECT_EQ(game.level(), nullptr);
}

TEST_F(MenuActionTest, OptionsChangeASettingAndTheTextThatShowsIt) {
    Menu& m = menuWithButtons({1, 2, 3, 4, 5, 9}, MenuId::Options);
    struct Case {
        int item;
        int32_t* setting;
        const char* on;
        const char* off;
    } cases[] = {
        {OptionItem::Figure, &game.playerFigure, "PLAYER: WOMAN", "PLAYER: MAN"},
        {OptionItem::Music, &game.musicOn, "MUSIC ON", "MUSIC OFF"},
        {OptionItem::FullScreen, &game.fullscreen, "FULLSCREEN YES", "FULLSCREEN NO"},
    };
    // Return is pressed once and stays down through the loop. Each act() then toggles, and the
    // wait it asks for keeps a held key from flipping the setting on every frame.
    press(Key::Return);
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        m.selected = c.item;
        EXPECT_EQ(m.act(), MenuResult::Stay);
        EXPECT_EQ(*c.setting, 1) << c.item;
        // The item number is also the index of its text, so the label is checked in the row that
        // was confirmed.
        EXPECT_STREQ(m.items[c.item].text, c.on);
        uint32_t before = game.waitAsked;
        m.act();  // a held Return toggles again after the wait
        EXPECT_GE(game.waitAsked - before, ActionWait);
        EXPECT_EQ(*c.setting, 0) << c.item;
        EXPECT_STREQ(m.items[c.item].text, c.off);
    }
    testing::internal::GetCapturedStdout();
    // Toggling a setting makes no click, unlike leaving a menu with Escape.
    EXPECT_EQ(clicks(), 0);
    m.selected = OptionItem::Back;
    EXPECT_EQ(m.act(), MenuId::Main);
}

TEST_F(MenuActionTest, VolumeStepsByFiveWithinItsBoundsAndChimes) {
    struct Case {
        int start, item, expected;
    } cases[] = {{98, 4, 100}, {3, 5, 0}, {50, 4, 55}, {50, 5, 45}, {100, 4, 100}};
    // Item 4 raises and item 5 lowers. 98 plus 5 stops at 100 and 3 minus 5 stops at 0, while 100
    // stays where it is and the chime still sounds.
    for (const Case& c : cases) {
        game.volume = c.start;
        samplesPlayed.clear();
        EXPECT_EQ(confirm(MenuId::Options, c.item), MenuResult::Stay);
        EXPECT_EQ(game.volume, c.expected) << c.start;
        EXPECT_EQ(samplesPlayed, std::vector<int>{9});
    }
}

// Left and Right on either volume row turn the volume by the same step as the items.
TEST_F(MenuActionTest, LeftAndRightOnAVolumeRowChangeTheVolume) {
    useGameMenus();
    openMenu(MenuId::Options);
    // Set once before the loop, so the cases build on each other: 50, 55, 50, 45, 50. The key
    // decides the direction, whichever of the two rows is selected.
    game.volume = 50;
    struct Case {
        int selected, key, expected;
    } cases[] = {{4, Key::Right, 55}, {4, Key::Left, 50}, {5, Key::Left, 45}, {5, Key::Right, 50}};
    uint32_t now = 1000;
    for (const Case& c : cases) {
        game.menu->selected = c.selected;
        press(c.key);
        // The clock moves on by 1000 for each case, so a wait asked for by the previous key does
        // not hold back this one.
        game.now = now += 1000;
        testing::internal::CaptureStdout();
        game.menu->update();
        testing::internal::GetCapturedStdout();
        release(c.key);
        EXPECT_EQ(game.volume, c.expected) << c.selected << " " << c.key;
    }
}

TEST_F(MenuActionTest, TextScreensConsumeReturnAndLeave) {
    struct Case {
        int id, result;
    } cases[] = {{MenuId::Help, MenuResult::Back}, {MenuId::About, 1},         {MenuId::GameHelp, -1},
                 {MenuId::TopTen, 15},              {MenuId::NewTopScore, 9}};  // no list: the pack's end follows
    for (const Case& c : cases) {
        // confirm is not used here because it releases Return itself, which would hide whether
        // act() had consumed the key.
        Menu& m = menuWithButtons({1}, c.id);
        press(Key::Return);
        EXPECT_EQ(m.act(), c.result);
        // A Return left down would also confirm an item on the menu that comes next.
        EXPECT_EQ(game.keys[Key::Return], 0);
    }
    for (int id : {4, 6, 11}) EXPECT_EQ(confirm(id, 1), MenuResult::Stay) << id;
}

TEST_F(MenuActionTest, LevelSelectionStartsOnTheFirstUnsolvedLevel) {
    struct Case {
        std::initializer_list<const char*> titles;
        std::initializer_list<int> solved;
        int cursor;
    } cases[] = {
        {{"A", "B", "C", "D"}, {0, 1, 2}, 3},
        {{"A", "B", "C", "D"}, {0, 1, 2, 3}, 3},
        {{"A", "B", "C", "D"}, {0, 2}, 1},
        {{"A", "B", "C"}, {}, 0},
        {{"A"}, {0}, 0},
    };
    // With 0 and 2 solved the cursor goes to the gap at 1. When all four are solved it rests on
    // the last, 3.
    for (const Case& c : cases) {
        writeList("data/levels_easy.txt", c.titles, c.solved);
        testing::internal::CaptureStdout();
        loadLevelList("data/levels_easy.txt");
        testing::internal::GetCapturedStdout();
        // The cursor is chosen when the menu opens, so the menus are closed and opened again after
        // each new list.
        closeAllMenus();
        openMenu(MenuId::SelectLevel);
        EXPECT_EQ(levelList.cursor, c.cursor);
        // Item 3 is PLAY, so Return starts the suggested level at once.
        EXPECT_EQ(game.menu->selected, 3);
        openMenu(MenuId::Main);  // every other menu puts the cursor back to 0
        EXPECT_EQ(levelList.cursor, 0);
    }
    // With no entries there is no level to look for, and the cursor must still end at 0.
    levelList.count = 0;
    closeAllMenus();
    openMenu(MenuId::SelectLevel);
    EXPECT_EQ(levelList.cursor, 0);
}

// The best-times screen pages through a pack longer than ten levels, and going back
// leaves the level selection on the level it was opened from.
TEST_F(MenuActionTest, BestTimesPageThroughThePackAndGoBackToTheChosenLevel) {
    // Twenty-five levels make pages starting at 0, 10 and 20, the last one half full.
    writeList("data/levels_easy.txt", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                       "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y"},
              {0, 1, 2});
    testing::internal::CaptureStdout();
    loadLevelList("data/levels_easy.txt");
    closeAllMenus();
    openMenu(MenuId::SelectLevel);
    // Set after opening, because opening puts the cursor on the first unsolved level, here 3.
    // Cursor 12 lies on the page that starts at 10.
    levelList.cursor = 12;
    press(Key::T);
    runMenus();
    release(Key::T);
    ASSERT_EQ(headMenuId(), MenuId::TopTen);
    EXPECT_EQ(bestTimesPageStart(), 10);
    struct Turn {
        int key;
        int pageStart;
    } turns[] = {{Key::Down, 20}, {Key::PageDown, 20}, {Key::Up, 10}, {Key::PageUp, 0}, {Key::Up, 0},
                 {Key::PageDown, 10}};
    // From page 10, Down goes to 20 and PageDown stays there, as 30 is past the end. Up and PageUp
    // lead to 10 and 0, a further Up stays at 0, and PageDown returns to 10.
    for (const Turn& t : turns) {
        press(t.key);
        runMenus();
        release(t.key);
        // A pass with the key up lies between two turns, so the next press counts as a new one.
        runMenus();
        EXPECT_EQ(bestTimesPageStart(), t.pageStart) << t.key;
    }
    // T opens the best times again at the end of each round, so both ways of leaving start from
    // the same screen.
    for (int leave : {Key::Escape, Key::Return}) {
        press(leave);
        runMenus();
        release(leave);
        EXPECT_EQ(headMenuId(), MenuId::SelectLevel) << leave;
        EXPECT_EQ(levelList.cursor, 12) << leave;
        press(Key::T);
        runMenus();
        release(Key::T);
        ASSERT_EQ(headMenuId(), MenuId::TopTen);
    }
    // Passing through the main menu drops the remembered cursor of 12, so the selection falls back
    // to 3, the first level after the solved 0 to 2.
    openMenu(MenuId::Main);
    runMenus();
    closeAllMenus();
    openMenu(MenuId::SelectLevel);  // any other way in starts on the first unsolved level again
    EXPECT_EQ(levelList.cursor, 3);
    testing::internal::GetCapturedStdout();
}

TEST_F(MenuActionTest, TheOptionsMenuOpensShowingTheSettings) {
    game.playerFigure = 3;  // any non-zero value is the woman
    game.musicOn = 1;
    game.fullscreen = 0;
    // The settings are changed before the menu opens, because the labels are filled in from them
    // at that moment.
    openMenu(MenuId::Options);
    EXPECT_STREQ(game.menu->items[1].text, "PLAYER: WOMAN");
    EXPECT_STREQ(game.menu->items[2].text, "MUSIC ON");
    EXPECT_STREQ(game.menu->items[3].text, "FULLSCREEN NO");
    EXPECT_STREQ(game.menu->items[8].text, "CLOCK OFF");
}

// The clock in the status line is an option, kept in game.cfg.
TEST_F(MenuActionTest, TheClockOptionTurnsTheStatusLineClockOnAndOff) {
    useGameMenus();
    openMenu(MenuId::Options);
    game.menu->selected = 8;
    press(Key::Return);
    game.menu->act();
    EXPECT_EQ(game.showClock, 1);
    EXPECT_STREQ(game.menu->items[8].text, "CLOCK ON");
    // The file is read while the menu is still open, so the option must be saved as soon as it
    // changes.
    EXPECT_NE(readFile(dir / "game.cfg").find("CLOCK 1\n"), std::string::npos);
    // Return is still held, so a second act() turns the clock off again.
    game.menu->act();
    release(Key::Return);
    EXPECT_EQ(game.showClock, 0);
    EXPECT_STREQ(game.menu->items[8].text, "CLOCK OFF");
}

TEST_F(MenuActionTest, ScaleGoesAutoThenOneToFourTimesThenAutoAgain) {
    game.scale = FitTheDesktop;
    openMenu(MenuId::Options);
    EXPECT_STREQ(game.menu->items[OptionItem::Scale].text, "SCALE AUTO");
    for (const char* text : {"SCALE 1X", "SCALE 2X", "SCALE 3X", "SCALE 4X", "SCALE AUTO"}) {
        EXPECT_EQ(confirm(MenuId::Options, OptionItem::Scale), MenuResult::Stay);
        EXPECT_STREQ(game.menu->items[OptionItem::Scale].text, text);
    }
    // The value has to come round as well as the label, after five confirmations in all.
    EXPECT_EQ(game.scale, FitTheDesktop);
}

TEST_F(MenuActionTest, AltReturnUnderTheOpenOptionsMenuUpdatesItsFullScreenText) {
    game.fullscreen = 0;
    openMenu(MenuId::Options);
    FrameLoopState loop;
    press(Key::LeftAlt);
    // Both keys are down before the hot keys are handled. The setting then changes outside the
    // menu's own act(), yet the label of the open menu has to follow.
    press(Key::Return);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    handleHotKeys(loop);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.fullscreen, 1);
    EXPECT_STREQ(game.menu->items[OptionItem::FullScreen].text, "FULLSCREEN YES");
}

TEST_F(DocumentOpenerTest, RulesAndWebsiteOpenInTheViewerAndComeBackToTheMainMenu) {
    struct Case {
        int item;
        const char* document;
    } cases[] = {{3, "doc/rules.html|"}, {6, "doc/website.html|"}};
    for (const Case& c : cases) {
        // The script appends to its log, so the old one is removed to leave only the argument of
        // this case.
        fs::remove(dir / "bin" / (std::string(DocumentOpener) + ".log"));
        // Set to 1 so that the 0 checked below shows that the action cleared the button.
        game.mouseLeftDown = 1;
        EXPECT_EQ(confirm(MenuId::Main, c.item), MenuId::Main);
        // The opener runs as its own process, so its log is complete only after it has ended.
        ASSERT_TRUE(openersFinish());
        EXPECT_EQ(opened(), c.document);
        EXPECT_EQ(game.mouseLeftDown, 0);
        EXPECT_EQ(game.keys[Key::Return], 0);
        EXPECT_EQ(currentNotice(game), nullptr);
    }
}

TEST_F(DocumentOpenerTest, TheGameDoesNotWaitForTheViewerAndReapsItOnceItEnds) {
    // exec lets sleep take over the process id of the shell, so the signal sent below reaches
    // sleep itself. Its full path is needed because PATH holds only the script directory.
    writeFile(dir / "bin" / DocumentOpener, "#!/bin/sh\nexec /bin/sleep 10\n");
    auto before = std::chrono::steady_clock::now();
    int pid = openDocument("doc/rules.html");
    ASSERT_GT(pid, 0);
    // Waiting for the viewer would take the full 10 seconds, far above the limit of 2.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(reapDocumentOpeners(), 1);
    kill(pid, SIGTERM);
    ASSERT_TRUE(openersFinish());
    int status = 0;
    // A child that had ended without being reaped would give its pid here. The -1 with ECHILD
    // means that the process is no longer a child of this one.
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), -1);  // reaped already: no zombie is left
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(DocumentOpenerTest, AMissingOrFailingViewerNamesTheFileToOpenByHand) {
    fs::remove(dir / "bin" / DocumentOpener);
    // An opener that cannot be started is known at once: the call returns -1 and the notice is
    // already set.
    EXPECT_EQ(openDocument("doc/rules.html"), -1);
    EXPECT_STREQ(currentNotice(game), "No viewer found: open doc/rules.html");
    EXPECT_EQ(confirm(MenuId::Main, 6), MenuId::Main);
    EXPECT_STREQ(currentNotice(game), "No viewer found: open doc/website.html");
    EXPECT_EQ(openDocument("doc/rules.html", "/nonexistent/opener"), -1);
    writeFile(dir / "bin" / DocumentOpener, "#!/bin/sh\nexit 3\n");  // xdg-open finding no viewer
    // The script was removed above, so the new file needs its execute permission set again.
    fs::permissions(dir / "bin" / DocumentOpener, fs::perms::owner_all);
    clearNotice();
    testing::internal::CaptureStdout();
    // This opener does start, so the call returns a pid. Its exit status of 3 is seen only when it
    // is reaped, and the notice appears then.
    EXPECT_GT(openDocument("doc/rules.html"), 0);
    ASSERT_TRUE(openersFinish());
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_STREQ(currentNotice(game), "The viewer failed: open doc/rules.html");
    // The notice has the short path, while the printed text gives the full one.
    EXPECT_NE(printed.find((dir / "doc/rules.html").string()), std::string::npos) << printed;
}

TEST_F(DocumentOpenerTest, ThePathReachesTheViewerAsOneArgumentWithoutAShell) {
    // A shell would split this at the space and run touch as a second command. The single bar at
    // the end of the log shows that it arrived as one argument, and the absent file shows that
    // nothing else ran.
    EXPECT_GT(openDocument("doc/a b;touch hacked"), 0);
    ASSERT_TRUE(openersFinish());
    EXPECT_EQ(opened(), "doc/a b;touch hacked|");
    EXPECT_FALSE(fs::exists(dir / "hacked"));
}
