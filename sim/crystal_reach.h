// SPDX-License-Identifier: GPL-3.0-or-later
// Which crystals the player can still collect, judged from what can never change again:
// walls that no blast, eraser or falling weight can ever open, and loose objects wedged so
// that nothing can ever move them. A crystal sealed in by those (or an egg that nothing can
// ever crack, or a bomb that nothing can ever set off) is as good as gone, even though it
// still lies in the cave. The judgement only ever errs towards "still collectable".
#pragma once
#include <array>
#include <cstdint>

#include "level/level.h"

constexpr int ReachUnknown = -1;

// Crystals the player can still collect from the grid, from the eggs and from the living
// jellies (one that nothing can ever fall onto gives none); ReachUnknown when the cave holds a gravity lever or a living spiker, which
// can rearrange it beyond this judgement.
int crystalsStillReachable();

// Why a crystal of the grid (or an egg) can never be collected, by the same judgement.
enum class LostCrystal : uint8_t {
    No,              // collectable, or not a crystal
    OutOfReach,      // no way the player can ever open leads to it, nor it to the player
    EggNeverCracks,  // nothing can ever land on the egg
};
// The judgement cell by cell, for the editor to mark; false (all No) where
// crystalsStillReachable says ReachUnknown.
bool lostCrystalCells(std::array<LostCrystal, CellCount>& out);
