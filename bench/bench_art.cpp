// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own pictures: reading the whole cell table with every sheet at start-up,
// and one pass of each intro phase (the intro loop spins as fast as these allow).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/intro.h"
#include "gfx/animation.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "play/game_state.h"

namespace {

struct Screen {
    Screen() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        game.screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
        if (chdir(QZ_GAME_DIR) != 0) std::perror("game folder");
        loadFonts();
    }
};

// The table reports every cell it cuts; the report would drown the figures.
int loadQuietly() {
    std::fflush(stdout);
    int saved = dup(1);
    FILE* sink = std::fopen("/dev/null", "w");
    dup2(fileno(sink), 1);
    int result = loadCellTable(CellTableFile);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::fclose(sink);
    return result;
}

void ensureScreen() { static Screen screen; }

void BM_LoadGameCellTable(benchmark::State& state) {
    ensureScreen();
    for (auto _ : state) {
        freeCellBitmaps();
        benchmark::DoNotOptimize(loadQuietly());
    }
    state.counters["sheets"] = sheetCount;
}
BENCHMARK(BM_LoadGameCellTable)->Unit(benchmark::kMillisecond);

void BM_IntroLogoPass(benchmark::State& state) {
    ensureScreen();
    loadQuietly();
    SDL_Surface* logo = sheetBitmaps[animations[Anim::IntroLogo].bitmap].surface;
    for (auto _ : state) {
        clearScreen();
        SDL_SetAlpha(logo, SDL_SRCALPHA, static_cast<Uint8>(introLogoAlpha(1500)));
        drawAnimation(Anim::IntroLogo, 255, 230);
        drawText(330, 350, "PRESENTS");
    }
}
BENCHMARK(BM_IntroLogoPass)->Unit(benchmark::kMicrosecond);

void BM_IntroPicturePass(benchmark::State& state) {
    ensureScreen();
    loadQuietly();
    for (auto _ : state) {
        clearScreen();
        drawAnimation(Anim::IntroPicture, 0, 0);
    }
}
BENCHMARK(BM_IntroPicturePass)->Unit(benchmark::kMicrosecond);

}  // namespace
