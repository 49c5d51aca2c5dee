// The chain of open menus: opening, driving the head menu once per frame, and closing
// or replacing the chain as its result says. Menu time never reaches the cave.
#pragma once
#include <cstdint>

constexpr int32_t NavigationWait = 160;  // ms between two selection steps of a held key
constexpr int LevelPageStep = 6;         // Page Up and Page Down in the level selection

// State kept between frames while menus are open.
struct MenuControl {
    uint32_t savedTick = 0;        // game clock when the most recent menu opened
    int32_t deadline = 0;          // keys may move the selection once now is past it
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;
    uint32_t pressesAtOpen = 0;    // key presses counted when the head menu opened
    bool backHeld = false;         // Up or Left down in the previous update
    bool forwardHeld = false;      // Down or Right likewise
    uint32_t backPresses = 0;      // presses of Up and Left seen by the previous update
    uint32_t forwardPresses = 0;   // of Down and Right likewise
};

constexpr uint32_t AnyKeyGrace = 400;  // ms in which a key still held from play does not go on

// The screens that say "press a key" go on at any key, not just Return.
bool continuesOnAnyKey(int menuId);

extern MenuControl menuControl;

// Appends a new menu read from the file of `id` to the open-menu chain.
void openMenu(int id);
// Once per frame: drives the head menu and closes or replaces the chain on its result.
void runMenus();
// Frees every open menu (at shut-down, and whenever the chain is closed or replaced).
void closeAllMenus();
// The menu currently taking input, or 0 when no menu is open.
int headMenuId();
// Opens the key help page over what is on screen: the open menus, or the running cave,
// wait behind it and come back as they were when it closes (MenuResult::Back).
void openHelpOver();
