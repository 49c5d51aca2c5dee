// SPDX-License-Identifier: GPL-3.0-or-later
// The cave as the search sees it: a value it can keep, and a bench that plays one such
// value step by step with the game's own world step and reports what happened.
#pragma once
#include <array>
#include <cstdint>
#include <type_traits>

#include "level/level.h"
#include "sim/cave_object.h"
#include "sim/monsters.h"
#include "sim/player.h"
#include "solve/mechanism.h"

// An object of the grid, kept as its raw words.
struct ObjectWords {
    std::array<int32_t, sizeof(CaveObject) / sizeof(int32_t)> words{};
};
static_assert(sizeof(CaveObject) % sizeof(int32_t) == 0 && std::is_trivially_copyable_v<CaveObject>);

// Everything the world step reads and writes, as one plain value.
struct SearchCave {
    std::array<ObjectWords, CellCount> objects{};
    std::array<uint8_t, CellCount> present{};
    std::array<uint8_t, CellCount> used{};
    Player player{};
    MonsterSet monsters{};
    int32_t hasMonsters = 0;
    int32_t crystals = 0;
    int32_t needed = 0;
    uint32_t now = 0;
    int32_t stepClock = 0;
};
static_assert(std::is_trivially_copyable_v<SearchCave> && sizeof(SearchCave) % sizeof(int32_t) == 0);

enum class CaveResult { Running, Solved, Dead };

// Owns the game's current level and player while it lives: one bench at a time.
class CaveBench {
public:
    CaveBench();
    ~CaveBench();
    CaveBench(const CaveBench&) = delete;
    CaveBench& operator=(const CaveBench&) = delete;

    // Loads a level file and its first frame into the bench and `start`; false when the
    // file cannot be read.
    bool load(const char* path, SearchCave& start);
    void enter(const SearchCave& cave);
    void capture(SearchCave& cave) const;

    // One 20 ms step with `keys` (HeldKey bits); the mechanisms of `watch` it set off.
    MechanismSet step(uint8_t keys, MechanismSet watch);

    CaveResult result() const;
    // Equal for caves that play on alike: times are counted from the cave's clock, and
    // what is only shown (animation frames, facing) is left out.
    uint64_t hash() const;
    // The cave can no longer be completed, whatever is played.
    bool lost() const;
    int collected() const;
    int needed() const;
    const Player& player() const;
    // Whether the player reads the held keys in the next step: at rest, or arriving.
    bool readsKeysNextStep() const;
    // Slot i's cell index while that monster lives, else -1.
    int monsterCell(int i) const;
    int kindAt(int col, int row) const;
    // How far along what the cell's object is doing: 0 at rest, else a small number that
    // changes as a move, an armed reaction or a teleport's rest runs on.
    int phaseAt(int col, int row) const;
    int categoryAt(int col, int row) const;
    bool isMoving(int col, int row) const;
};
