// SPDX-License-Identifier: GPL-3.0-or-later
#include "level/frame_timing.h"

#include <array>

namespace {
struct FrameTiming {
    int32_t frameCount = 0;
    int32_t frameDelay = DefaultFrameDelay;
};
// The member defaults apply here, so before any setter call each record already reads as 0 frames
// of 100 ms, the state resetFrameTimings restores.
std::array<FrameTiming, AnimationCount> timings{};

// Checked before each indexed access: 349 passes, while -1 and 350 never reach the array.
bool inTable(int number) { return number >= 0 && number < AnimationCount; }
}  // namespace

void setFrameTiming(int number, int frameCount, int frameDelay) {
    if (inTable(number)) timings[number] = FrameTiming{frameCount, frameDelay};
}

void resetFrameTimings() { timings.fill(FrameTiming{}); }

int animationFrameCount(int number) { return inTable(number) ? timings[number].frameCount : 0; }
int animationFrameDelay(int number) { return inTable(number) ? timings[number].frameDelay : DefaultFrameDelay; }
