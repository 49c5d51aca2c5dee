// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the open menus: backgrounds and items, and the fixed content of the level
// selection, main menu, credits, end of level and game, options and game help.
#pragma once
#include <array>

// Six rows of the level list, from cursor - 2 (lowest on screen) to cursor + 3.
constexpr std::array<int, 6> LevelRowY = {440, 396, 352, 308, 264, 220};
constexpr int LevelRowsBelowCursor = 2;

// The entry the level list shows in `row`, and the row under a screen point (-1 for none).
int levelShownAtRow(int row);
int levelRowAt(int x, int y);

// Draws every open menu, head first, each completely before the next.
void drawMenus();
// The help lines of the current level, centred on the screen.
void drawLevelHelp();
// The sideways swing of the selection marks at the current game clock, -4 to 4 pixels.
int menuWobble();
