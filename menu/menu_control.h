// SPDX-License-Identifier: GPL-3.0-or-later
// The chain of open menus: opening, driving the head menu once per frame, and closing
// or replacing the chain as its result says. Menu time never reaches the cave.
#pragma once
#include <array>
#include <cstdint>

#include "play/game_state.h"

constexpr int32_t NavigationWait = 160;  // ms between two selection steps of a held key
constexpr int LevelPageStep = 6;         // Page Up and Page Down in the level selection

// State kept between frames while menus are open.
struct MenuControl {
    uint32_t savedTick = 0;        // game clock when the most recent menu opened
    int32_t deadline = 0;          // keys may move the selection once now is past it
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;
    bool pointerPlaced = false;    // the first position reported only places the pointer
    uint32_t pressesAtOpen = 0;    // key presses counted when the head menu opened
    // Up, Left, Down, Right: down in the previous update, and their presses seen by it.
    std::array<bool, 4> arrowHeld{};
    std::array<uint32_t, 4> arrowPresses{};
    // Keys down when the head menu opened, and their press counts then: such a key is
    // ignored until it is let go or pressed anew, so a walk key held when the player died
    // does not run through the game-over menu.
    std::array<uint8_t, KeyTableSize> heldAtOpen{};
    std::array<uint32_t, KeyTableSize> pressesAtOpenOf{};
};

constexpr uint32_t AnyKeyGrace = 400;  // ms in which a key still held from play does not go on

// The screens that say "press a key" go on at any key, not just Return.
bool continuesOnAnyKey(int menuId);

extern MenuControl menuControl;

// Appends a new menu read from the file of `id` to the open-menu chain.
void openMenu(int id);
// Once per frame: drives the head menu and closes or replaces the chain on its result.
void runMenus();
// What a menu's action answered, done to the chain: close it, go back, or open another.
void applyMenuResult(int result);
// Frees every open menu (at shut-down, and whenever the chain is closed or replaced).
void closeAllMenus();
// A key the head menu may act on: down, and not held since before the menu opened.
bool menuKeyDown(int key);
// The menu currently taking input, or 0 when no menu is open.
int headMenuId();
// Opens the key help page over what is on screen: the open menus, or the running cave,
// wait behind it and come back as they were when it closes (MenuResult::Back).
void openHelpOver();
