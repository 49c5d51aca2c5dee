// SPDX-License-Identifier: GPL-3.0-or-later
// Regions of cells: lifted out, put back elsewhere, mirrored and turned.
#include "editor/cave_region.h"

#include <algorithm>

namespace {
// Cuts rectangles of cells out of a cave, blanks them, writes them back, and flips or turns the
// pieces. The copy and the transforms first size a new region, then fill it row by row with that
// region's own width as the stride, so the source stays as it was. Clearing and pasting change the
// cave itself, one cell at a time through its paint call.
int clampTo(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

CaveRegion sized(int cols, int rows) {
    CaveRegion out;
    out.cols = static_cast<int16_t>(cols);
    out.rows = static_cast<int16_t>(rows);
    return out;
}
}  // namespace

CaveRegion copyRegion(const EditorCave& cave, int col0, int row0, int col1, int row1) {
    // Both corners are clamped before the size is taken, so the copy is at least one cell: columns
    // -5 to -2 both become 0 and give a width of 1.
    int left = clampTo(std::min(col0, col1), 0, GridColumns - 1), right = clampTo(std::max(col0, col1), 0, GridColumns - 1);
    int top = clampTo(std::min(row0, row1), 0, GridRows - 1), bottom = clampTo(std::max(row0, row1), 0, GridRows - 1);
    CaveRegion out = sized(right - left + 1, bottom - top + 1);
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.cols; ++c) out.cells[r * out.cols + c] = cave.at(left + c, top + r);
    return out;
}

void clearRegion(EditorCave& cave, int col0, int row0, int col1, int row1) {
    for (int r = std::min(row0, row1); r <= std::max(row0, row1); ++r)
        for (int c = std::min(col0, col1); c <= std::max(col0, col1); ++c) cave.paint(c, r, EmptyCellChar);
}

void pasteRegion(EditorCave& cave, const CaveRegion& region, int col, int row) {
    for (int r = 0; r < region.rows; ++r)
        for (int c = 0; c < region.cols; ++c) cave.paint(col + c, row + r, region.at(c, r));  // outside: nothing
}

CaveRegion mirroredLeftRight(const CaveRegion& region) {
    CaveRegion out = sized(region.cols, region.rows);
    for (int r = 0; r < region.rows; ++r)
        for (int c = 0; c < region.cols; ++c) out.cells[r * out.cols + c] = region.at(region.cols - 1 - c, r);
    return out;
}

CaveRegion mirroredUpDown(const CaveRegion& region) {
    CaveRegion out = sized(region.cols, region.rows);
    for (int r = 0; r < region.rows; ++r)
        for (int c = 0; c < region.cols; ++c) out.cells[r * out.cols + c] = region.at(c, region.rows - 1 - r);
    return out;
}

CaveRegion turnedClockwise(const CaveRegion& region) {
    CaveRegion out = sized(region.rows, region.cols);
    // The new row r reads the old column r from the bottom up. With 3 columns and 2 rows, the old
    // top left (0, 0) lands at (1, 0), the new top right.
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.cols; ++c) out.cells[r * out.cols + c] = region.at(r, region.rows - 1 - c);
    return out;
}
