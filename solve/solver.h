// SPDX-License-Identifier: GPL-3.0-or-later
// The search for a route through a cave: best-first over the player's moves (one cell up,
// down, left or right, or a short wait), each played step by step with the world step.
// Caves that play on alike are expanded once; the search stops at its budget.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "solve/mechanism.h"
#include "solve/search_cave.h"

constexpr int64_t DefaultSolveExpansions = 2000000;
constexpr double DefaultSolveSeconds = 60.0;
constexpr int DefaultWaitSteps = 10;  // half the time a cell's move takes

struct SolveLimits {
    int64_t expansions = DefaultSolveExpansions;
    double seconds = DefaultSolveSeconds;
    MechanismSet forbid = Mechanism::None;  // a step that sets off one of these is never taken
    int waitSteps = DefaultWaitSteps;
    bool pruneLost = true;  // drop caves that can no longer be completed
    bool profile = false;   // time the copying and hashing of caves (for the benchmark)
    int64_t memoryBytes = 256ll << 20;  // caves waiting to be expanded; the worst are dropped beyond it
    // Set from another thread, it stops the search within a few expansions (as "stopped").
    const std::atomic<bool>* stopFlag = nullptr;
};

struct SolveProgress {
    int64_t expansions = 0;
    int bestCrystals = 0;
    int needed = 0;
    double seconds = 0;
};
// Called now and then from the search; answering false stops it.
using SolveProgressFn = bool (*)(const SolveProgress& progress, void* user);

struct SolveResult {
    bool solved = false;
    bool stopped = false;            // the progress callback asked to stop
    bool exhausted = false;          // every cave reachable was tried
    std::vector<uint8_t> keys;       // held keys of every step of the route, when solved
    int64_t expansions = 0;          // caves expanded
    int64_t duplicates = 0;          // caves reached again and not expanded a second time
    int64_t generated = 0;           // caves reached for the first time
    int64_t worldSteps = 0;          // world steps played
    int bestCrystals = 0;            // the most crystals any cave reached held
    int needed = 0;
    double seconds = 0;
    double copySeconds = 0;  // with profile: caves onto and off the bench, packed and unpacked
    double hashSeconds = 0;  // with profile: hashing caves
};

// Searches from `start` (a cave of `bench`) until a route completes the cave, the limits
// run out or the callback says stop: best-first searches in two orders by turns, a short
// turn each, then a long one each.
SolveResult solveCave(CaveBench& bench, const SearchCave& start, const SolveLimits& limits,
                      SolveProgressFn progress = nullptr, void* user = nullptr);

// Plays `keys` from `start` and answers the mechanisms they set off and how it ends.
struct RouteCheck {
    CaveResult result = CaveResult::Running;
    int64_t steps = 0;  // the step after which the result held, or all steps played
    MechanismSet used = Mechanism::None;
};
RouteCheck checkRoute(CaveBench& bench, const SearchCave& start, const std::vector<uint8_t>& keys);
