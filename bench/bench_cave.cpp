// SPDX-License-Identifier: GPL-3.0-or-later
// The cave as a value: a copy of the record beside one world step of a shipped level, and
// a rewind of two seconds at the end of a 30-minute play (90,000 steps) from the play's
// history, for several checkpoint spacings. The rewind's floor is a copy plus the steps
// from the checkpoint: its counters say how many.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/game_cell_table.h"
#include "record/play_history.h"
#include "record/recording.h"
#include "record/rewind.h"
#include "sim/cave.h"
#include "sim/solution_file.h"

namespace {
constexpr int64_t LongPlay = 90000;  // 30 minutes of 20 ms steps

// A shipped level with many objects and monsters; any readable level will do.
const char* benchLevel() {
    static const char* const Candidates[] = {"data/level/hard22.dat", "data/level/hard01.dat", "data/level/easy01.dat"};
    for (const char* path : Candidates)
        if (std::filesystem::exists(path)) return path;
    return Candidates[0];
}

std::unique_ptr<Cave> loadedCave() {
    loadGameCellTable();
    auto cave = std::make_unique<Cave>();
    loadCave(*cave, benchLevel());
    return cave;
}

// Keys that change every few steps in a fixed pseudo-random way: a player wandering about.
uint8_t wanderingKeys(int64_t step) {
    uint32_t run = static_cast<uint32_t>(step / 13) * 2654435761u;
    constexpr uint8_t Choices[] = {HeldKey::Right, HeldKey::Down, HeldKey::None, HeldKey::Left, HeldKey::Up};
    return Choices[(run >> 24) % sizeof Choices];
}

void BM_CaveCopy(benchmark::State& state) {
    auto source = loadedCave();
    for (int i = 0; i < 200; ++i) stepCave(*source, wanderingKeys(i));
    auto copy = std::make_unique<Cave>();
    for (auto _ : state) {
        *copy = *source;
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(sizeof(Cave));
}
BENCHMARK(BM_CaveCopy)->Unit(benchmark::kMicrosecond);

void BM_WorldStep(benchmark::State& state) {
    auto cave = loadedCave();
    auto start = std::make_unique<Cave>(*cave);
    int64_t step = 0;
    for (auto _ : state) {
        if (step == 3000) {  // a minute of play, then the level afresh
            state.PauseTiming();
            *cave = *start;
            step = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(stepCave(*cave, wanderingKeys(step++)));
    }
    state.SetLabel(benchLevel());
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

void BM_CaveHash(benchmark::State& state) {
    auto cave = loadedCave();
    for (auto _ : state) benchmark::DoNotOptimize(cave->hash());
}
BENCHMARK(BM_CaveHash)->Unit(benchmark::kMicrosecond);

struct LongPlayState {
    std::unique_ptr<Cave> cave;
    Recording recording;
    std::unique_ptr<PlayHistory> history;
};

// Plays `until` steps of wandering keys, keeping history as the game does.
void playOn(LongPlayState& play, int64_t until) {
    while (play.recording.steps < until) {
        uint8_t keys = wanderingKeys(play.recording.steps);
        stepCave(*play.cave, keys);
        play.recording.addStep(keys);
        play.history->afterStep(play.recording.steps, *play.cave);
    }
}

void BM_RewindAfterLongPlay(benchmark::State& state) {
    LongPlayState play;
    play.cave = loadedCave();
    play.history = std::make_unique<PlayHistory>(state.range(0));
    play.history->begin(*play.cave);
    play.recording.begin(benchLevel(), false);
    playOn(play, LongPlay);
    auto rewound = std::make_unique<Cave>();
    int64_t worst = 0;
    for (auto _ : state) {
        int64_t target = play.recording.steps - RewindSteps;
        play.history->rewindTo(target, play.recording, *rewound);
        state.PauseTiming();
        worst = std::max(worst, target % play.history->spacing());
        play.recording.truncate(target);
        *play.cave = *rewound;
        playOn(play, LongPlay);
        state.ResumeTiming();
    }
    state.counters["spacing"] = static_cast<double>(play.history->spacing());
    state.counters["checkpoints"] = static_cast<double>(play.history->checkpointCount());
    state.counters["checkpoint_MB"] = static_cast<double>(play.history->memoryBytes()) / (1024.0 * 1024.0);
    state.counters["recording_KB"] =
        static_cast<double>(play.recording.runs.capacity() * sizeof(SolutionLine)) / 1024.0;
    state.counters["steps_replayed"] = static_cast<double>(worst);
}
BENCHMARK(BM_RewindAfterLongPlay)->Arg(32)->Arg(PlayHistory::DefaultSpacing)->Arg(512)->Unit(benchmark::kMicrosecond);
}  // namespace
