// SPDX-License-Identifier: GPL-3.0-or-later
// The level list of the chosen scenario (level pack) as data: its levels in playing order
// with their solved marks. Reading and writing it, and the saved game, are menu/level_list.h.
#pragma once
#include <array>
#include <cstdint>

constexpr int LevelEntryCount = 200;
constexpr int LevelTitleSize = 80;
constexpr int LevelPathSize = 96;
constexpr int ListFileNameSize = 80;
constexpr const char* SavedGameFile = "data/save.dat";
// The list of the player's own pack; it lives on the disk beside the game, never packed.
constexpr const char* CustomLevelListFile = "data/levels_custom.txt";

struct LevelEntry {
    char title[LevelTitleSize] = {};  // first line of the level file, line feed included
    char file[LevelPathSize] = {};
    int32_t solved = 0;
    int32_t extra = 0;
    bool missing = false;  // the level file cannot be read: listed as missing, never started
};

struct LevelList {
    std::array<LevelEntry, LevelEntryCount> entries{};
    char fileName[ListFileNameSize] = {};
    int32_t cursor = 0;  // the level-selection cursor
    // The entry the rows are drawn around while the pointer moves the cursor (the rows stay
    // under the pointer); -1 when they follow the cursor, as they do for keys and the wheel.
    int32_t shownAround = -1;
    bool linesLeftOut = false;  // the file goes on past a full table; saving keeps those lines
    int32_t count = 0;          // entries read
};

extern LevelList levelList;

namespace Scenario {
constexpr int Easy = 1;
constexpr int Medium = 2;
constexpr int Hard = 3;
constexpr int Pack1 = 4;
constexpr int Pack2 = 5;
constexpr int Pack3 = 6;
constexpr int MyCaves = 7;  // the player's own caves, made in the editor
}  // namespace Scenario

// True when `index` names an entry of the loaded list.
bool isListedLevel(int index);
// True when `index` names an entry whose level file could be read.
bool isPlayableLevel(int index);
