// SPDX-License-Identifier: GPL-3.0-or-later
// What an idle main-menu frame costs the game thread at the 60 frames limit: the real
// runFrame over the backdrop cave on the dummy video driver, paced by the frame loop's own
// pacer on the real clock. The video layer shows a picture handed over in parts at most
// once a display refresh by that clock, so unpaced frames would leave most of its work out.
// Timed by the real clock, the time column is the frame period, the CPU column the game
// thread's own time in each frame.
// Beside it, in the same run: the same frame with every picture flipped whole, as before
// unchanged pictures were left out and changed ones went over in parts, a standing cave's
// frame, and the floor, a bare flip of the whole 800x600 screen.
// Run as bench_idle_menu | grep -v '^[A-Z_]*:' (the game reports its files on stdout).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/main_loop.h"
#include "gfx/present.h"
#include "menu/level_list.h"
#include "menu/menu_actions.h"
#include "menu/menu_control.h"
#include "play/game_state.h"

namespace {
constexpr int32_t FramesPerSecond = 60;
constexpr const char* BenchConfig =
    "FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 0\nMUSIC 0\nVOLUME 50\n";

std::string scratchFolder;

// Only links and files of its own are inside: removing it leaves the game folder alone.
void removeScratchGameFolder() {
    std::error_code ignored;
    if (!scratchFolder.empty()) std::filesystem::remove_all(scratchFolder, ignored);
}

// A scratch game folder: links to the built game's files, and a game.cfg of its own, so the
// developer's settings neither change the figures nor get overwritten. Removed at exit.
bool enterScratchGameFolder() {
    char folder[] = "/tmp/qz_bench_idle.XXXXXX";
    if (!mkdtemp(folder)) return false;
    scratchFolder = folder;
    std::atexit(removeScratchGameFolder);
    DIR* dir = opendir(QZ_GAME_DIR);
    if (!dir) return false;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "game.cfg") continue;
        if (symlink((std::string(QZ_GAME_DIR) + "/" + name).c_str(), (std::string(folder) + "/" + name).c_str()) != 0) {
            closedir(dir);
            return false;
        }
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
        if (startUp() != 0 || !game.screen) return nullptr;
        return new FrameLoopState;
    }();
    return loop;
}

void BM_IdleMenuFrame(benchmark::State& state) {
    FrameLoopState* loop = idleMenu();
    if (!loop) return state.SkipWithError("no game folder or video");
    const uint32_t flips = presentedFrames();
    for (auto _ : state) {
        runFrame(*loop);
        loop->pacer.waitForNextFrame(FramesPerSecond);
    }
    state.counters["shown_share"] = double(presentedFrames() - flips) / double(state.iterations());
}
BENCHMARK(BM_IdleMenuFrame)->MinTime(5)->UseRealTime();

// As every frame was before: each picture flipped whole, changed or not.
void BM_IdleMenuFrameFlippingEvery(benchmark::State& state) {
    FrameLoopState* loop = idleMenu();
    if (!loop) return state.SkipWithError("no game folder or video");
    for (auto _ : state) {
        presentAgainNextFrame();
        runFrame(*loop);
        loop->pacer.waitForNextFrame(FramesPerSecond);
    }
}
BENCHMARK(BM_IdleMenuFrameFlippingEvery)->MinTime(5)->UseRealTime();

// A standing cave, easy level 1 with no key held, its help closed: the page's cave frame.
void BM_StandingCaveFrame(benchmark::State& state) {
    FrameLoopState* loop = idleMenu();
    if (!loop) return state.SkipWithError("no game folder or video");
    closeAllMenus();
    loadLevelList("data/levels_easy.txt");
    game.givePlayer();
    startLevel(0);
    closeAllMenus();
    for (auto _ : state) {
        runFrame(*loop);
        loop->pacer.waitForNextFrame(FramesPerSecond);
    }
    state.counters["still_playing"] = game.menu ? 0 : 1;
}
BENCHMARK(BM_StandingCaveFrame)->MinTime(5)->UseRealTime();

// The floor: the video layer's own cost of showing one 800x600 16-bit picture.
void BM_BareFlip(benchmark::State& state) {
    if (!idleMenu()) return state.SkipWithError("no game folder or video");
    for (auto _ : state) SDL_Flip(game.screen);
}
BENCHMARK(BM_BareFlip);
}  // namespace
