// SPDX-License-Identifier: GPL-3.0-or-later
// The replay of a solution: stepCave with each step's held keys, then the one verdict.
#include "sim/replay.h"

#include "level/cave_context.h"
#include "sim/cave.h"
#include "sim/crystal_reach.h"
#include "sim/crystal_supply.h"
#include "sim/solution_file.h"

bool caveShowsItselfLost(Cave& cave) {
    UseCave use(contextOf(cave, nullptr));
    return levelBeyondCompletion();
}

int caveCrystalsStillReachable(Cave& cave) {
    UseCave use(contextOf(cave, nullptr));
    return crystalsStillReachable();
}

ReplayResult replayCave(Cave& cave, const Solution& solution) {
    ReplayResult result;
    for (int i = 0; i < solution.lineCount && i < MaxSolutionLines; ++i) {
        const SolutionLine& line = solution.lines[i];
        for (int32_t n = 0; n < line.count; ++n) {
            stepCave(cave, line.keys);
            ++result.steps;
            PlayOutcome outcome = playOutcome(cave);
            if (outcome != PlayOutcome::Running) {
                result.outcome = outcome == PlayOutcome::Solved ? ReplayOutcome::Solved
                                 : timeRanOut(cave)             ? ReplayOutcome::OutOfTime
                                                                : ReplayOutcome::Dead;
                return result;
            }
            // The game tells the player at once; a solution that goes on to win shows a false alarm.
            if (result.lostAtStep < 0 && caveShowsItselfLost(cave)) result.lostAtStep = result.steps;
        }
    }
    return result;
}
