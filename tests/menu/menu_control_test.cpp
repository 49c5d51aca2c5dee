// Driving the head menu: the selection functions, held keys and their deadline, the
// pointer, the level-selection cursor, and what the chain does with a menu's result.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/input.h"
#include "app/key_bindings.h"
#include "app/keys.h"
#include "gfx/animation.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_control.h"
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
        Menu& m = hoverMenu(50, 30);
        menuControl = MenuControl{};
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

TEST_F(MenuControlTest, AClickTriggersTheSelectedItemEvenWithTypeOne) {
    useGameMenus();
    openMenu(MenuId::Main);
    game.menu->type = PointerIgnoredType;
    game.menu->selected = 8;  // quit confirmation
    game.mouseLeftDown = 1;
    game.mouseX = 5;
    game.mouseY = 5;
    runMenus();
    ASSERT_NE(game.menu, nullptr);
    EXPECT_EQ(game.menu->id, MenuId::Quit);
    EXPECT_EQ(game.mouseLeftDown, 0);  // one click, one action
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
        game.levelCount = c.count;
        levelList.cursor = c.cursor;
        uint32_t before = fakeTicks;
        press(c.key);
        game.now = 10000;
        m.update();
        release(c.key);
        EXPECT_EQ(levelList.cursor, c.expected) << c.count << " " << c.cursor << " " << c.key;
        EXPECT_EQ(m.selected, 3);  // moving the cursor leaves "play" selected
        EXPECT_GE(fakeTicks - before, 160u);  // each move waits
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
