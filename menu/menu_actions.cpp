// SPDX-License-Identifier: GPL-3.0-or-later
// The game's flow: Escape on each screen, what confirming each item does, the
// preparation of a freshly read menu, and starting the levels of the list.
#include "menu/menu_actions.h"

#include <cstdio>

#include "gfx/video.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/player.h"
#include "menu/editor_hook.h"
#include "menu/help_seen.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_control.h"
#include "menu/menu_controls.h"
#include "menu/menu_options.h"
#include "menu/record_screens.h"
#include "play/current_level.h"
#include "play/doc_opener.h"
#include "play/game_state.h"
#include "play/hint_hook.h"
#include "play/keys.h"
#include "play/notice.h"
#include "play/test_events.h"
#include "record/rewind.h"
#include "record/watch.h"
#include "sim/cave.h"
#include "sound/samples.h"
#include "sound/sound_play.h"

namespace {
constexpr int RetryItem = 1;
constexpr int LevelStartItem = 3;
constexpr int WatchItem = 4;       // level selection: watch the best run
constexpr int BestTimesItem = 5;   // level selection: the pack's best times
constexpr int InGameRewindItem = 6;
constexpr int InGameHintItem = 7;
constexpr int GameOverRewindItem = 4;
constexpr int BackItem = 9;        // the "back" item of the scenario and options menus
constexpr int ScenarioItems = Scenario::MyCaves;  // items 1 to 7 each name a level pack, the last the player's own

// Escape by menu id (index); ids past the table close the chain.
constexpr std::array<int, 19> EscapeResults = {
    MenuResult::CloseAll,  // 0
    MenuResult::Stay,      // 1 main: nothing happens
    MenuId::Main,          // 2 quit
    EscapeRetries,         // 3 game over
    MenuResult::CloseAll,  // 4
    MenuId::Main,          // 5 scenario selection
    MenuResult::CloseAll,  // 6
    MenuResult::CloseAll,  // 7 in-game: resume
    MenuResult::CloseAll,  // 8 end of level: the main loop reopens it
    MenuResult::CloseAll,  // 9 end of game: likewise
    MenuId::SelectLevel,   // 10 best times
    MenuId::Main,          // 11
    MenuResult::Back,      // 12 help: what it was opened over comes back
    EscapeConfirms,        // 13 new best time
    MenuId::Main,          // 14 credits
    MenuId::SelectScenario,  // 15 level selection
    MenuId::Main,          // 16 options
    MenuId::Options,       // 17 controls
    MenuResult::CloseAll,  // 18 game help: play begins
};

bool held(int key) { return menuKeyDown(key); }

void click() { playSample(Sample::MenuClick); }

bool levelHasHelp() { return game.level() && game.level()->helpLineCount != 0; }

// The game-help screen comes first for a level that has help lines.
int helpOrPlay() {
    if (!levelHasHelp()) return MenuResult::CloseAll;
    markHelpSeen(game.scenario, game.levelIndex);
    return MenuId::GameHelp;
}

// A player who plays straight through sees each level's help too, but only the first time.
int helpOnceOrPlay() {
    if (helpSeen(game.scenario, game.levelIndex)) return MenuResult::CloseAll;
    return helpOrPlay();
}

void stopPlayer() {
    if (!game.player()) return;
    game.player()->dx = 0;
    game.player()->dy = 0;
}

void leaveFullScreen() {
    if (!game.fullscreen) return;
    game.fullscreen = 0;
    setVideoMode();
}

void dropLevelAndPlayer() {
    releaseCurrentLevel();
    game.dropPlayer();
}

// The viewer starts beside the game, which goes on at once; the click that led there is spent.
int showDocument(const char* path) {
    leaveFullScreen();
    openDocument(path);
    waitMs(ActionWait);
    game.keys[Key::Return] = 0;
    game.mouseLeftDown = 0;
    return MenuId::Main;
}

int confirmMain(int selected) {
    click();
    waitMs(ActionWait);
    switch (selected) {
    case 1: return MenuId::SelectScenario;
    case 2: return loadSavedGame() ? MenuResult::CloseAll : MenuResult::Stay;
    case 3: return showDocument(RulesDocument);
    case 4: return MenuId::Options;
    case 5: return openEditor();
    case 6: return showDocument(WebLinkDocument);
    case 7: return MenuId::About;
    case 8: return MenuId::Quit;
    default: return MenuResult::Stay;
    }
}

int confirmQuit(int selected) {
    if (selected != 1 && selected != 2) return MenuResult::Stay;
    click();
    waitMs(ActionWait);
    if (selected == 1) return MenuId::Main;
    game.quit = 1;
    return MenuResult::CloseAll;
}

// Back into the cave two seconds earlier; with nothing to take back the menu stays. The
// menu that closes comes back to this moment of the game clock.
int rewindFromMenu() {
    click();
    waitMs(ActionWait);
    if (!rewindPlay(RewindSteps)) return MenuResult::Stay;
    menuControl.savedTick = game.now;
    return MenuResult::CloseAll;
}

int confirmInGame(int selected) {
    switch (selected) {
    case 1:
        click();
        waitMs(ActionWait);
        return MenuResult::CloseAll;
    case 2: return loadSavedGame() ? helpOrPlay() : MenuResult::Stay;
    case 3: {
        bool saved = saveRunningGame();
        click();
        waitMs(ActionWait);
        return saved ? MenuResult::CloseAll : MenuResult::Stay;  // asked, or failed: the menu stays
    }
    case 4:
        click();
        startLevel(game.levelIndex);
        stopPlayer();
        waitMs(ActionWait);
        return helpOrPlay();
    case 5:
        click();
        dropLevelAndPlayer();
        waitMs(ActionWait);
        return MenuId::Main;
    case InGameRewindItem: return rewindFromMenu();
    case InGameHintItem:
        click();
        requestHint();
        waitMs(ActionWait);
        return MenuResult::CloseAll;
    default: return MenuResult::Stay;
    }
}

int confirmGameOver(int selected) {
    switch (selected) {
    case 1:
        click();
        restartLevel();
        waitMs(ActionWait);
        return MenuResult::CloseAll;
    case 2: return loadSavedGame() ? MenuResult::CloseAll : MenuResult::Stay;
    case 3:
        click();
        dropLevelAndPlayer();
        waitMs(ActionWait);
        return MenuId::Main;
    case GameOverRewindItem: return rewindFromMenu();
    default: return MenuResult::Stay;
    }
}

void markCurrentLevelSolved() {
    if (isListedLevel(game.levelIndex)) levelList.entries[game.levelIndex].solved = 1;
}
}  // namespace

void markCompletedLevelSolved() {
    if (!isListedLevel(game.levelIndex) || levelList.entries[game.levelIndex].solved) return;
    markCurrentLevelSolved();
    saveLevelList();
}

namespace {

int confirmEndOfLevel() {
    click();
    waitMs(ActionWait);
    markCurrentLevelSolved();
    ++game.levelIndex;
    saveLevelList();
    stopPlayer();
    startLevel(game.levelIndex);
    game.cave->crystalsCollected = 0;
    waitMs(ActionWait);
    return helpOnceOrPlay();
}

// The last level of the pack counts as solved too, before the list is written.
int confirmEndOfGame() {
    click();
    waitMs(ActionWait);
    markCurrentLevelSolved();
    game.levelIndex = 0;
    saveLevelList();
    stopPlayer();
    startLevel(0);
    waitMs(ActionWait);
    return MenuResult::CloseAll;
}

int confirmScenario(int selected) {
    if (selected < BackItem) game.scenario = selected;
    if (selected >= 1 && selected <= ScenarioItems) {
        loadLevelList(levelListFileFor(selected));
        click();
        waitMs(ActionWait);
        return MenuId::SelectLevel;
    }
    if (selected == BackItem) {
        click();
        waitMs(ActionWait);
        return MenuId::Main;
    }
    return MenuResult::Stay;
}

int moveCursorBy(int step) {
    levelList.cursor += step;
    levelList.shownAround = -1;
    waitMs(ActionWait);
    return MenuResult::Stay;
}

// An empty list, a cursor outside it, or an entry whose file is missing has no level to play.
bool startLevelUnderCursor() {
    if (!isPlayableLevel(levelList.cursor)) return false;
    game.levelIndex = levelList.cursor;
    dropLevelAndPlayer();
    game.givePlayer();
    startLevel(game.levelIndex);
    waitMs(ActionWait);
    click();
    return true;
}

// A locked level is drawn with its lock and does not start: the help promises that a
// solved cave opens the next one.
int playLevelUnderCursor() {
    if (isListedLevel(levelList.cursor) && !isLevelOpen(levelList.cursor)) {
        showNotice(game, "Locked: solve the cave before this one");
        return MenuResult::Stay;
    }
    return startLevelUnderCursor() ? helpOrPlay() : MenuResult::Stay;
}

// A watched run is no play of the player's own: it starts at once, past the level's help,
// which stays unseen for the player's next play.
int watchBestRunUnderCursor() {
    return prepareWatch(levelList.cursor) && startLevelUnderCursor() ? MenuResult::CloseAll : MenuResult::Stay;
}

int confirmSelectLevel(int selected) {
    switch (selected) {
    case 1: return moveCursorBy(+1);
    case 2: return moveCursorBy(-1);
    case LevelStartItem: return playLevelUnderCursor();
    case WatchItem: return watchBestRunUnderCursor();
    case BestTimesItem:
        showBestTimesAround(levelList.cursor);
        click();
        waitMs(ActionWait);
        return MenuId::TopTen;
    default: return MenuResult::Stay;
    }
}

int leaveTextScreen(int result) {
    click();
    game.keys[Key::Return] = 0;
    waitMs(ActionWait);
    return result;
}

int confirm(Menu& menu) {
    switch (menu.id) {
    case MenuId::Main: return confirmMain(menu.selected);
    case MenuId::Quit: return confirmQuit(menu.selected);
    case MenuId::InGame: return confirmInGame(menu.selected);
    case MenuId::GameOver: return confirmGameOver(menu.selected);
    case MenuId::EndOfLevel: return confirmEndOfLevel();
    case MenuId::EndOfGame: return confirmEndOfGame();
    case MenuId::SelectScenario: return confirmScenario(menu.selected);
    case MenuId::SelectLevel: return confirmSelectLevel(menu.selected);
    case MenuId::Options: return confirmOption(menu);
    case MenuId::Help: return leaveTextScreen(MenuResult::Back);
    case MenuId::About: return leaveTextScreen(MenuId::Main);
    case MenuId::Controls: return confirmControl(menu);
    case MenuId::GameHelp: return leaveTextScreen(MenuResult::CloseAll);
    case MenuId::TopTen: return leaveTextScreen(MenuId::SelectLevel);
    case MenuId::NewTopScore: return leaveTextScreen(levelEndMenu());
    default: return MenuResult::Stay;  // screens no transition opens have no action
    }
}

constexpr int NoCursorKept = -1;
int cursorKeptForSelection = NoCursorKept;

int firstUnsolvedLevel() {
    if (levelList.count <= 1) return 0;
    for (int i = 0; i < levelList.count - 1; ++i)
        if (!levelList.entries[i].solved) return i;
    return levelList.count - 1;
}
}  // namespace

int levelEndMenu() { return game.levelIndex < levelList.count - 1 ? MenuId::EndOfLevel : MenuId::EndOfGame; }

int escapeResult(int menuId) {
    if (menuId < 0 || menuId >= static_cast<int>(EscapeResults.size())) return MenuResult::CloseAll;
    return EscapeResults[menuId];
}

int Menu::act() {
    if (held(Key::Escape)) {
        testEvent("escape %d", id);
        click();
        waitMs(ActionWait);
        int result = escapeResult(id);
        if (result == EscapeConfirms) return levelEndMenu();
        if (result != EscapeRetries) return result;
        selected = RetryItem;
    }
    testEvent("choose %d %d", id, selected);
    return confirm(*this);
}

void prepareMenu(Menu& menu) {
    // The best-times screen is a look aside from the level selection: going back returns to
    // the level it was opened on, not to the first unsolved one.
    int kept = cursorKeptForSelection;
    cursorKeptForSelection = NoCursorKept;
    if (menu.id == MenuId::TopTen) {
        cursorKeptForSelection = levelList.cursor;
        return;
    }
    levelList.cursor = 0;
    levelList.shownAround = -1;
    if (menu.id == MenuId::SelectLevel) {
        levelList.cursor = isListedLevel(kept) ? kept : firstUnsolvedLevel();
        menu.selected = LevelStartItem;
    }
    if (menu.id == MenuId::Options) showOptionTexts(menu);
    if (menu.id == MenuId::Controls) showControlTexts(menu);
    if (menu.id == MenuId::SelectScenario) readMyCavesPack();
}

void restartLevel() {
    startLevel(game.levelIndex);
    stopPlayer();
    if (game.player()) game.player()->dead = 0;
}

void returnToLevelSelection(int cursor) {
    replaceCurrentLevel(MainLevelFile);
    game.dropPlayer();
    game.keys.fill(0);
    game.mouseLeftDown = 0;
    openMenu(MenuId::SelectLevel);
    if (isListedLevel(cursor)) levelList.cursor = cursor;
}

void startLevel(int index) {
    releaseCurrentLevel();
    if (!isListedLevel(index)) {
        std::printf("ERROR: level %d is not in the level list\n", index);
        return;
    }
    // A missing file would open an empty black cave that can never be finished.
    if (!isPlayableLevel(index)) {
        std::printf("ERROR: level file %s is missing\n", levelList.entries[index].file);
        return;
    }
    replaceCurrentLevel(levelList.entries[index].file);
}
