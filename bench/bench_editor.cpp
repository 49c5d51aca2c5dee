// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the editor's frames on the dummy video driver with the game's own pictures and
// fonts: a full cave (every cell taken, starts, monsters, marked findings, the palette
// strip) and the palette page, beside one plain copy of a whole 800 by 600 16-bit frame.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/editor_draw.h"
#include "editor/editor_session.h"
#include "gfx/animation.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "play/game_state.h"

namespace {
EditorSession* fullCaveSession() {
    static EditorSession* session = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (chdir(QZ_GAME_DIR) != 0 || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return (EditorSession*)nullptr;
        game.screen = SDL_SetVideoMode(800, 600, 16, 0);
        loadFonts();
        if (!game.screen || !game.font || loadCellTable(CellTableFile) != 0) return (EditorSession*)nullptr;
        auto* s = new EditorSession;
        s->cave.clear();
        // Every cell holds something: the palette over and over (its monsters and starts too).
        for (int i = 0; i < CellCount; ++i) s->cave.grid[i] = Palette[1 + i % (PaletteSize - 1)].byte;
        s->cave.crystals = 500;
        s->recheck();
        s->page = EditorPage::Draw;
        s->showFindings = false;
        refreshPreview(*s);
        return s;
    }();
    return session;
}

void BM_EditorCaveFrame(benchmark::State& state) {
    EditorSession* s = fullCaveSession();
    if (!s) return state.SkipWithError("no screen, fonts or pictures");
    state.counters["findings"] = s->findings.count;
    for (auto _ : state) {
        clearScreen();
        drawDrawPage(*s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditorCaveFrame)->Unit(benchmark::kMicrosecond);

// The same with every overlay up: the findings list, a message across the strip.
void BM_EditorCaveFrameWithOverlays(benchmark::State& state) {
    EditorSession* s = fullCaveSession();
    if (!s) return state.SkipWithError("no screen, fonts or pictures");
    s->showFindings = true;
    s->say("UNSAVED! CTRL+S SAVES, QUIT AGAIN TO LEAVE");
    s->messageUntil = ~0u;
    for (auto _ : state) {
        clearScreen();
        drawDrawPage(*s);
        benchmark::ClobberMemory();
    }
    s->showFindings = false;
    s->messageUntil = 0;
}
BENCHMARK(BM_EditorCaveFrameWithOverlays)->Unit(benchmark::kMicrosecond);

// The checks made after every change: the whole checker, with the lost-crystal judgement.
void BM_EditorRecheck(benchmark::State& state) {
    EditorSession* s = fullCaveSession();
    if (!s) return state.SkipWithError("no screen, fonts or pictures");
    EditorCave sound;
    sound.clear();
    sound.paint(1, 1, 'S');
    for (int col = 2; col < GridColumns - 1; ++col) sound.paint(col, 3, '1');
    sound.crystals = GridColumns - 3;
    for (auto _ : state) benchmark::DoNotOptimize(checkCave(sound).count);
    s->previewStale = true;  // in case the judgement took the drawn level
    refreshPreview(*s);
}
BENCHMARK(BM_EditorRecheck)->Unit(benchmark::kMicrosecond);

// The dearest change to check: crystals resting on teleporters, each judged again as if its
// teleporter sent nothing, in a cave short of crystals, whose lost ones are all marked.
void BM_EditorRecheckLostCrystals(benchmark::State& state) {
    EditorSession* s = fullCaveSession();
    if (!s) return state.SkipWithError("no screen, fonts or pictures");
    constexpr int Teleporters = 6;
    EditorCave lost;
    lost.clear();
    lost.paint(1, 1, 'S');
    for (int k = 0; k < Teleporters; ++k) {
        int col = 2 + 3 * k;
        lost.paint(col, 5, '1');
        lost.paint(col, 6, 'P');
        lost.targets[cellIndex(col, 6)] = {static_cast<int16_t>(col), 9};
        lost.paint(col, 10, 'E');  // an egg nothing lands on
    }
    lost.crystals = 2 * Teleporters;  // all of them: the eggs can never give theirs
    int found = 0;
    for (auto _ : state) benchmark::DoNotOptimize(found = checkCave(lost).count);
    state.counters["findings"] = found;
    s->previewStale = true;
    refreshPreview(*s);
}
BENCHMARK(BM_EditorRecheckLostCrystals)->Unit(benchmark::kMicrosecond);

void BM_EditorPaletteFrame(benchmark::State& state) {
    EditorSession* s = fullCaveSession();
    if (!s) return state.SkipWithError("no screen, fonts or pictures");
    for (auto _ : state) {
        clearScreen();
        drawPalettePage(*s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditorPaletteFrame)->Unit(benchmark::kMicrosecond);

// Handing a frame to the window, which every frame pays whatever it draws: measured apart,
// since on the dummy driver it costs more than any drawing.
void BM_ClearAndFlip(benchmark::State& state) {
    if (!fullCaveSession()) return state.SkipWithError("no screen");
    for (auto _ : state) {
        clearScreen();
        flipScreen();
    }
}
BENCHMARK(BM_ClearAndFlip)->Unit(benchmark::kMicrosecond);

void BM_PlainFrameCopy(benchmark::State& state) {
    std::vector<uint8_t> from(800 * 600 * 2, 0x5A), to(800 * 600 * 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFrameCopy)->Unit(benchmark::kMicrosecond);
}  // namespace
