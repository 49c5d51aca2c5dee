// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the route search on shipped levels against its floor, the world step alone on
// the same level in the same run: expansions and world steps a second, and the share of
// the search's time spent copying caves (onto and off the bench, packing) and hashing them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/game_cell_table.h"
#include "sim/cave.h"
#include "sim/solution_file.h"
#include "solve/search_cave.h"
#include "solve/solver.h"

namespace {
constexpr int64_t ExpansionsPerRun = 5000;
constexpr int FloorSteps = 20000;

std::string levelPath(const char* name) { return std::string("data/level/") + name + ".dat"; }

struct Loaded {
    std::unique_ptr<CaveBench> bench = std::make_unique<CaveBench>();
    std::unique_ptr<SearchCave> start = std::make_unique<SearchCave>();
    bool ok = false;
};

Loaded loadLevel(benchmark::State& state, const char* level) {
    loadGameCellTable();
    Loaded l;
    l.ok = l.bench->load(levelPath(level).c_str(), *l.start);
    if (!l.ok) state.SkipWithError("level not found");
    return l;
}

void BM_SolveExpansions(benchmark::State& state, const char* level) {
    Loaded l = loadLevel(state, level);
    if (!l.ok) return;
    SolveLimits limits;
    limits.expansions = ExpansionsPerRun;
    limits.seconds = 1e6;
    limits.profile = true;
    SolveResult total;
    for (auto _ : state) {
        SolveResult r = solveCave(*l.bench, *l.start, limits);
        total.expansions += r.expansions;
        total.worldSteps += r.worldSteps;
        total.seconds += r.seconds;
        total.copySeconds += r.copySeconds;
        total.hashSeconds += r.hashSeconds;
    }
    state.counters["expansions_per_s"] = benchmark::Counter(static_cast<double>(total.expansions), benchmark::Counter::kIsRate);
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(total.worldSteps), benchmark::Counter::kIsRate);
    state.counters["copy_share"] = total.copySeconds / total.seconds;
    state.counters["hash_share"] = total.hashSeconds / total.seconds;
}

// The floor: the same level's world step alone on a copy of the cave, the player walking
// to and fro.
void BM_WorldStepFloor(benchmark::State& state, const char* level) {
    Loaded l = loadLevel(state, level);
    if (!l.ok) return;
    auto cave = std::make_unique<Cave>();
    int64_t steps = 0;
    for (auto _ : state) {
        *cave = *l.start;
        for (int i = 0; i < FloorSteps; ++i) stepCave(*cave, (i / 40) % 2 == 0 ? HeldKey::Right : HeldKey::Down);
        steps += FloorSteps;
    }
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

// What the search pays to copy a cave onto the bench and to hash it, beside one step.
void BM_CaveCopyAndHash(benchmark::State& state, const char* level) {
    Loaded l = loadLevel(state, level);
    if (!l.ok) return;
    uint64_t h = 0;
    for (auto _ : state) {
        l.bench->enter(*l.start);
        h ^= l.bench->hash();
    }
    benchmark::DoNotOptimize(h);
    state.counters["bytes"] = static_cast<double>(sizeof(Cave));
}

BENCHMARK_CAPTURE(BM_SolveExpansions, pack2_13, "pack2_13")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorldStepFloor, pack2_13, "pack2_13")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CaveCopyAndHash, pack2_13, "pack2_13");
BENCHMARK_CAPTURE(BM_SolveExpansions, hard21, "hard21")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WorldStepFloor, hard21, "hard21")->Unit(benchmark::kMillisecond);
}  // namespace
