// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own cave on screen.
#pragma once

// Draws the game's cave, if a level is loaded, with the game's level number on its status line.
void drawGameCave();
