// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor, reached from the main menu's EDITOR item. It takes over the frame
// loop until the player leaves it, and answers what the main menu should do next.
#pragma once

// Runs MY CAVES and the editor; the menu result for the main menu (the main menu again,
// or CloseAll when a cave of MY CAVES was started in the game).
int runEditor();
