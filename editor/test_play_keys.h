// The keys of a test-play, step by step, kept as a solution file that quarzel-tool replay
// checks. A small stand-in: when recordings of play land in the game, they replace it.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "sim/solution_file.h"

struct TestPlayKeys {
    std::array<SolutionLine, MaxSolutionLines> lines{};
    int32_t lineCount = 0;
    bool overflowed = false;  // more changes of keys than a solution holds: no proof

    void clear() { *this = TestPlayKeys{}; }
    // The held arrow keys (HeldKey bits) of one more world step.
    void addStep(uint8_t keys);
    // The solution file's text: a comment line, then "COUNT KEYS" lines.
    std::string solutionText() const;
};

// The HeldKey bits of the arrow keys held in the game's key table now.
uint8_t heldArrowKeys();
