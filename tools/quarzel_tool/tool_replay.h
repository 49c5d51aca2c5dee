// SPDX-License-Identifier: GPL-3.0-or-later
// Headless replays shared by the replay and verify-records commands.
#pragma once
#include "sim/replay.h"

struct Solution;

// Sets up the level as the level selection does, with a new player, and plays it;
// `saveTo` (may be null) receives the cave as it stands at the end.
ReplayResult replayLevelFile(const char* level, const Solution& solution, const char* saveTo);
// The verdict as replay prints it: "solved", "dead", "out-of-time" or "unsolved".
const char* outcomeWord(ReplayOutcome outcome);
