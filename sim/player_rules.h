// SPDX-License-Identifier: GPL-3.0-or-later
// The player's rules: walking, digging, collecting, pushing and bumping with the arrow
// keys, and being killed at its cell.
#pragma once

struct Player;

// One step of the player: moves under way, then the held arrow keys (down, up, left, right).
void updatePlayer(Player& player);

// The current player (game.player()) at a cell; with no player both answer no.
bool isPlayerAt(int col, int row);
// Kills the player standing on (col, row); true when it stood there.
bool hitPlayerAt(int col, int row);
