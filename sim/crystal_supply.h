// SPDX-License-Identifier: GPL-3.0-or-later
// How many crystals the cave can still give: the ones lying in it, the eggs not yet
// hatched, and what the living monsters would leave. An upper bound: a level whose
// collected crystals and this bound fall short of its need can no longer be finished.
#pragma once

int crystalsStillToBeHad();
// The current level can no longer be completed, however it is played on: too few crystals
// left, or too few that the player can still reach (sim/crystal_reach.h). Asked after
// every step, by the game as by the replay; once true it stays true for the cave until it
// is loaded again (a restart) or replayed from its start (a rewind).
bool levelBeyondCompletion();
