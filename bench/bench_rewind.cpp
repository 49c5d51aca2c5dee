// SPDX-License-Identifier: GPL-3.0-or-later
// Rewind at the end of the longest shipped solution through the game's own hook: 100 steps
// back take the play's last checkpoint before them and replay the steps after it. Beside it,
// what a rewind by replaying the whole play from its start would cost (the level loaded
// from memory and the same steps played).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/game_cell_table.h"
#include "gfx/animation.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/keys.h"
#include "record/play_history.h"
#include "record/recording.h"
#include "record/rewind.h"
#include "record/run_control.h"
#include "sim/replay.h"
#include "sim/solution_file.h"
#include "sim/world_step.h"

namespace {
namespace fs = std::filesystem;

struct LongestSolution {
    std::string level;  // relative to the game folder
    std::unique_ptr<Solution> solution = std::make_unique<Solution>();
    int64_t steps = 0;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

LongestSolution findLongestSolution() {
    LongestSolution longest;
    auto candidate = std::make_unique<Solution>();
    for (const auto& entry : fs::directory_iterator(fs::path(QZ_SOURCE_DIR) / "data/solutions")) {
        std::string text = readText(entry.path());
        int bad = 0;
        if (!parseSolution(text.data(), text.size(), *candidate, bad) || candidate->totalSteps() <= longest.steps)
            continue;
        longest.steps = candidate->totalSteps();
        longest.level = "data/level/" + entry.path().stem().string() + ".dat";
        std::swap(longest.solution, candidate);
    }
    return longest;
}

// The game folder and its cell table, which gives the reactions their times.
const LongestSolution& setUp() {
    static LongestSolution longest = [] {
        if (!loadGameCellTable()) return LongestSolution{};
        return findLongestSolution();
    }();
    return longest;
}

void holdKeys(uint8_t keys) {
    game.keys[Key::Up] = (keys & HeldKey::Up) ? 1 : 0;
    game.keys[Key::Down] = (keys & HeldKey::Down) ? 1 : 0;
    game.keys[Key::Left] = (keys & HeldKey::Left) ? 1 : 0;
    game.keys[Key::Right] = (keys & HeldKey::Right) ? 1 : 0;
}

// Plays through the recording hook, frame by frame, up to `steps` of the solution.
void playTo(const Solution& solution, int64_t steps) {
    for (int i = 0; i < solution.lineCount && currentRecording().steps < steps; ++i) {
        for (int32_t n = 0; n < solution.lines[i].count && currentRecording().steps < steps; ++n) {
            holdKeys(solution.lines[i].keys);
            game.now += StepLength;
            runPlaySteps();
            if (levelCompleted() || playerDied()) return;
        }
    }
}

void startPlay(const LongestSolution& longest) {
    game.givePlayer();
    game.now = 1000;
    replaceCurrentLevel(longest.level.c_str());
    runPlaySteps();
}

void BM_RewindAtTheEndOfTheLongestSolution(benchmark::State& state) {
    const LongestSolution& longest = setUp();
    const int64_t end = longest.steps - 1;  // the last step solves it
    startPlay(longest);
    playTo(*longest.solution, end);
    for (auto _ : state) {
        rewindPlay(RewindSteps);
        state.PauseTiming();
        playTo(*longest.solution, end);
        state.ResumeTiming();
    }
    state.counters["steps_before"] = static_cast<double>(end - RewindSteps);
    state.counters["steps_replayed"] = static_cast<double>((end - RewindSteps) % PlayHistory::DefaultSpacing);
    state.SetLabel(longest.level);
}
BENCHMARK(BM_RewindAtTheEndOfTheLongestSolution)->Unit(benchmark::kMillisecond);

// The floor: the same level loaded from memory and the same steps replayed, nothing else.
void BM_FloorReplayOfTheSameSteps(benchmark::State& state) {
    const LongestSolution& longest = setUp();
    const int64_t steps = longest.steps - 1 - RewindSteps;
    std::string text = readText(longest.level);
    for (auto _ : state) {
        releaseCurrentLevel();
        game.openLevel();
        game.givePlayer();
        loadLevelFromText(text.data(), text.size());
        game.now = 1000;
        beginReplay();
        int64_t played = 0;
        const Solution& s = *longest.solution;
        for (int i = 0; i < s.lineCount && played < steps; ++i)
            for (int32_t n = 0; n < s.lines[i].count && played < steps; ++n, ++played) replayStep(s.lines[i].keys);
    }
    state.counters["steps_replayed"] = static_cast<double>(steps);
}
BENCHMARK(BM_FloorReplayOfTheSameSteps)->Unit(benchmark::kMillisecond);
}  // namespace
