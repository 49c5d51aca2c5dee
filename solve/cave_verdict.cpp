// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/cave_verdict.h"

#include <memory>

#include "sim/cave.h"
#include "solve/search_cave.h"

namespace {
bool isLoose(int category) {
    return category == Category::Boulder || category == Category::Reactive || category == Category::Crystal;
}

// The mechanisms a cave could set off, from what stands in it.
MechanismSet mechanismsHeld(const Cave& cave) {
    // Monsters are kept in a list of their own, outside the grid, so the scan below cannot find
    // them and their bit is set here.
    MechanismSet held = cave.monsters.count > 0 ? Mechanism::Monster : Mechanism::None;
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* o = cave.level.objectOfCell(i);
        if (!o) continue;
        if (o->category == Category::Boulder || o->category == Category::Reactive || o->kind == Kind::Crate)
            held |= Mechanism::Push;
        // A cell can add several bits: a boulder gives Push and Fall, a crystal only Fall.
        if (isLoose(o->category)) held |= Mechanism::Fall;
        switch (o->kind) {
        case Kind::Teleporter: held |= Mechanism::Teleport; break;
        case Kind::LiftLowered: held |= Mechanism::Lift; break;
        case Kind::Bomb: held |= Mechanism::Bomb; break;
        case Kind::CrystalEgg: held |= Mechanism::Egg; break;
        case Kind::FragileBlock:
        case Kind::BrittleBlock: held |= Mechanism::Glass; break;
        case Kind::GravityLever:
        case Kind::GravityLeverFlipped: held |= Mechanism::Lever; break;
        default: break;
        }
    }
    return held;
}
}  // namespace

// Text that does not load returns the default verdict, Unreadable. Otherwise one open search looks
// for a route, and each mechanism that route used costs one more search, so up to nine times
// bypassSeconds can follow.
CaveVerdict judgeCave(const char* text, std::size_t size, double seconds, double bypassSeconds,
                      SolveProgressFn progress, void* user) {
    CaveVerdict verdict;
    auto bench = std::make_unique<CaveBench>();
    auto start = std::make_unique<Cave>();
    if (loadCaveFromText(*start, text, size) != 0) return verdict;
    verdict.present = mechanismsHeld(*start);
    SolveLimits limits;
    limits.seconds = seconds;
    SolveResult r = solveCave(*bench, *start, limits, progress, user);
    // Copied before the outcome is known, so a failed search still tells how near it came.
    verdict.bestCrystals = r.bestCrystals;
    verdict.needed = r.needed;
    if (!r.solved) {
        verdict.outcome = r.stopped ? VerdictOutcome::Stopped : VerdictOutcome::NotSolved;
        return verdict;
    }
    verdict.outcome = VerdictOutcome::Solvable;
    verdict.keys = std::move(r.keys);
    // Present Push, Lift and Fall (261) with used Push and Fall (257) leaves Lift (4) bypassed
    // without a search.
    verdict.used = checkRoute(*bench, *start, verdict.keys).used;
    // What the cave holds and the route never set off, the route itself does without.
    verdict.bypassed = verdict.present & ~verdict.used;
    for (int i = 0; i < Mechanism::Count; ++i) {
        MechanismSet m = mechanismAt(i);
        if ((verdict.used & m) == 0) continue;
        limits.seconds = bypassSeconds;
        // Assigned, not added: each search forbids one mechanism alone, so two bypassed bits do
        // not promise a route that avoids both.
        limits.forbid = m;
        SolveResult without = solveCave(*bench, *start, limits, progress, user);
        // A stop keeps the route and the Solvable outcome. A bit left clear, here or after a
        // search that ran out, does not prove the mechanism is needed.
        if (without.stopped) break;
        if (without.solved) verdict.bypassed |= m;
    }
    return verdict;
}
