// SPDX-License-Identifier: GPL-3.0-or-later
// The cave as the search sees it: the game's own Cave record, and a bench that plays one
// step by step with stepCave and tells which mechanisms each step set off.
#pragma once
#include <array>
#include <cstdint>

#include "sim/cave.h"
#include "solve/mechanism.h"

using SearchCave = Cave;

enum class CaveResult { Running, Solved, Dead };

// What every cell holds, read in one pass: its kind (NoKind when empty), its category and
// how far along what its object is doing (CaveBench::phaseAt).
struct CellView {
    std::array<int16_t, CellCount> kind;
    std::array<int16_t, CellCount> category;
    std::array<uint8_t, CellCount> phase;
};

// Plays a copy of a cave; touches nothing of the running game, so a bench can work on a
// thread of its own.
class CaveBench {
public:
    // Loads a level file into `start` (and the bench); false when it cannot be read.
    bool load(const char* path, SearchCave& start);
    void enter(const SearchCave& cave) { work = cave; }
    void capture(SearchCave& cave) const { cave = work; }
    const SearchCave& cave() const { return work; }

    // One 20 ms step with `keys` (HeldKey bits); the mechanisms of `watch` it set off.
    MechanismSet step(uint8_t keys, MechanismSet watch);

    CaveResult result() const;
    // Equal for caves that play on alike: times are counted from the cave's clock, and
    // what is only shown (animation frames, the player's facing) is left out.
    uint64_t hash() const;
    // The cave can no longer be completed, whatever is played.
    bool lost();
    int collected() const { return work.crystalsCollected; }
    int needed() const { return work.level.crystalsNeeded; }
    // Ms of the cave's time limit still left; 0 when it has none (a cave out of time is Dead).
    int32_t timeLeft() const { return work.level.timed() ? work.level.timeLeft : 0; }
    const Player& player() const { return work.player; }
    // Whether the player reads the held keys in the next step: at rest, or arriving.
    bool readsKeysNextStep() const;
    // Slot i's cell index while that monster lives, else -1.
    int monsterCell(int i) const;
    // NoKind for an empty cell or one outside the grid.
    int kindAt(int col, int row) const;
    int categoryAt(int col, int row) const;
    // How far along what the cell's object is doing: 0 at rest, else a small number that
    // changes as a move, an armed reaction or a teleport's rest runs on.
    int phaseAt(int col, int row) const;
    void viewCells(CellView& view) const;

private:
    const CaveObject* objectAt(int col, int row) const;
    int phaseOf(const CaveObject& o) const;
    SearchCave work;
};
