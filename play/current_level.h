// SPDX-License-Identifier: GPL-3.0-or-later
// The game's current level over its lifetime: loaded into the game's cave with fresh
// monsters and effect list, its tune started once it is read, and released again.
#pragma once
#include <cstddef>
#include <cstdint>

// Reads a level file into the game's level, which must exist (1 without it), with the
// game's player placed on its start and the game's counters set: 0 when read, 1 when the
// file cannot be opened. Only the game's cave is read this way, so no other level can
// take the game's player or monsters.
int loadGameLevel(const char* path);
// The same from memory, into game.level(), which must exist (1 without it). A level loaded
// again for the same play passes the picture set it drew the first time as
// `keptGraphicSet` (-1: RANDOM_GRAPHIC draws anew), so its random tiles keep their looks.
int loadLevelFromText(const char* text, std::size_t size, int32_t keptGraphicSet = -1);

// Replacing the current level: empties the game's level (if any), its monsters,
// effects and tune, and leaves the game with no level.
void releaseCurrentLevel();
// Frees the current level, then loads `path` into the game's cave as a fresh one.
int replaceCurrentLevel(const char* path);
// The file the current level was last loaded from by replaceCurrentLevel, so a recording
// can name where its play started.
constexpr int LoadedPathSize = 96;
const char* loadedLevelPath();
