// SPDX-License-Identifier: GPL-3.0-or-later
// What a frame of text costs: clear, 30 lines of drawText, flip, on the dummy video driver,
// beside one plain copy of a whole 800 by 600 16-bit frame, the floor of any frame.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/font.h"
#include "gfx/video.h"
#include "play/game_state.h"

namespace {
bool openScreen() {
    static bool ready = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (chdir(QZ_GAME_DIR) != 0) return false;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return false;
        game.screen = SDL_SetVideoMode(800, 600, 16, 0);
        loadFonts();
        return game.screen && game.font;
    }();
    return ready;
}

void BM_TextFrame(benchmark::State& state) {
    if (!openScreen()) {
        state.SkipWithError("no screen or fonts");
        return;
    }
    for (auto _ : state) {
        clearScreen();
        for (int line = 0; line < 30; ++line) drawText(8, line * 20, "LINE %02d OF THE QUARZEL FRAME TEST", line);
        flipScreen();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextFrame);

// The two halves of a text frame: the glyphs alone, and clearing plus flipping alone.
void BM_TextOnly(benchmark::State& state) {
    if (!openScreen()) return state.SkipWithError("no screen or fonts");
    for (auto _ : state)
        for (int line = 0; line < 30; ++line) drawText(8, line * 20, "LINE %02d OF THE QUARZEL FRAME TEST", line);
}
BENCHMARK(BM_TextOnly);

void BM_ClearAndFlip(benchmark::State& state) {
    if (!openScreen()) return state.SkipWithError("no screen or fonts");
    for (auto _ : state) {
        clearScreen();
        flipScreen();
    }
}
BENCHMARK(BM_ClearAndFlip);

void BM_PlainFrameCopy(benchmark::State& state) {
    std::vector<uint8_t> from(800 * 600 * 2, 0x5A), to(800 * 600 * 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainFrameCopy);
}  // namespace
