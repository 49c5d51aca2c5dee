// SPDX-License-Identifier: GPL-3.0-or-later
// The game clock: the SDL millisecond tick turned into a clock that only moves
// while the game is meant to run.
#include "app/game_state.h"

#include <SDL.h>

namespace {
uint32_t sdlTicks() { return SDL_GetTicks(); }
void sdlSleep(uint32_t ms) { SDL_Delay(ms); }
void noSleep(uint32_t) {}
TickSource tickSource = sdlTicks;
Sleeper sleeper = sdlSleep;
}  // namespace

void setTickSource(TickSource source) {
    tickSource = source ? source : sdlTicks;
    sleeper = source ? noSleep : sdlSleep;
}
uint32_t currentTicks() { return tickSource(); }

void setSleeper(Sleeper s) { sleeper = s ? s : noSleep; }
void sleepMs(uint32_t ms) {
    if (ms) sleeper(ms);
}

void updateClock() {
    uint32_t ticks = currentTicks();
    game.now += ticks - game.lastTicks;  // unsigned: a wrapped tick counter still gives the true difference
    game.lastTicks = ticks;
}

void restartClock() { game.lastTicks = currentTicks(); }

void waitMs(uint32_t ms) { game.waitAsked += ms; }
