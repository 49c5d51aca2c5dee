// SPDX-License-Identifier: GPL-3.0-or-later
// The one checker of caves, used by the editor and by `quarzel-tool lint`: whatever makes a
// level file broken, found in its text as the game reads it. Each finding names its line of
// the file and, where it is about one, its cell, so the editor marks it on the cave.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "editor/editor_cave.h"

constexpr int MaxFindings = 128;  // every cell of the border and more
constexpr int FindingTextSize = 80;
constexpr int NoCell = -1;

struct Finding {
    int32_t line = 0;      // line of the file, from 1
    int16_t col = NoCell;  // NoCell: about the whole cave
    int16_t row = NoCell;
    std::array<char, FindingTextSize> text{};
};

struct CaveFindings {
    std::array<Finding, MaxFindings> items{};
    int32_t count = 0;
    int32_t beyond = 0;             // findings past the table, counted only
    int32_t crystalsAvailable = 0;  // what the cave can give at most

    bool add(int line, int col, int row, const char* format, ...) __attribute__((format(printf, 5, 6)));
    bool any() const { return count > 0; }
};

// Every check of the level file `text`, read through the game's own line and byte reads.
// MUSIC names are looked for on the disk, from the working folder, as the game plays them.
CaveFindings checkCaveText(const char* text, size_t size);
// The editor's cave, checked as the file it writes.
CaveFindings checkCave(const EditorCave& cave);
// The most crystals a cave can give: crystals, eggs, and what its monsters leave.
int crystalsCaveCanGive(const EditorCave& cave);
