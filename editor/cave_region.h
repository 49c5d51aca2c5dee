// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of grid cells lifted out of a cave: copied, cut, pasted (into any cave),
// flipped and turned. Teleport targets stay with the cave, not the region.
#pragma once
#include <array>
#include <cstdint>

#include "editor/editor_cave.h"

struct CaveRegion {
    int16_t cols = 0;
    int16_t rows = 0;
    std::array<uint8_t, CellCount> cells{};  // row by row, cols wide

    bool empty() const { return cols == 0 || rows == 0; }
    uint8_t at(int col, int row) const { return cells[row * cols + col]; }
};

// The cells of the rectangle spanned by two corners (in any order), clipped to the grid.
CaveRegion copyRegion(const EditorCave& cave, int col0, int row0, int col1, int row1);
// Empties the rectangle spanned by two corners.
void clearRegion(EditorCave& cave, int col0, int row0, int col1, int row1);
// Paints the region with its top left corner at (col, row); what falls outside the grid is left out.
void pasteRegion(EditorCave& cave, const CaveRegion& region, int col, int row);
CaveRegion mirroredLeftRight(const CaveRegion& region);
CaveRegion mirroredUpDown(const CaveRegion& region);
// A quarter turn clockwise: cols and rows change places.
CaveRegion turnedClockwise(const CaveRegion& region);
