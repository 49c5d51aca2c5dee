// The game clock: the SDL millisecond tick turned into a clock that only moves
// while the game is meant to run.
#include "app/game_state.h"

#include <SDL.h>

GameState game;

namespace {
uint32_t sdlTicks() { return SDL_GetTicks(); }
TickSource tickSource = sdlTicks;
}  // namespace

void setTickSource(TickSource source) { tickSource = source ? source : sdlTicks; }
uint32_t currentTicks() { return tickSource(); }

void updateClock() {
    uint32_t ticks = currentTicks();
    game.now += ticks - game.lastTicks;  // unsigned: a wrapped tick counter still gives the true difference
    game.lastTicks = ticks;
}

void restartClock() { game.lastTicks = currentTicks(); }

void waitMs(uint32_t ms) {
    uint32_t start = currentTicks();
    for (;;) {
        uint32_t ticks = currentTicks();
        game.lastTicks = ticks;  // the waited time must not reach `now`
        if (ticks - start >= ms) break;
    }
}
