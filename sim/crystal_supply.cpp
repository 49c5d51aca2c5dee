#include "sim/crystal_supply.h"

#include <cstdint>

#include "app/game_state.h"
#include "level/level.h"
#include "sim/cave_object.h"
#include "sim/crystal_reach.h"
#include "sim/monsters.h"

namespace {
constexpr int BurstCrystals = 9;  // a burst fills a block of three by three cells

int crystalsInGrid() {
    int count = 0;
    for (int row = 0; row < GridRows; ++row)
        for (int col = 0; col < GridColumns; ++col) {
            const CaveObject* o = objectAt(col, row);
            if (!o) continue;
            if (o->category == Category::Crystal || o->kind == Kind::CrystalEgg || o->kind == Kind::CrackAnim) ++count;
        }
    return count;
}

int crystalsMonstersWouldLeave() {
    if (!game.monsters) return 0;
    return game.monsters->livingOf(MonsterType::Crystal) + BurstCrystals * game.monsters->livingOf(MonsterType::Burster);
}
}  // namespace

int crystalsStillToBeHad() { return crystalsInGrid() + crystalsMonstersWouldLeave(); }

bool levelBeyondCompletion() {
    if (!game.level || game.level->demo) return false;
    // 64 bits: the counts come from files and may lie anywhere in int.
    int64_t needed = game.level->crystalsNeeded;
    int64_t collected = game.crystalsCollected;
    if (collected >= needed) return false;
    // Once lost, lost: a judgement that wavers would show the notice again and again.
    if (game.level->judgedLost) return true;
    bool lost = collected + crystalsStillToBeHad() < needed;
    // Enough crystals may lie about, yet some be sealed off for good.
    int reachable = lost ? ReachUnknown : crystalsStillReachable();
    lost = lost || (reachable != ReachUnknown && collected + reachable < needed);
    game.level->judgedLost = lost ? 1 : 0;
    return lost;
}
