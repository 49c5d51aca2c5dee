// SPDX-License-Identifier: GPL-3.0-or-later
// Playing a cave headless with the held keys of a solution, one step after another,
// until the verdict is in: the same step and the same verdict as the frame loop.
#pragma once
#include <cstdint>

struct Cave;
struct Solution;

enum class ReplayOutcome { Solved, Dead, OutOfTime, Unsolved };

struct ReplayResult {
    ReplayOutcome outcome = ReplayOutcome::Unsolved;
    int64_t steps = 0;  // the step after which the outcome held, or all steps played
    int64_t lostAtStep = -1;  // the first step after which the cave showed itself lost; -1 never
};

// The solution step by step until the level is solved, the player dead or the time out.
ReplayResult replayCave(Cave& cave, const Solution& solution);
// Whether the game would tell the player now that the cave can no longer be completed.
bool caveShowsItselfLost(Cave& cave);
// The game's judgement of how many crystals the player can still collect (sim/crystal_reach.h).
int caveCrystalsStillReachable(Cave& cave);
