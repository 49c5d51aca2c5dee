// SPDX-License-Identifier: GPL-3.0-or-later
// The monsters of the current level: fixed slots whose 40-byte records are also
// stored byte for byte in a saved game.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct PackFile;

constexpr int MonsterSlots = 32;
constexpr int MaxMonsters = 31;  // one slot stays spare: a level holds at most 31
constexpr int MonsterRecordSize = 40;

namespace MonsterType {
constexpr int Plain = 0;     // 'm'
constexpr int Blaster = 1;   // 'n'
constexpr int Crystal = 2;   // 'o'
constexpr int Burster = 3;   // 'p'
}  // namespace MonsterType

struct Monster {
    int32_t x = 0;
    int32_t y = 0;
    int32_t col = 0;  // during a move already the destination cell
    int32_t row = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t type = 0;
    int32_t alive = 0;
    int32_t lastDx = 0;  // the move just made
    int32_t lastDy = 0;
};
static_assert(sizeof(Monster) == MonsterRecordSize, "the saved-game record is ten 32-bit words");

struct MonsterSet {
    std::array<Monster, MonsterSlots> slots{};
    int32_t count = 0;  // slots in use; never goes down during play

    // How many monsters of `type` are still alive.
    int livingOf(int32_t type) const {
        int living = 0;
        for (int i = 0; i < std::clamp(count, 0, MonsterSlots); ++i)
            if (slots[i].alive && slots[i].type == type) ++living;
        return living;
    }

    // A new monster at rest on (col, row); refused once the set holds 31.
    void addMonster(int col, int row, int type);
    // Replaces every monster by `n` raw records read from `file`, then takes the line end
    // behind them. Records beyond the 31 kept are still consumed (level/level_file.cpp).
    void readMonsterBlock(PackFile file, int n);
    // "MONSTERS n", the raw records, a line end; false when a write failed.
    bool writeMonsterBlock(FILE* file) const;
};

// The record's ten words in little-endian order, whatever the machine's byte order.
void encodeMonster(const Monster& m, unsigned char out[MonsterRecordSize]);
Monster decodeMonster(const unsigned char in[MonsterRecordSize]);
