// SPDX-License-Identifier: GPL-3.0-or-later
// What the menus cost: reading a menu file (every menu change), reading a full list of
// 200 levels (every scenario choice), and drawing the level selection over nothing, one frame.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/animation.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_control.h"
#include "menu/menu_screens.h"
#include "play/game_state.h"

namespace {
constexpr int FullList = 200;

// The benchmarks read the game folder's own menus, fonts and pictures. The readers report
// every file on standard output: run as bench_menu | grep '^BM_'.
bool enterGameFolder() {
    static bool ready = [] {
        if (chdir(QZ_GAME_DIR) != 0) return false;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (initVideo("Quarzel") != 0) return false;
        loadCellTable(CellTableFile);
        return true;
    }();
    return ready;
}

std::string writeFullList() {
    std::string path = "/tmp/qz_bench_levels.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    for (int i = 0; i < FullList; ++i) std::fprintf(f, "%d data/level/main.dat 0\n", i % 2 ? 12345 : 0);
    std::fprintf(f, "END\n");
    std::fclose(f);
    return path;
}

void BM_ReadMenuFile(benchmark::State& state) {
    if (!enterGameFolder()) return state.SkipWithError("no game folder");
    for (auto _ : state) {
        Menu menu;
        menu.load("data/menu/option.mnu");
        benchmark::DoNotOptimize(menu.selected);
    }
}
BENCHMARK(BM_ReadMenuFile);

void BM_ReadFullLevelList(benchmark::State& state) {
    if (!enterGameFolder()) return state.SkipWithError("no game folder");
    std::string path = writeFullList();
    for (auto _ : state) {
        loadLevelList(path.c_str());
        benchmark::DoNotOptimize(levelList.count);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadFullLevelList);

void BM_DrawLevelSelection(benchmark::State& state) {
    if (!enterGameFolder()) return state.SkipWithError("no game folder");
    std::string path = writeFullList();
    loadLevelList(path.c_str());
    openMenu(MenuId::SelectLevel);
    levelList.cursor = FullList / 2;
    for (auto _ : state) {
        game.now += 16;
        clearScreen();
        drawMenus();
    }
    closeAllMenus();
    std::remove(path.c_str());
}
BENCHMARK(BM_DrawLevelSelection);
}  // namespace
