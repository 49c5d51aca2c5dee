// SPDX-License-Identifier: GPL-3.0-or-later
// The game clock: the millisecond tick turned into a clock that only moves
// while the game is meant to run.
#include "play/game_state.h"

void updateClock() {
    uint32_t ticks = currentTicks();
    game.now += ticks - game.lastTicks;  // unsigned: a wrapped tick counter still gives the true difference
    game.lastTicks = ticks;
}

void restartClock() { game.lastTicks = currentTicks(); }

void waitMs(uint32_t ms) { game.waitAsked += ms; }
