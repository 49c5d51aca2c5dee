// Playing the current level headless, as the game plays it at one frame per 20 ms step:
// held keys, one world step, then the frame loop's completion check and death check.
#pragma once
#include <cstdint>

struct Solution;

enum class ReplayOutcome { Solved, Dead, Unsolved };

struct ReplayResult {
    ReplayOutcome outcome = ReplayOutcome::Unsolved;
    int64_t steps = 0;  // the step after which the outcome held, or all steps played
    int64_t lostAtStep = -1;  // the first step after which the cave showed itself lost; -1 never
};

// The first frame of a freshly loaded level: it starts the step clock and runs no step.
void beginReplay();
// The arrow keys of the held-key table as HeldKey bits: what the player reads in a step.
uint8_t heldKeyBits();
// One frame 20 ms after the last with `keys` (HeldKey bits) held: exactly one world step.
void replayStep(uint8_t keys);
// beginReplay, then the solution step by step until the level is solved or the player dead.
ReplayResult replaySolution(const Solution& solution);
