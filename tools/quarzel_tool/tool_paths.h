// SPDX-License-Identifier: GPL-3.0-or-later
// Where the level commands run: in a game folder, which need not be the folder the tool was
// started from.
#pragma once

// A current folder that holds a game is the game folder (a designer's copy, a build);
// otherwise the tool goes to the game's own folder as the game finds it, with the player's
// files where the game keeps them. Arguments that name files from the starting folder
// (existing ones, and the outputs after --save and --route or ending in .bmp) are made
// absolute first; the others are game-folder paths, read as the game reads them. False,
// after one line on standard output, when the game folder cannot be entered.
bool enterToolGameFolder(int argc, char** argv);
