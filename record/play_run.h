// SPDX-License-Identifier: GPL-3.0-or-later
// The play in progress, shared by its three parts: stepping and best runs
// (record/run_control.cpp), rewinding (record/rewind.cpp) and watching (record/watch.cpp).
#pragma once
#include <cstdint>

#include "record/play_history.h"
#include "record/recording.h"

struct PlayRun {
    Recording recording;
    PlayHistory history;
    uint64_t startHash = 0;  // of the level file the play began with; 0 when unreadable
    int32_t listIndex = -1;
    uint32_t clockOrigin = 0;  // the game clock at which the cave's clock read 0
    bool active = false;       // a play of the player's own (not a backdrop, not watched)
    bool unfair = false;
    bool hinted = false;  // a hint was asked for during the play
    int64_t newBest = 0;
    int64_t previousBest = 0;
    bool firstSolve = false;  // the last completion was the level's first kept run

    // The cave's clock read against the game clock: the steps owed by now.
    int32_t playTime(uint32_t frameNow) const { return static_cast<int32_t>(frameNow - clockOrigin); }
    // The game clock now matches the cave's clock `caveClock` (after a start or a rewind).
    void alignClock(uint32_t frameNow, int32_t caveClock) { clockOrigin = frameNow - static_cast<uint32_t>(caveClock); }
};
PlayRun& playRun();

// Watching a best run (record/watch.cpp), as the stepping asks it.
// A freshly started level: true when it is the one a watch waits for, and the watch begins.
bool beginWatchIfPending(int levelIndex, const char* path);
bool watchActive();
bool watchedRunLeft();
// The watched run's keys of its next step (only while some are left).
uint8_t nextWatchedKeys();
// The watched run stops stepping and lingers; true once it has lingered long enough.
bool watchLingerOver(uint32_t frameNow);
void markWatchEnded(uint32_t frameNow);
bool watchEnded();
