// SPDX-License-Identifier: GPL-3.0-or-later
// The level record's grid: the queries the simulation asks of it, the upside-down
// turn of the whole cave, and tearing a level down again.
#include "level/level.h"

#include <array>
#include <utility>

#include "level/cave_context.h"
#include "level/cave_object.h"

Cell* Level::cellAt(int col, int row) {
    return insideGrid(col, row) ? &cells[cellIndex(col, row)] : nullptr;
}

const Cell* Level::cellAt(int col, int row) const {
    return insideGrid(col, row) ? &cells[cellIndex(col, row)] : nullptr;
}

namespace {
Level* currentLevel() { return caveContext().level; }
Cell* currentCell(int col, int row) {
    Level* level = currentLevel();
    return level ? level->cellAt(col, row) : nullptr;
}
const CaveObject* currentObject(int col, int row) {
    const Cell* cell = currentCell(col, row);
    return cell ? currentLevel()->objectIn(*cell) : nullptr;
}
}  // namespace

int isCellFree(int col, int row) {
    const Cell* cell = currentCell(col, row);
    return cell && !cell->holdsObject() && cell->used == 0 ? 1 : 0;
}

int holdsNoMover(int col, int row) {
    const Cell* cell = currentCell(col, row);
    if (!cell) return 0;
    const CaveObject* object = currentObject(col, row);
    if (!object) return 1;
    int category = object->category;
    return category == Category::Fixed || category == Category::Earth ? 1 : 0;
}

int categoryAt(int col, int row) {
    const CaveObject* object = currentObject(col, row);
    return object ? object->category : Category::None;
}

int kindAt(int col, int row) {
    const CaveObject* object = currentObject(col, row);
    return object ? object->kind : 0;
}

void clearCell(int col, int row) {
    Cell* cell = currentCell(col, row);
    if (!cell || !cell->holdsObject()) return;  // a bare reservation belongs to a move under way
    *cell = Cell{};
}

namespace {
void mirrorRows(Level& level) {
    for (int row = 0; row < GridRows / 2; ++row) {
        for (int col = 0; col < GridColumns; ++col) {
            std::swap(level.cells[cellIndex(col, row)], level.cells[cellIndex(col, GridRows - 1 - row)]);
        }
    }
}

// Every object stops in the cell it belonged to; nothing is half-way any more, so
// no reservation survives.
void snapObjectsToCells(Level& level) {
    for (int i = 0; i < CellCount; ++i) {
        Cell& cell = level.cells[i];
        CaveObject* object = level.objectIn(cell);
        cell.used = object ? 1 : 0;
        if (!object) continue;
        object->col = i % GridColumns;
        object->row = i / GridColumns;
        object->x = object->col * CellSize;
        object->y = object->row * CellSize;
        object->dx = 0;
        object->dy = 0;
    }
}
}  // namespace

void flipLevel() {
    Level* level = currentLevel();
    if (!level) return;
    mirrorRows(*level);
    snapObjectsToCells(*level);
}

void Level::freeLevel() {
    objects.clear();
    cells = {};
}
