// The level record's grid: the queries the simulation asks of it, the upside-down
// turn of the whole cave, and tearing a level down again.
#include "level/level.h"

#include <cstdio>
#include <utility>

#include "app/game_state.h"
#include "app/test_events.h"
#include "level/effects.h"
#include "music/music_player.h"
#include "sim/cave_object.h"
#include "sim/monsters.h"

Cell* Level::cellAt(int col, int row) {
    return insideGrid(col, row) ? &cells[cellIndex(col, row)] : nullptr;
}

const Cell* Level::cellAt(int col, int row) const {
    return insideGrid(col, row) ? &cells[cellIndex(col, row)] : nullptr;
}

namespace {
Cell* currentCell(int col, int row) { return game.level ? game.level->cellAt(col, row) : nullptr; }
}  // namespace

int isCellFree(int col, int row) {
    const Cell* cell = currentCell(col, row);
    return cell && !cell->object && cell->used == 0 ? 1 : 0;
}

int holdsNoMover(int col, int row) {
    const Cell* cell = currentCell(col, row);
    if (!cell) return 0;
    if (!cell->object) return 1;
    int category = cell->object->category;
    return category == Category::Fixed || category == Category::Earth ? 1 : 0;
}

int categoryAt(int col, int row) {
    const Cell* cell = currentCell(col, row);
    return cell && cell->object ? cell->object->category : Category::None;
}

int kindAt(int col, int row) {
    const Cell* cell = currentCell(col, row);
    return cell && cell->object ? cell->object->kind : 0;
}

void clearCell(int col, int row) {
    Cell* cell = currentCell(col, row);
    if (!cell || !cell->object) return;  // a bare reservation belongs to a move under way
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
        CaveObject* object = cell.object;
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
    if (!game.level) return;
    mirrorRows(*game.level);
    snapObjectsToCells(*game.level);
}

void Level::freeLevel() {
    reclaimDetachedObjects();  // first: it spares objects a cell still holds
    for (Cell& cell : cells) {
        delete cell.object;
        cell = Cell{};
    }
    delete game.monsters;
    game.monsters = nullptr;
    if (game.musicOn && hasMusic == 1) stopMusic();  // with music off, the player is not ours to touch
    destroyEffectList();
}

void releaseCurrentLevel() {
    if (!game.level) return;
    game.level->freeLevel();
    delete game.level;
    game.level = nullptr;
}

namespace {
std::array<char, LoadedPathSize> loadedPath{};
}  // namespace

int replaceCurrentLevel(const char* path) {
    std::snprintf(loadedPath.data(), loadedPath.size(), "%s", path ? path : "");
    releaseCurrentLevel();
    game.level = new Level;
    int result = game.level->loadLevel(path);
    testEvent("level %s %d", path, result);
    return result;
}

const char* loadedLevelPath() { return loadedPath.data(); }
