// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop's pacing: a schedule of due times and a sleep until the next one.
#include "play/frame_pacer.h"

#include "play/game_state.h"

namespace {
constexpr int64_t MsPerSecond = 1000;

uint32_t dueAfter(uint32_t start, int32_t frames, int32_t limit) {
    return start + static_cast<uint32_t>(frames * MsPerSecond / limit);
}
}  // namespace

void FramePacer::waitForNextFrame(int32_t fpsLimit) {
    uint32_t now = currentTicks();
    if (fpsLimit <= 0) {
        limit = UnlimitedFps;
        return;
    }
    if (fpsLimit != limit) {
        limit = fpsLimit;
        start = now;
        frames = 0;
    }
    ++frames;
    const uint32_t due = dueAfter(start, frames, limit);
    if (beforeSleep && static_cast<int32_t>(due - now) > 0) {
        beforeSleep(due);
        now = currentTicks();
    }
    auto early = static_cast<int32_t>(due - now);
    if (early > 0) {
        sleepMs(static_cast<uint32_t>(early));
    } else if (-early > static_cast<int32_t>(MsPerSecond / limit)) {
        start = now;
        frames = 0;
    }
    if (frames >= limit) {  // a whole second: keep the numbers small
        start += static_cast<uint32_t>(MsPerSecond);
        frames -= limit;
    }
}

int32_t validFpsLimit(int32_t value) {
    if (value == UnlimitedFps || (value >= MinFpsLimit && value <= MaxFpsLimit)) return value;
    return DefaultFpsLimit;
}
