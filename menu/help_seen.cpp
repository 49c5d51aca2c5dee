// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/help_seen.h"

#include <array>

#include "menu/level_list.h"

namespace {
// Keeps one flag per scenario and level in memory, with both indexes range-checked before use.
std::array<std::array<bool, LevelEntryCount>, HelpScenarios> seen{};

bool remembered(int scenario, int index) {
    return scenario >= 0 && scenario < HelpScenarios && index >= 0 && index < LevelEntryCount;
}
}  // namespace

void markHelpSeen(int scenario, int index) {
    if (remembered(scenario, index)) seen[scenario][index] = true;
}

// A pair out of range reads as unseen even after being marked, as with scenario 8.
bool helpSeen(int scenario, int index) { return remembered(scenario, index) && seen[scenario][index]; }

void forgetHelpSeen() { seen = {}; }
