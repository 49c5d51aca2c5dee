// SPDX-License-Identifier: GPL-3.0-or-later
// Solution files for replaying a level: lines of "COUNT KEYS", hold KEYS for COUNT
// steps; KEYS is "-" or letters of U, D, L, R; blank lines and "#" lines are skipped.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Held arrow keys of one step, as bits.
namespace HeldKey {
constexpr uint8_t None = 0;
constexpr uint8_t Up = 1;
constexpr uint8_t Down = 2;
constexpr uint8_t Left = 4;
constexpr uint8_t Right = 8;
}  // namespace HeldKey

constexpr int MaxSolutionLines = 8192;
constexpr int32_t MaxStepsPerLine = 1000000;  // well beyond any level; keeps the total in range

struct SolutionLine {
    int32_t count = 0;  // steps, at least 1
    uint8_t keys = HeldKey::None;
};

struct Solution {
    std::array<SolutionLine, MaxSolutionLines> lines{};
    int32_t lineCount = 0;

    int64_t totalSteps() const;
};

// Reads the text of a solution file. On a malformed line (or one too many) it answers
// false and gives that line's number, counted from 1 over every line of the text.
bool parseSolution(const char* text, std::size_t size, Solution& out, int& badLine);
