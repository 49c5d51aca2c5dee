// SPDX-License-Identifier: GPL-3.0-or-later
// How many frames each record of the cell table has and how long one lasts, as the rules
// read them: an egg cracks, a lift moves and a puff clears for as long as its record's
// frames run. The cell table's reader sets them (gfx/animation.cpp); the rules and the
// headless tools need nothing else of the table.
#pragma once
#include <cstdint>

constexpr int AnimationCount = 350;     // records 0..349
constexpr int DefaultFrameDelay = 100;  // ms per frame of a record no ANIMATION line touched

// A record's frames; numbers outside the table are ignored.
void setFrameTiming(int number, int frameCount, int frameDelay);
// Every record back to no frames and the default delay.
void resetFrameTimings();
// Frame count and delay of a record (0 and DefaultFrameDelay outside the table).
int animationFrameCount(int number);
int animationFrameDelay(int number);
