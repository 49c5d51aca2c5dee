// SPDX-License-Identifier: GPL-3.0-or-later
// An 800 by 600 16-bit screen on SDL's dummy video driver, for fuzz targets and
// benchmarks that draw: opened once per process.
#pragma once
#include <SDL.h>

#include <cstdlib>

#include "play/game_state.h"

inline bool openDummyScreen() {
    static bool open = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
        game.screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
        return game.screen != nullptr;
    }();
    return open;
}
