// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cave_screen.h"

#include "app/game_state.h"
#include "gfx/level_draw.h"

// Draws the game's cave, or nothing while no level exists.
void drawGameCave() {
    if (game.level()) drawLevel(*game.cave, game.levelIndex + 1);
}
