// What makes an edited cave broken, each finding with the cell it is about, so the
// editor can list them and mark the cell while the cave is drawn.
#pragma once
#include <array>
#include <cstdint>

#include "editor/editor_cave.h"

constexpr int MaxFindings = 24;
constexpr int FindingTextSize = 48;
constexpr int NoCell = -1;

struct Finding {
    int16_t col = NoCell;  // NoCell: about the whole cave
    int16_t row = NoCell;
    std::array<char, FindingTextSize> text{};
};

struct CaveFindings {
    std::array<Finding, MaxFindings> items{};
    int32_t count = 0;
    int32_t crystalsAvailable = 0;  // what the cave can give at most

    bool add(int col, int row, const char* format, int a = 0, int b = 0);
    bool any() const { return count > 0; }
};

// No start, two starts, border gaps, more crystals asked than the cave can give, a
// teleporter without a target (or a target on a wall): one finding each, in that order.
CaveFindings checkCave(const EditorCave& cave);
// The most crystals a cave can give: crystals, eggs, and what its monsters leave.
int crystalsCaveCanGive(const EditorCave& cave);
