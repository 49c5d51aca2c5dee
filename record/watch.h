// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a level's best run: the next level started plays the kept run's keys through
// the same world step instead of taking the player's.
#pragma once
#include <cstdint>

constexpr uint32_t WatchLinger = 1000;  // ms the end of a watched run stays on screen

// Level selection: the next level started plays entry `index`'s best run instead of
// taking keys. False (with a notice) when there is no readable best run to watch.
bool prepareWatch(int index);
bool watchingRun();
// Any key or click while a run is watched ends it: true then, and the caller returns to
// the level selection (watchedEntry says where its cursor was).
bool stopWatchingOnKey();
// The watch is over (its end or a key): it stops and no longer steps.
void finishWatch();
int watchedEntry();
