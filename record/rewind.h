// SPDX-License-Identifier: GPL-3.0-or-later
// Taking a play back: the cave of an earlier step comes from the play's history (a copy
// every so many steps) and the recording's keys after it; only the cave's clock goes back.
#pragma once
#include <cstdint>

constexpr int64_t RewindSteps = 100;       // 2 seconds of play
constexpr uint32_t RewindRepeatWait = 200;  // ms between two rewinds of a held Backspace

// Takes the play back by `steps` (to its start at most). False when there is nothing to
// rewind (no play of the player's own, a watched run, keys no longer all kept).
bool rewindPlay(int64_t steps);
// Backspace during play, repeating while held.
void rewindOnBackspace();
