// What an idle main-menu frame costs the game thread at the 60 frames limit: the real
// runFrame over the backdrop cave on the dummy video driver, with a clock that moves one
// frame period (16 or 17 ms) per frame, so animations advance as they do at 60 frames a
// second. Beside it, in the same run: the same frame with every picture flipped as before
// unchanged pictures were left out, and the floor, a bare flip of the 800x600 screen.
// Run as bench_idle_menu | grep -v '^[A-Z_]*:' (the game reports its files on stdout).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/game_state.h"
#include "app/main_loop.h"
#include "gfx/present.h"

namespace {
constexpr uint32_t FramesPerSecond = 60;
constexpr const char* BenchConfig =
    "FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 0\nMUSIC 0\nVOLUME 50\n";

uint32_t fakeTicks = 0, fakeFrames = 0;
uint32_t readFakeTicks() { return fakeTicks; }
void nextFramePeriod() { fakeTicks = ++fakeFrames * 1000 / FramesPerSecond; }

// A scratch game folder: links to the built game's files, and a game.cfg of its own, so the
// developer's settings neither change the figures nor get overwritten.
bool enterScratchGameFolder() {
    char folder[] = "/tmp/qz_bench_idle.XXXXXX";
    if (!mkdtemp(folder)) return false;
    DIR* dir = opendir(QZ_GAME_DIR);
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "game.cfg") continue;
        if (symlink((std::string(QZ_GAME_DIR) + "/" + name).c_str(), (std::string(folder) + "/" + name).c_str()) != 0)
            return false;
    }
    closedir(dir);
    FILE* cfg = std::fopen((std::string(folder) + "/game.cfg").c_str(), "w");
    if (!cfg) return false;
    std::fputs(BenchConfig, cfg);
    std::fclose(cfg);
    return chdir(folder) == 0;
}

FrameLoopState* idleMenu() {
    static FrameLoopState* loop = []() -> FrameLoopState* {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (!enterScratchGameFolder()) return nullptr;
        setTickSource(readFakeTicks);
        if (startUp() != 0 || !game.screen) return nullptr;
        return new FrameLoopState;
    }();
    return loop;
}

void BM_IdleMenuFrame(benchmark::State& state) {
    FrameLoopState* loop = idleMenu();
    if (!loop) return state.SkipWithError("no game folder or video");
    const uint32_t flips = presentedFrames(), frames = fakeFrames;
    for (auto _ : state) {
        nextFramePeriod();
        runFrame(*loop);
    }
    state.counters["flipped_share"] = double(presentedFrames() - flips) / double(fakeFrames - frames);
}
BENCHMARK(BM_IdleMenuFrame);

// As every frame was before: each picture flipped, changed or not.
void BM_IdleMenuFrameFlippingEvery(benchmark::State& state) {
    FrameLoopState* loop = idleMenu();
    if (!loop) return state.SkipWithError("no game folder or video");
    for (auto _ : state) {
        nextFramePeriod();
        presentAgainNextFrame();
        runFrame(*loop);
    }
}
BENCHMARK(BM_IdleMenuFrameFlippingEvery);

// The floor: the video layer's own cost of showing one 800x600 16-bit picture.
void BM_BareFlip(benchmark::State& state) {
    if (!idleMenu()) return state.SkipWithError("no game folder or video");
    for (auto _ : state) SDL_Flip(game.screen);
}
BENCHMARK(BM_BareFlip);
}  // namespace
