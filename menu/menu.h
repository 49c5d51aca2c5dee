// SPDX-License-Identifier: GPL-3.0-or-later
// The menu record: every screen outside the running cave is one of these, read from
// a small text file under data/menu/ and kept in a chain of open menus.
#pragma once
#include <array>
#include <cstdint>

namespace MenuId {
constexpr int Main = 1;
constexpr int Quit = 2;
constexpr int GameOver = 3;
constexpr int PlayerChoice = 4;
constexpr int SelectScenario = 5;
constexpr int NewGame = 6;
constexpr int InGame = 7;
constexpr int EndOfLevel = 8;
constexpr int EndOfGame = 9;
constexpr int TopTen = 10;
constexpr int LevelCode = 11;
constexpr int Help = 12;
constexpr int NewTopScore = 13;
constexpr int About = 14;
constexpr int SelectLevel = 15;
constexpr int Options = 16;
constexpr int Controls = 17;
constexpr int GameHelp = 18;
}  // namespace MenuId

// Results of Menu::update and Menu::act; a value of 1 or more opens that menu id.
namespace MenuResult {
constexpr int CloseAll = -1;  // close the whole chain and return to play
constexpr int Stay = 0;
constexpr int Back = -3;      // close this menu and bring back what it was opened over
}  // namespace MenuResult

constexpr int MenuItemCount = 10;
constexpr int MenuBackgroundCount = 15;
constexpr int MenuTextSize = 80;
constexpr int MenuLineSize = 80;  // menu files are read through 80-byte line buffers
constexpr int FirstSelectableItem = 1;  // item 0 is drawn but never selectable
constexpr int LastItem = MenuItemCount - 1;

constexpr int NoGraphic = -1;
constexpr int TextGraphic = 0;     // both 0 and 200 mean "draw the text"
constexpr int TextGraphicAlt = 200;
constexpr int NotSelectable = -1;
constexpr int Selectable = 1;
constexpr int PointerIgnoredType = 1;  // MENUTYPE 1: the pointer never selects items

struct MenuItem {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;   // 0: the hit box is the size of the item's animation
    int32_t height = 0;
    int32_t graphic = NoGraphic;
    int32_t active = -1;  // stored only
    int32_t isButton = NotSelectable;
    char text[MenuTextSize] = {};
    int32_t font = 1;

    bool isTextItem() const { return graphic == TextGraphic || graphic == TextGraphicAlt; }
};

struct MenuBackground {
    int32_t x = 0;
    int32_t y = 0;
    int32_t extra1 = 0;  // stored only
    int32_t extra2 = 0;  // stored only
    int32_t animation = 0;
};

struct Menu {
    int32_t id = MenuId::Main;
    int32_t type = 0;
    int32_t x = 0;  // a file without POSITION puts its items relative to the screen corner
    int32_t y = 0;
    std::array<MenuItem, MenuItemCount> items{};
    int32_t selected = FirstSelectableItem;
    std::array<MenuBackground, MenuBackgroundCount> backgrounds{};
    int32_t backgroundCount = 0;
    Menu* next = nullptr;  // the rest of the open-menu chain, owned by this menu

    // Reads a menu file; a missing file gives an empty menu and one line on standard output.
    void load(const char* path);
    // Frees every menu behind this one; the caller frees this one.
    void releaseChain();

    bool isSelectable(int index) const;
    int firstSelectable() const;
    int lastSelectable() const;
    int nextSelectable() const;
    int prevSelectable() const;

    int update();  // one frame of input for the head menu (menu_control.cpp)
    int act();     // Escape or the confirmation of the selected item (menu_actions.cpp)
};

// The file a menu id is read from; the game-over file for every id without a file of its own.
const char* menuFileFor(int id);
