// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's verdict on a cave as a designer asks for it: solvable (with a route), not
// solved within the time, and which of the mechanisms the cave holds a route can do without.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solve/mechanism.h"
#include "solve/solver.h"

enum class VerdictOutcome { Solvable, NotSolved, Stopped, Unreadable };

struct CaveVerdict {
    VerdictOutcome outcome = VerdictOutcome::Unreadable;
    std::vector<uint8_t> keys;  // the route, when solvable
    int bestCrystals = 0;
    int needed = 0;
    MechanismSet present = Mechanism::None;   // what the cave holds that could set one off
    MechanismSet used = Mechanism::None;      // what the route sets off
    MechanismSet bypassed = Mechanism::None;  // held by the cave, yet a route exists without it
};

// Judges the cave of a level file's text: a search of `seconds`, then for each mechanism the
// route used, a search of `bypassSeconds` without it. The callback may stop either.
CaveVerdict judgeCave(const char* text, std::size_t size, double seconds, double bypassSeconds,
                      SolveProgressFn progress = nullptr, void* user = nullptr);
