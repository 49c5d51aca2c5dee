// How many crystals the cave can still give: the ones lying in it, the eggs not yet
// hatched, and what the living monsters would leave. An upper bound: a level whose
// collected crystals and this bound fall short of its need can no longer be finished.
#pragma once

int crystalsStillToBeHad();
// The current level can no longer be completed, however it is played on: too few crystals
// left, or too few that the player can still reach (sim/crystal_reach.h).
bool levelBeyondCompletion();
