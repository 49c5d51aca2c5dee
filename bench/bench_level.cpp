// SPDX-License-Identifier: GPL-3.0-or-later
// Level files and the grid: reading a full cave, writing the saved game, and the
// whole-cave operations the world step may call in the middle of play.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "level/cave_object.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/monsters.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_state.h"

namespace {
// A cave with an object in nearly every cell, a full monster block and every keyword.
std::string fullCaveText() {
    const std::string rows[] = {"X*-1#O%TBE&P0Z2-*-*X", "X-------------------"};
    std::string text = "Benchmark cave\n";
    for (int r = 0; r < GridRows; ++r) text += rows[r % 2] + "\n";
    text += "TELEPORT 11 0 5 5\nDECO 1 1 40 0\nHELP Read me\nHELPICON 70\nMUSIC tune.mid\nGRAPHIC 1\n";
    text += "MONSTERS 31\n";
    for (int i = 0; i < MaxMonsters; ++i) {
        Monster m{40 * (i % 20), 40 * (i % 15), i % 20, i % 15, 0, 0, i % 4, 1, 0, 0};
        unsigned char bytes[MonsterRecordSize];
        encodeMonster(m, bytes);
        text.append(reinterpret_cast<const char*>(bytes), MonsterRecordSize);
    }
    return text + "\nCRYSTALS 20\n";
}

struct CurrentCave {
    CurrentCave() {
        game.givePlayer();
        game.openLevel();
    }
    ~CurrentCave() {
        releaseCurrentLevel();
        game.dropPlayer();
    }
};

void BM_LoadFullCave(benchmark::State& state) {
    const std::string text = fullCaveText();
    CurrentCave cave;
    for (auto _ : state) {
        releaseCurrentLevel();
        game.openLevel();
        loadLevelFromText(text.data(), text.size());
        benchmark::DoNotOptimize(game.level()->objectOfCell(0));
    }
}
BENCHMARK(BM_LoadFullCave);

void BM_SaveFullCave(benchmark::State& state) {
    const std::string text = fullCaveText();
    CurrentCave cave;
    loadLevelFromText(text.data(), text.size());
    const std::string path = "/tmp/quarzel_bench_save.dat";
    for (auto _ : state) game.level()->saveLevel(path.c_str());
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveFullCave);

void BM_FlipFullCave(benchmark::State& state) {
    const std::string text = fullCaveText();
    CurrentCave cave;
    loadLevelFromText(text.data(), text.size());
    for (auto _ : state) {
        flipLevel();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlipFullCave);

// A blast or a burst replaces many cells in one step; the detached objects wait until
// the step is over.
void BM_ReplaceAndReclaimNineCells(benchmark::State& state) {
    const std::string text = fullCaveText();
    CurrentCave cave;
    loadLevelFromText(text.data(), text.size());
    for (auto _ : state) {
        for (int r = 5; r < 8; ++r) {
            for (int c = 5; c < 8; ++c) replaceCell(c, r, Kind::CrystalZero);
        }
        reclaimDetachedObjects();
    }
}
BENCHMARK(BM_ReplaceAndReclaimNineCells);
}  // namespace
