// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the world step: the game's cave stepped in place through stepCave
// on a busy cave (150 falling and rolling objects, 31 monsters, a walking player) against
// an idle cave of 300 resting objects; and the frame loop's lost-cave check on top of the
// busy cave, where the cave changes every step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/game_cell_table.h"
#include "gfx/animation.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/monsters.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "sim/cave.h"
#include "sim/crystal_supply.h"
#include "sim/replay.h"
#include "sim/solution_file.h"

namespace {
constexpr int StepsPerRun = 10000;
constexpr int StepsPerEpisode = 200;  // a busy cave settles after that; it is then loaded afresh

// Eight rows of boulders, rolling boulders and crystals over an open hall with monsters of
// every type, the player walking along its middle, a floor at the bottom.
std::string busyCave(bool withSpikers = true) {
    const char* rows[GridRows] = {
        "**0N**0 **0N**0 *0 N", "0N**0*N*0 N**0*N*0N*", "*0N* 0N**0N* 0N**0N*", "N**0N**0N**0N**0N**0",
        "**0N* 0N**0N**0N* 0N", "0N**0N**0N**0N**0N**", "*N0**N0* *N0**N0**N0", "N*0 N*0N*0N*0N*0N*0N",
        "                    ", "m n o p m n o p m n ", "                    ", "o p m n o S m n o p ",
        " m n o p m n o p m n", "o p                 ", "XXXXXXXXXXXXXXXXXXXX",
    };
    std::string text = "Busy cave\n";
    for (const char* row : rows) {
        std::string line(row);
        // A living spiker turns the sealed-off judgement off; jellies keep it on.
        if (!withSpikers)
            for (char& c : line) c = c == 'p' ? 'o' : c;
        text += line + "\n";
    }
    return text + "CRYSTALS 1000\n";
}

std::string idleCave() {
    std::string text = "Idle cave\n";
    const std::string row = "*0X*0X*0X*0X*0X*0X*0";
    for (int r = 0; r < GridRows; ++r) text += row + "\n";
    return text + "CRYSTALS 1000\n";
}


int objectCount() {
    int n = 0;
    for (const Cell& cell : game.level()->cells) n += cell.holdsObject();
    return n;
}

void loadCave(const std::string& text) {
    loadGameCellTable();
    releaseCurrentLevel();
    game.givePlayer();
    game.openLevel();
    game.cave->crystalsCollected = 0;
    loadLevelFromText(text.data(), text.size());
    beginReplay();
}

void releaseCave() {
    releaseCurrentLevel();
    game.dropPlayer();
    game.keys.fill(0);
}

// The player walks right and left, turning every two cells.
uint8_t walkingKeys(int step) { return (step / 40) % 2 == 0 ? HeldKey::Right : HeldKey::Left; }

void BM_BusyCave(benchmark::State& state) {
    const std::string text = busyCave();
    int64_t steps = 0;
    for (auto _ : state) {
        for (int done = 0; done < StepsPerRun; done += StepsPerEpisode) {
            state.PauseTiming();
            loadCave(text);
            state.ResumeTiming();
            for (int i = 0; i < StepsPerEpisode; ++i) replayStep(walkingKeys(i));
        }
        steps += StepsPerRun;
    }
    loadCave(text);
    state.counters["objects"] = objectCount();
    state.counters["monsters"] = game.monsters() ? game.monsters()->count : 0;
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    releaseCave();
}
BENCHMARK(BM_BusyCave)->Unit(benchmark::kMillisecond);

// The busy cave without spikers, stepped alone (the floor) or with the lost-cave check after
// every step, as the frame loop runs it once per frame.
void busyCaveWithCheck(benchmark::State& state, bool check) {
    const std::string text = busyCave(false);
    int64_t steps = 0;
    int lost = 0;
    for (auto _ : state) {
        for (int done = 0; done < StepsPerRun; done += StepsPerEpisode) {
            state.PauseTiming();
            loadCave(text);
            game.level()->crystalsNeeded = 1;  // few enough that the crystal count alone never decides
            state.ResumeTiming();
            for (int i = 0; i < StepsPerEpisode; ++i) {
                replayStep(walkingKeys(i));
                game.cave->crystalsCollected = 0;
                if (check) lost += levelBeyondCompletion();
            }
        }
        steps += StepsPerRun;
    }
    benchmark::DoNotOptimize(lost);
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    releaseCave();
}
void BM_BusyCaveStepsOnly(benchmark::State& state) { busyCaveWithCheck(state, false); }
void BM_BusyCaveWithLostCheck(benchmark::State& state) { busyCaveWithCheck(state, true); }
BENCHMARK(BM_BusyCaveStepsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyCaveWithLostCheck)->Unit(benchmark::kMillisecond);

void BM_IdleCave(benchmark::State& state) {
    loadCave(idleCave());
    int64_t steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < StepsPerRun; ++i) replayStep(HeldKey::None);
        steps += StepsPerRun;
    }
    state.counters["objects"] = objectCount();
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    releaseCave();
}
BENCHMARK(BM_IdleCave)->Unit(benchmark::kMillisecond);
}  // namespace
