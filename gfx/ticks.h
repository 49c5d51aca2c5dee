// SPDX-License-Identifier: GPL-3.0-or-later
// The millisecond tick and the sleep of the SDL layer, which tests can replace.
#pragma once
#include <cstdint>

// The millisecond tick the clock reads; SDL's by default. Tests put a fake clock here.
using TickSource = uint32_t (*)();
void setTickSource(TickSource source);
uint32_t currentTicks();

// How the program gives the processor away for a while. With SDL's clock it is SDL's
// sleep; a fake clock gets a sleeper that does nothing (such clocks move as they are
// read) unless a test puts one of its own here after setting the clock.
using Sleeper = void (*)(uint32_t ms);
void setSleeper(Sleeper sleeper);
void sleepMs(uint32_t ms);
