// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the menu-file reader, then drives and draws the menu read:
// no item, background or animation outside its table may be touched, whatever the file says.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "menu/menu.h"
#include "menu/menu_screens.h"
#include "play/game_state.h"
#include "tests/support/dummy_screen.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    openDummyScreen();
    const char* path = writeScratchInput(data, size);
    if (!path) return 0;

    Menu* menu = new Menu();
    menu->load(path);
    game.menu = menu;
    // The pointer sweeps the screen so every hit box is tested, then the menu is drawn.
    for (int i = 0; i < 16; ++i) {
        game.mouseX = (i * 53) % 800;
        game.mouseY = (i * 37) % 600;
        game.now += 200;
        menu->isSelectable(menu->nextSelectable());
        menu->selected = menu->prevSelectable();
        drawMenus();
    }
    menu->releaseChain();
    delete menu;
    game.menu = nullptr;
    return 0;
}
