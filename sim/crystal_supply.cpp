// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/crystal_supply.h"

#include <cstdint>

#include "level/cave_context.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/monsters.h"
#include "sim/crystal_reach.h"

namespace {
constexpr int BurstCrystals = 9;  // a burst fills a block of three by three cells

int crystalsInGrid() {
    int count = 0;
    for (int row = 0; row < GridRows; ++row)
        for (int col = 0; col < GridColumns; ++col) {
            const CaveObject* o = objectAt(col, row);
            if (!o) continue;
            // Eggs and their cracking stage are Fixed by category, so they are matched by kind.
            if (o->category == Category::Crystal || o->kind == Kind::CrystalEgg || o->kind == Kind::CrackAnim) ++count;
        }
    return count;
}

int crystalsMonstersWouldLeave() {
    const MonsterSet* monsters = caveContext().monsters;
    if (!monsters) return 0;
    return monsters->livingOf(MonsterType::Crystal) + BurstCrystals * monsters->livingOf(MonsterType::Burster);
}
}  // namespace

int crystalsStillToBeHad() { return crystalsInGrid() + crystalsMonstersWouldLeave(); }

bool levelBeyondCompletion() {
    // The judgement reads thousands of cells; with the cave held in force for it, each read
    // finds the cave at once instead of asking the game for it again.
    UseCave judged(caveContext());
    const CaveContext& cave = caveContext();
    if (!cave.level || cave.level->demo) return false;
    // 64 bits: the counts come from files and may lie anywhere in int.
    int64_t needed = cave.level->crystalsNeeded;
    int64_t collected = cave.crystalsCollected ? *cave.crystalsCollected : 0;
    if (collected >= needed) return false;
    // Once lost, lost: a judgement that wavers would show the notice again and again.
    if (cave.level->judgedLost) return true;
    bool lost = collected + crystalsStillToBeHad() < needed;
    // Enough crystals may lie about, yet some be sealed off for good.
    int reachable = lost ? ReachUnknown : crystalsStillReachable();
    lost = lost || (reachable != ReachUnknown && collected + reachable < needed);
    cave.level->judgedLost = lost ? 1 : 0;
    return lost;
}
