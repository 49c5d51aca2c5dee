// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/cave_screen.h"

#include "gfx/level_draw.h"
#include "play/game_state.h"

// Draws nothing without a loaded level; index 0 shows as 1.
void drawGameCave() {
    if (game.level()) drawLevel(*game.cave, game.levelIndex + 1);
}
