// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the head menu: the selection functions, held keys and their deadline, the
// pointer, the level-selection cursor, and what the chain does with a menu's result.
#include <gtest/gtest.h>

#include <SDL.h>

#include "gfx/animation.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_control.h"
#include "menu/menu_screens.h"
#include "play/input.h"
#include "play/key_bindings.h"
#include "play/keys.h"
#include "tests/menu/menu_fixture.h"

using namespace menutest;

namespace {
struct MenuControlTest : MenuTest {
    // Frames at the given clock readings with `key` held; the selection after each.
    std::vector<int> holdFor(int key, std::initializer_list<uint32_t> times) {
        std::vector<int> seen;
        press(key);
        for (uint32_t t : times) {
            game.now = t;
            EXPECT_EQ(game.menu->update(), MenuResult::Stay);
            seen.push_back(game.menu->selected);
        }
        release(key);
        return seen;
    }

    // A menu of one text item at (10, 20) inside a menu placed at (100, 100).
    Menu& hoverMenu(int width, int height, int graphic = TextGraphic) {
        Menu& m = menuWithButtons({1, 2});
        m.x = m.y = 100;
        m.items[2].x = 10;
        m.items[2].y = 20;
        m.items[2].width = width;
        m.items[2].height = height;
        m.items[2].graphic = graphic;
        m.items[1].y = 400;  // item 1 lies well away, with a zero box
        menuControl.pointerPlaced = true;  // the pointer has been seen before
        return m;
    }

    void pointAt(int x, int y) {
        game.mouseX = x;
        game.mouseY = y;
        game.menu->update();
    }
};
}  // namespace

TEST_F(MenuControlTest, SelectionFunctionsSkipGapsAndWrap) {
    struct Case {
        int selected, next, prev;
    } cases[] = {{7, 2, 4}, {2, 4, 7}, {4, 7, 2}, {0, 2, 7}, {9, 2, 7}};
    Menu& m = menuWithButtons({2, 4, 7});
    EXPECT_EQ(m.firstSelectable(), 2);
    EXPECT_EQ(m.lastSelectable(), 7);
    for (const Case& c : cases) {
        m.selected = c.selected;
        EXPECT_EQ(m.nextSelectable(), c.next) << c.selected;
        EXPECT_EQ(m.prevSelectable(), c.prev) << c.selected;
    }
    Menu& none = menuWithButtons({0});
    EXPECT_EQ(none.firstSelectable(), 0);
    EXPECT_EQ(none.lastSelectable(), 0);
    EXPECT_EQ(none.nextSelectable(), 0);
    EXPECT_EQ(none.prevSelectable(), 0);
}

TEST_F(MenuControlTest, AHeldKeyStepsOncePerDeadline) {
    Menu& m = menuWithButtons({2, 4, 7});
    m.selected = 7;
    // wraps at once, then waits until the clock is past the 160 ms deadline
    EXPECT_EQ(holdFor(Key::Down, {1000, 1100, 1160, 1161, 1321, 1322}), (std::vector<int>{2, 2, 2, 4, 4, 7}));
    EXPECT_EQ(clicks(), 3);
    menuControl.deadline = 0;
    EXPECT_EQ(holdFor(Key::Left, {2000}), (std::vector<int>{4}));
    EXPECT_EQ(holdFor(Key::Right, {2161}), (std::vector<int>{7}));
}

TEST_F(MenuControlTest, UpAndDownTogetherStepUpOnly) {
    Menu& m = menuWithButtons({1, 2, 3});
    m.selected = 2;
    press(Key::Down);
    EXPECT_EQ(holdFor(Key::Up, {500}), (std::vector<int>{1}));
    EXPECT_EQ(clicks(), 1);
}

TEST_F(MenuControlTest, AMenuWithoutItemsStaysAtZeroButStillClicks) {
    Menu& m = menuWithButtons({});
    EXPECT_EQ(m.selected, 0);
    EXPECT_EQ(holdFor(Key::Up, {500}), (std::vector<int>{0}));
    EXPECT_EQ(holdFor(Key::Down, {700}), (std::vector<int>{0}));
    EXPECT_EQ(clicks(), 2);
}

TEST_F(MenuControlTest, ADeadlineLeftFarAheadByAClockSetBackIsDropped) {
    Menu& m = menuWithButtons({1, 2, 3});
    menuControl.deadline = 5160;  // set before a closed menu put the clock back to 1000
    EXPECT_EQ(holdFor(Key::Down, {1000}), (std::vector<int>{2}));
    EXPECT_EQ(menuControl.deadline, 1160);
    m.selected = 1;
    menuControl.deadline = 1160;  // exactly 160 ahead is a deadline like any other
    EXPECT_EQ(holdFor(Key::Down, {1000}), (std::vector<int>{1}));
}

TEST_F(MenuControlTest, ThePointerSelectsInsideTheStrictBoxOnly) {
    struct Case {
        int x, y;
        bool selects;
    } cases[] = {
        {111, 121, true}, {159, 149, true},  // just inside the box 110..160 by 120..150
        {110, 130, false}, {160, 130, false}, {130, 120, false}, {130, 150, false},
    };
    for (const Case& c : cases) {
        menuControl = MenuControl{};
        Menu& m = hoverMenu(50, 30);
        pointAt(c.x, c.y);
        EXPECT_EQ(m.selected, c.selects ? 2 : 1) << c.x << "," << c.y;
    }
}

TEST_F(MenuControlTest, WithoutASizeThePictureGivesTheBox) {
    Animation saved = animations[190];
    animations[190].width = 120;
    animations[190].height = 48;
    Menu& m = hoverMenu(0, 0, 190);
    pointAt(229, 167);
    EXPECT_EQ(m.selected, 2);
    hoverMenu(0, 0, 190);
    pointAt(231, 130);
    EXPECT_EQ(game.menu->selected, 1);
    animations[190] = saved;
}

TEST_F(MenuControlTest, ThePointerActsOnlyWhenItMovesAndOnlyOnAChange) {
    Menu& m = hoverMenu(50, 30);
    pointAt(120, 130);
    EXPECT_EQ(clicks(), 1);
    m.selected = 1;   // as if a key had moved the selection away
    pointAt(120, 130);  // resting pointer: the key's choice stands
    EXPECT_EQ(m.selected, 1);
    pointAt(121, 130);
    EXPECT_EQ(m.selected, 2);
    pointAt(122, 130);  // over the selected item: no second click
    EXPECT_EQ(clicks(), 2);
}

TEST_F(MenuControlTest, TypeOneAndNegativeGraphicsIgnoreThePointer) {
    Menu& typeOne = hoverMenu(50, 30);
    typeOne.type = PointerIgnoredType;
    pointAt(120, 130);
    EXPECT_EQ(typeOne.selected, 1);
    Menu& hidden = hoverMenu(50, 30, NoGraphic);
    pointAt(121, 130);
    EXPECT_EQ(hidden.selected, 1);
    EXPECT_EQ(clicks(), 0);
}

// A click acts on the item under the pointer only, whatever was selected before (and
// even where the pointer never selects by hovering); a click on the frame or on empty
// space does nothing. Before, a click anywhere repeated the selected item.
TEST_F(MenuControlTest, AClickActsOnlyOnTheItemUnderThePointer) {
    useGameMenus();
    struct Case {
        int x, y, selectedBefore, opened;  // 0: the main menu stays
    } cases[] = {
        {5, 5, 8, 0},        // far from every item: QUIT stays unchosen
        {320, 240, 3, 0},    // on the left edge of PLAY's box, outside its strict inside
        {400, 245, 3, MenuId::SelectScenario},  // inside PLAY: PLAY, not the selected RULES
        {400, 485, 1, MenuId::Quit},            // inside QUIT
    };
    for (const Case& c : cases) {
        for (int type : {0, PointerIgnoredType}) {
            closeAllMenus();
            openMenu(MenuId::Main);
            game.menu->type = type;
            game.menu->selected = c.selectedBefore;
            game.mouseLeftDown = 1;
            game.mouseX = c.x;
            game.mouseY = c.y;
            runMenus();
            ASSERT_NE(game.menu, nullptr);
            EXPECT_EQ(game.menu->id, c.opened ? c.opened : MenuId::Main) << c.x << "," << c.y << " type " << type;
            EXPECT_EQ(game.mouseLeftDown, 0);  // one click, one action (or none)
        }
    }
}

// The first position reported after start is where the pointer rested: it selects nothing.
TEST_F(MenuControlTest, ThePointersFirstPositionSelectsNothing) {
    useGameMenus();
    openMenu(MenuId::Main);
    game.mouseX = 400;
    game.mouseY = 315;  // over RULES
    game.menu->update();
    EXPECT_EQ(game.menu->selected, 1);
    game.mouseY = 316;  // the player moves it
    game.menu->update();
    EXPECT_EQ(game.menu->selected, 3);
}

TEST_F(MenuControlTest, LevelCursorKeysWrapAndPageKeysStopAtTheEnds) {
    struct Case {
        int count, cursor, key, expected;
    } cases[] = {
        {10, 9, Key::Up, 0},      {10, 0, Key::Down, 9},    {10, 4, Key::Up, 5},
        {10, 7, Key::PageUp, 9},  {10, 2, Key::PageDown, 0}, {10, 2, Key::PageUp, 8},
        {10, 9, Key::PageUp, 9},  {0, 0, Key::Down, -1},    {0, 0, Key::Up, 0},
        {1, 0, Key::Up, 0},
    };
    for (const Case& c : cases) {
        Menu& m = menuWithButtons({1, 2, 3}, MenuId::SelectLevel);
        m.selected = 1;
        levelList.count = c.count;
        levelList.cursor = c.cursor;
        uint32_t before = game.waitAsked;
        press(c.key);
        game.now = 10000;
        m.update();
        release(c.key);
        EXPECT_EQ(levelList.cursor, c.expected) << c.count << " " << c.cursor << " " << c.key;
        EXPECT_EQ(m.selected, 3);  // moving the cursor leaves "play" selected
        EXPECT_GE(game.waitAsked - before, 160u);  // each move waits
    }
}

TEST_F(MenuControlTest, ClosingTheChainSetsTheClockBack) {
    writeFile(dir / "data/menu/game.mnu", "BUTTON 1 0 0 0\nNAME RESUME\nEND\n");
    game.now = 1000;
    openMenu(MenuId::InGame);
    EXPECT_EQ(menuControl.savedTick, 1000u);
    game.now = 9000;
    press(Key::Escape);
    runMenus();
    EXPECT_EQ(game.menu, nullptr);
    EXPECT_EQ(game.now, 1000u);
    EXPECT_EQ(game.lastTicks, fakeTicks - 1);  // the time since the last clock update is dropped
}

TEST_F(MenuControlTest, OnlyTheFirstMenuTakesInputAndItsResultDropsTheRest) {
    writeFile(dir / "data/menu/about.mnu", "BUTTON 1 0 0 0\nNAME BACK\nEND\n");
    writeFile(dir / "data/menu/gameover.mnu", "BUTTON 1 0 0 0\nNAME RETRY\nEND\n");
    writeFile(dir / "data/menu/main.mnu", "BUTTON 1 0 0 0\nNAME PLAY\nEND\n");
    openMenu(MenuId::About);
    openMenu(MenuId::GameOver);
    ASSERT_NE(game.menu->next, nullptr);
    EXPECT_EQ(headMenuId(), MenuId::About);
    runMenus();  // no key: the chain stays
    EXPECT_EQ(headMenuId(), MenuId::About);
    press(Key::Return);
    runMenus();
    EXPECT_EQ(headMenuId(), MenuId::Main);
    EXPECT_EQ(game.menu->next, nullptr);
    EXPECT_EQ(game.keys[Key::Return], 0);  // the credits consumed their Return
}

TEST_F(MenuControlTest, AKeyPressedAnewStepsAtOnceEvenBeforeTheDeadline) {
    Menu& m = menuWithButtons({1, 2, 3, 4});
    m.selected = 1;
    game.now = 1000;
    EXPECT_EQ(holdFor(Key::Down, {1000}), (std::vector<int>{2}));
    game.menu->update();  // a frame with the key up
    EXPECT_EQ(holdFor(Key::Down, {1050}), (std::vector<int>{3}));  // a second tap 50 ms later
    game.menu->update();
    EXPECT_EQ(holdFor(Key::Up, {1060}), (std::vector<int>{2}));
}

// A tap whose release and the next tap's press arrive in one poll keep the key's entry held
// from one frame to the next; the second tap must still step.
TEST_F(MenuControlTest, ATapWhoseReleaseSharesAPollWithTheNextPressStillSteps) {
    keyBindings = defaultBindings();
    auto keyEvent = [](Uint8 type, int key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = static_cast<SDLKey>(key);
        handleInputEvent(e);
    };
    Menu& m = menuWithButtons({1, 2, 3, 4});
    m.selected = 1;
    game.now = 1000;
    keyEvent(SDL_KEYDOWN, Key::Down);
    game.menu->update();
    EXPECT_EQ(m.selected, 2);
    game.now = 1020;  // one frame later, inside the repeat wait
    keyEvent(SDL_KEYUP, Key::Down);
    keyEvent(SDL_KEYDOWN, Key::Down);
    game.menu->update();
    EXPECT_EQ(m.selected, 3);
    game.now = 1040;  // still held, no new press: the repeat wait holds it
    game.menu->update();
    EXPECT_EQ(m.selected, 3);
    keyEvent(SDL_KEYUP, Key::Down);
}

TEST_F(MenuControlTest, AHeldConfirmKeyActsOnceAndNotAgainOnTheMenuItOpened) {
    useGameMenus();
    for (int key : {Key::Return, Key::Escape}) {
        openMenu(key == Key::Return ? MenuId::Main : MenuId::Options);
        press(key);
        runMenus();  // PLAY, or Escape out of the options: both open another menu
        int opened = headMenuId();
        ASSERT_NE(opened, 0);
        runMenus();  // the key is still down: the menu it opened must not act on it
        EXPECT_EQ(headMenuId(), opened) << key;
        closeAllMenus();
        release(key);
    }
}

// A key held when a menu opens (the walk key at death, Right held while Escape pauses)
// does nothing there until it is let go; a key pressed after the menu opened acts at once.
TEST_F(MenuControlTest, AKeyHeldWhenTheMenuOpensIsIgnoredUntilLetGo) {
    useGameMenus();
    struct Case {
        int menuId, key;
    } cases[] = {{MenuId::GameOver, Key::Right}, {MenuId::InGame, Key::Down},
                 {MenuId::InGame, Key::Right}, {MenuId::Main, Key::Down}, {MenuId::Quit, Key::Return}};
    for (const Case& c : cases) {
        closeAllMenus();
        menuControl = MenuControl{};
        press(c.key);
        openMenu(c.menuId);
        for (uint32_t t = 1000; t < 2000; t += 20) {
            game.now = t;
            runMenus();
        }
        ASSERT_EQ(headMenuId(), c.menuId) << c.menuId << " " << c.key;
        EXPECT_EQ(game.menu->selected, game.menu->firstSelectable()) << c.menuId << " " << c.key;
        release(c.key);
        game.now = 2000;
        runMenus();
        if (c.key == Key::Return) continue;
        press(c.key);  // pressed anew after the menu opened
        game.now = 2020;
        runMenus();
        EXPECT_NE(game.menu->selected, game.menu->firstSelectable()) << c.menuId << " " << c.key;
        release(c.key);
    }
}

// A release and a new press inside one poll never show the key up: the press count tells.
TEST_F(MenuControlTest, AKeyTappedAgainInsideOnePollAfterTheMenuOpenedActs) {
    keyBindings = defaultBindings();
    useGameMenus();
    auto keyEvent = [](Uint8 type, int key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = static_cast<SDLKey>(key);
        handleInputEvent(e);
    };
    keyEvent(SDL_KEYDOWN, Key::Down);
    openMenu(MenuId::InGame);
    game.now = 1000;
    runMenus();
    EXPECT_EQ(game.menu->selected, 1);
    keyEvent(SDL_KEYUP, Key::Down);
    keyEvent(SDL_KEYDOWN, Key::Down);
    game.now = 1020;
    runMenus();
    EXPECT_EQ(game.menu->selected, 2);
    keyEvent(SDL_KEYUP, Key::Down);
}

namespace {
struct Spot {
    int x, y, half;
};
Spot centreOf(const Menu& m, int i) {
    const MenuItem& it = m.items[i];
    return {m.x + it.x + it.width / 2, m.y + it.y + it.height / 2, it.height / 2};
}
bool onOneRow(Spot a, Spot b) {
    int half = a.half < b.half ? a.half : b.half;
    return std::abs(a.y - b.y) < (half > 0 ? half : 1);
}
}  // namespace

// Arrows follow the picture: on the game-over screen REWIND stands right of RETRY, so
// Right goes there, and Down from either goes to the row below.
TEST_F(MenuControlTest, ArrowsStepToTheItemDrawnThatWay) {
    useGameMenus();
    struct Case {
        int menuId, from, key, to;
    } cases[] = {
        {MenuId::GameOver, 1, Key::Right, 4}, {MenuId::GameOver, 4, Key::Left, 1},
        {MenuId::GameOver, 1, Key::Left, 4},  // the row's far end
        {MenuId::GameOver, 1, Key::Down, 2},  {MenuId::GameOver, 4, Key::Down, 2},
        {MenuId::GameOver, 2, Key::Up, 1},    {MenuId::GameOver, 3, Key::Down, 1},  // wraps to the top
        {MenuId::GameOver, 2, Key::Right, 2},  // nothing beside LOAD GAME
        {MenuId::Quit, 1, Key::Right, 2},     {MenuId::Quit, 2, Key::Left, 1},
        {MenuId::Main, 1, Key::Down, 2},      {MenuId::Main, 1, Key::Up, 8},
        {MenuId::Main, 3, Key::Right, 4},     {MenuId::Main, 3, Key::Left, 2},  // a list: across keeps file order
        {MenuId::SelectLevel, 3, Key::Left, 2},
    };
    for (const Case& c : cases) {
        closeAllMenus();
        menuControl = MenuControl{};
        openMenu(c.menuId);
        game.menu->selected = c.from;
        press(c.key);
        game.now = 1000;
        game.menu->update();
        release(c.key);
        EXPECT_EQ(game.menu->selected, c.to) << c.menuId << " " << c.from << " " << c.key;
    }
}

// Every menu of the game, every item, every arrow: Left and Right stay on the row where
// items stand side by side, Up and Down change rows, and the step goes the arrow's way
// unless nothing lies that way (then it wraps to the far end).
TEST_F(MenuControlTest, EveryMenuWalksItsItemsByTheirPositions) {
    useGameMenus();
    const int ids[] = {MenuId::Main,    MenuId::Quit,    MenuId::GameOver,    MenuId::SelectScenario,
                       MenuId::InGame,  MenuId::Options, MenuId::Controls,    MenuId::SelectLevel,
                       MenuId::About,   MenuId::Help,    MenuId::EndOfLevel};
    for (int id : ids) {
        closeAllMenus();
        openMenu(id);
        Menu& m = *game.menu;
        bool sideBySide = false, rows = false;
        for (int i = 1; i <= LastItem; ++i)
            for (int j = i + 1; j <= LastItem; ++j)
                if (m.isSelectable(i) && m.isSelectable(j)) {
                    Spot a = centreOf(m, i), b = centreOf(m, j);
                    sideBySide = sideBySide || (onOneRow(a, b) && a.x != b.x);
                    rows = rows || !onOneRow(a, b);
                }
        for (int from = 1; from <= LastItem; ++from) {
            if (!m.isSelectable(from)) continue;
            for (int key : {Key::Left, Key::Right, Key::Up, Key::Down}) {
                bool across = key == Key::Left || key == Key::Right;
                if (id == MenuId::SelectLevel && !across) continue;  // the list's cursor takes them
                if (!(across ? sideBySide : rows)) continue;
                menuControl = MenuControl{};
                m.selected = from;
                press(key);
                game.now = 1000;
                m.update();
                release(key);
                int to = m.selected;
                if (to == from) continue;
                Spot a = centreOf(m, from), b = centreOf(m, to);
                EXPECT_EQ(onOneRow(a, b), across) << id << " " << from << " " << key << " " << to;
                int sign = (key == Key::Left || key == Key::Up) ? -1 : 1;
                int along = across ? (b.x - a.x) * sign : (b.y - a.y) * sign;
                bool anyThatWay = false;
                for (int k = 1; k <= LastItem; ++k) {
                    if (k == from || !m.isSelectable(k)) continue;
                    Spot c = centreOf(m, k);
                    if (onOneRow(a, c) != across) continue;
                    anyThatWay = anyThatWay || (across ? (c.x - a.x) * sign : (c.y - a.y) * sign) > 0;
                }
                EXPECT_EQ(along > 0, anyThatWay) << id << " " << from << " " << key << " " << to;
            }
        }
    }
}

// In the level selection the pointer on a row puts the cursor on that level while the rows
// keep still under it; a click on a row plays the level drawn there; the wheel scrolls the
// list a level a notch and stops at its ends.
TEST_F(MenuControlTest, ThePointerChoosesLevelRowsAndTheWheelScrollsTheList) {
    useGameMenus();
    writeList("data/levels_easy.txt", {"ONE", "TWO", "THREE", "FOUR", "FIVE"}, {0, 1, 2, 3});
    loadLevelList("data/levels_easy.txt");
    openMenu(MenuId::SelectLevel);
    menuControl.pointerPlaced = true;
    ASSERT_EQ(levelList.cursor, 4);
    auto rowY = [](int row) { return LevelRowY[row] + 10; };
    auto pointAtRow = [&](int row) {
        game.mouseX = 400;
        game.mouseY = rowY(row);
        runMenus();
    };
    pointAtRow(1);  // one row below the cursor's row
    EXPECT_EQ(levelList.cursor, 3);
    pointAtRow(0);  // the rows did not move: the lowest still shows level 3 (index 2)
    EXPECT_EQ(levelList.cursor, 2);
    EXPECT_EQ(game.menu->selected, 3);

    auto wheel = [](Uint8 button, int notches) {
        for (int i = 0; i < notches; ++i) {
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = button;
            handleInputEvent(e);
        }
    };
    wheel(SDL_BUTTON_WHEELDOWN, 5);
    runMenus();
    EXPECT_EQ(levelList.cursor, 0);  // stops at the first level
    wheel(SDL_BUTTON_WHEELUP, 2);
    runMenus();
    EXPECT_EQ(levelList.cursor, 2);
    EXPECT_EQ(levelList.shownAround, -1);  // the wheel scrolls: the rows follow the cursor

    game.mouseX = 400;
    game.mouseY = rowY(3);  // shows index 3, FOUR
    game.mouseLeftDown = 1;
    runMenus();
    EXPECT_EQ(headMenuId(), 0);  // playing
    EXPECT_EQ(game.levelIndex, 3);
}
