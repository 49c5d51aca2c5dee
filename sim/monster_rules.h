// SPDX-License-Identifier: GPL-3.0-or-later
// The monsters' rules: walking with a wall on the right, being crushed from above, and
// what each type leaves behind when it dies.
#pragma once

struct Monster;
struct MonsterSet;

// One step of every alive monster: its move, then the check for an object falling onto it.
void updateMonsters(MonsterSet& monsters);

// An alive monster of the current set (game.monsters()) belongs to (col, row).
bool isMonsterAt(int col, int row);

// The monster dies and leaves its type's remains.
void killMonster(Monster& monster);
// The 3 by 3 block around (col, row), shifted inward at the edges, turns into crystals.
void crystalBurst(int col, int row);
