// SPDX-License-Identifier: GPL-3.0-or-later
// Paces the frame loop: once a frame is drawn, sleep until the next one is due, so an
// idle game leaves the processor alone. The cave's clock is not touched: it still
// reads the ticks, and the time slept is time that really passed.
#pragma once
#include <cstdint>

#include "play/game_state.h"

constexpr int32_t DefaultFpsLimit = DefaultFramesPerSecond;
constexpr int32_t UnlimitedFps = 0;
constexpr int32_t MinFpsLimit = 15;  // below this the pointer and keys feel sluggish
constexpr int32_t MaxFpsLimit = 1000;

// Work that belongs to the frame just drawn but that would otherwise happen inside the
// sleep (the video layer showing parts of the picture it held back), done before the sleep
// is measured; it is told when the next frame is due and must not run past it.
using BeforeSleep = void (*)(uint32_t nextFrameDue);

struct FramePacer {
    uint32_t start = 0;   // ticks when frame 0 of the present run of frames was due
    int32_t frames = 0;   // frames due since `start`
    int32_t limit = UnlimitedFps;
    BeforeSleep beforeSleep = nullptr;

    // Sleeps until the next frame of `fpsLimit` frames a second is due; 0 never sleeps.
    // Frame n is due at start + n * 1000 / limit, so 60 frames a second is 16, 17, 17 ms
    // and keeps time over a second. A frame later than one period starts a new run
    // instead of hurrying to catch up. The sleep is what is left after `beforeSleep`.
    void waitForNextFrame(int32_t fpsLimit);
};

// A value read from game.cfg as the limit the loop will use: 0, or within the bounds.
int32_t validFpsLimit(int32_t value);
