// SPDX-License-Identifier: GPL-3.0-or-later
// Which levels' help screens the player has seen since the game started, so that a
// level reached by NEXT LEVEL shows its help the first time only.
#pragma once

constexpr int HelpScenarios = 8;  // scenario numbers 0..7; others are never remembered

// Notes that the help of level `index` of `scenario` has been shown.
void markHelpSeen(int scenario, int index);
bool helpSeen(int scenario, int index);
// Forgets every level (a new session; tests).
void forgetHelpSeen();
