// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the rules' frame timings of the cell table for the length of a test and puts them
// back afterwards, so a test may give records the timings it needs.
#pragma once
#include <array>
#include <utility>

#include "level/frame_timing.h"

class SavedFrameTimings {
public:
    SavedFrameTimings() {
        for (int i = 0; i < AnimationCount; ++i) saved_[i] = {animationFrameCount(i), animationFrameDelay(i)};
    }
    ~SavedFrameTimings() {
        for (int i = 0; i < AnimationCount; ++i) setFrameTiming(i, saved_[i].first, saved_[i].second);
    }
    SavedFrameTimings(const SavedFrameTimings&) = delete;
    SavedFrameTimings& operator=(const SavedFrameTimings&) = delete;

private:
    std::array<std::pair<int, int>, AnimationCount> saved_{};
};
