// SPDX-License-Identifier: GPL-3.0-or-later
// Level files: the text format every cave is written in, read into the current
// level, and the saved game written back in the same format.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr const char* MainLevelFile = "data/level/main.dat";
constexpr const char* SaveFile = "data/save.dat";

// A level whose file could not be read, or that names no crystal count, asks for more
// crystals than a cave can hold, so it can never count as solved.
constexpr int32_t UnreachableCrystals = 1000000;

// What one byte of the grid lines puts into its cell.
enum class GridRole : uint8_t { Empty, Object, PlayerStart, Monster };
struct GridEntry {
    GridRole role = GridRole::Empty;
    int32_t value = 0;  // the object kind, or the monster type
};
GridEntry gridEntryFor(uint8_t byte);

// The tile kind shown for `kind` in picture set `graphicSet` (0 = unchanged).
int remapKindForGraphicSet(int kind, int graphicSet);

// RANDOM_GRAPHIC draws the picture set anew: the level is loaded for the first time.
constexpr int32_t NoKeptGraphicSet = -1;

struct Level;
// The reader itself, into `level` with the player, monsters and counters of the cave in
// force (level/cave_context.h): nothing else is touched, no tune started, no effect cleared.
// 0 when read, 1 when the file cannot be opened.
int readLevelFile(Level& level, const char* path);
int readLevelText(Level& level, const char* text, std::size_t size, int32_t keptGraphicSet = NoKeptGraphicSet);
