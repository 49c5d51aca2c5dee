// SPDX-License-Identifier: GPL-3.0-or-later
// The player's figure: not an object of the grid, it walks from cell to cell.
#pragma once
#include <cstdint>

constexpr int PlayerStartCol = 1;
constexpr int PlayerStartRow = 1;

namespace Facing {
constexpr int None = 0;
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Up = 3;
constexpr int Down = 4;
}  // namespace Facing

struct Player {
    int32_t x = PlayerStartCol * 40;
    int32_t y = PlayerStartRow * 40;
    int32_t col = PlayerStartCol;  // during a move already the destination cell
    int32_t row = PlayerStartRow;
    int32_t dead = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t facing = Facing::None;  // direction of the last move attempt

    // Puts the player at rest on the start cell of a level file.
    void placeAt(int cellCol, int cellRow) {
        col = cellCol;
        row = cellRow;
        x = cellCol * 40;
        y = cellRow * 40;
    }
};
