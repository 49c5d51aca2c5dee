// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/ticks.h"

#include <SDL.h>

namespace {
// Clock reads and sleeps go through two replaceable function pointers, SDL's by default.
uint32_t sdlTicks() { return SDL_GetTicks(); }
void sdlSleep(uint32_t ms) { SDL_Delay(ms); }
void noSleep(uint32_t) {}
TickSource tickSource = sdlTicks;
Sleeper sleeper = sdlSleep;
}  // namespace

void setTickSource(TickSource source) {
    tickSource = source ? source : sdlTicks;
    // Replaces the sleeper on every call, so one installed earlier through setSleeper is lost.
    sleeper = source ? noSleep : sdlSleep;
}
uint32_t currentTicks() { return tickSource(); }

void setSleeper(Sleeper s) { sleeper = s ? s : noSleep; }
void sleepMs(uint32_t ms) {
    if (ms) sleeper(ms);
}
