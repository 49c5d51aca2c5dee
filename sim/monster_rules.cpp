// SPDX-License-Identifier: GPL-3.0-or-later
// The monsters' rules: each keeps a wall on its right-hand side, dies when an object
// falls into the cell above it, and leaves its type's remains.
#include "sim/monster_rules.h"

#include <algorithm>
#include <array>

#include "level/cave_context.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/monsters.h"
#include "level/step_events.h"
#include "sim/player_rules.h"
#include "sound/samples.h"

namespace {
struct Step {
    int dc, dr;
};
constexpr Step Right{+1, 0};
constexpr Step Left{-1, 0};
constexpr Step Down{0, +1};
constexpr Step Up{0, -1};
constexpr Step Nowhere{0, 0};

// One row of the turn table: by the move just finished, the choices in order. The first
// is a turn to the right, taken only where the wall on the right ends: its cell is free
// and the cell diagonally behind on the right (wallEnd, relative to the monster) is not.
struct TurnRule {
    Step lastMove;
    std::array<Step, 4> choices;
    Step wallEnd;  // Nowhere: the first choice needs only a free cell
};
constexpr std::array<TurnRule, 5> TurnTable{{
    {Right, {Down, Right, Up, Left}, {-1, +1}},
    {Left, {Up, Left, Down, Right}, {+1, -1}},
    {Down, {Left, Down, Right, Up}, {-1, -1}},
    {Up, {Right, Up, Left, Down}, {+1, +1}},
    {Nowhere, {Right, Up, Left, Down}, Nowhere},
}};

bool finished(const Monster& m, Step move) {
    if (move.dc != 0) return m.lastDx == move.dc * MoveSpeed;
    if (move.dr != 0) return m.lastDy == move.dr * MoveSpeed;
    return true;
}

const TurnRule& turnRuleFor(const Monster& m) {
    for (const TurnRule& rule : TurnTable) {
        if (finished(m, rule.lastMove)) return rule;
    }
    return TurnTable.back();
}

bool isNowhere(Step s) { return s.dc == 0 && s.dr == 0; }

bool mayTake(const Monster& m, const TurnRule& rule, int choice) {
    Step s = rule.choices[choice];
    if (!isCellFree(m.col + s.dc, m.row + s.dr)) return false;
    if (choice > 0 || isNowhere(rule.wallEnd)) return true;
    return !isCellFree(m.col + rule.wallEnd.dc, m.row + rule.wallEnd.dr);
}

// Monsters ignore the player and each other: only the grid decides.
void chooseNextMove(Monster& m) {
    const TurnRule& rule = turnRuleFor(m);
    for (int choice = 0; choice < static_cast<int>(rule.choices.size()); ++choice) {
        if (!mayTake(m, rule, choice)) continue;
        Step s = rule.choices[choice];
        m.dx = s.dc * MoveSpeed;
        m.dy = s.dr * MoveSpeed;
        m.col += s.dc;
        m.row += s.dr;
        break;
    }
    // A monster that stayed put chooses by the last row of the table next time.
    m.lastDx = 0;
    m.lastDy = 0;
}

void moveMonster(Monster& m) {
    if (m.dx != 0) {
        m.x = std::max(m.x + m.dx, 0);
        m.lastDx = m.dx;
        if (m.x == m.col * CellSize) m.dx = 0;
    }
    if (m.dy != 0) {
        m.lastDy = m.dy;
        m.y += m.dy;
        if (m.y == m.row * CellSize) m.dy = 0;
    }
    if (m.dx == 0 && m.dy == 0) chooseNextMove(m);
}

// Only an object still falling into the cell above crushes; one resting there does not.
bool isBeingCrushed(const Monster& m) {
    const CaveObject* above = objectAt(m.col, m.row - 1);
    return above && above->dy > 0;
}

void showBlastAtCell(int col, int row) {
    reportEffect(BlastAnimation, BlastDuration, col * CellSize, row * CellSize);
}

constexpr std::array<Step, 4> Neighbours{{Left, Right, Up, Down}};

// A type-1 monster blows away the fragile blocks next to it, without their breaking.
void blastAround(const Monster& m) {
    showBlastAtCell(m.col, m.row);
    for (Step s : Neighbours) showBlastAtCell(m.col + s.dc, m.row + s.dr);
    for (Step s : Neighbours) {
        if (kindAt(m.col + s.dc, m.row + s.dr) == Kind::FragileBlock) replaceCell(m.col + s.dc, m.row + s.dr, NoKind);
    }
    reportSample(Sample::Crack);
}

bool survivesBurst(int kind) { return kind == Kind::HardWallAlt || kind == Kind::HardWall; }

// What a death leaves replaces whatever stands in the cell, even an object on its way in
// (replaceCell frees the cell such an object was leaving).
void leaveInCell(int col, int row, int kind) { replaceCell(col, row, kind); }
}  // namespace

void crystalBurst(int col, int row) {
    // The block is shifted inward next to the edge, never cut: columns 1..18, rows 1..13.
    int c0 = std::clamp(col - 1, 1, GridColumns - 4);
    int r0 = std::clamp(row - 1, 1, GridRows - 4);
    for (int r = r0; r <= r0 + 2; ++r) {
        for (int c = c0; c <= c0 + 2; ++c) {
            if (hitPlayerAt(c, r)) continue;  // the player's cell is left as it is
            if (!survivesBurst(kindAt(c, r))) leaveInCell(c, r, Kind::CrystalZero);
        }
    }
}

void killMonster(Monster& m) {
    m.alive = 0;
    reportMechanism(StepEventKind::MonsterKilled, m.col, m.row, m.type);
    reportSample(Sample::MonsterDies);
    reportEffect(BlastAnimation, BlastDuration, m.x, m.y);
    switch (m.type) {
    case MonsterType::Blaster:
        blastAround(m);
        break;
    case MonsterType::Crystal:
        leaveInCell(m.col, m.row, Kind::CrystalTwo);
        reportSample(Sample::BigMonsterDies);
        break;
    case MonsterType::Burster:
        crystalBurst(m.col, m.row);
        reportSample(Sample::BigMonsterDies);
        break;
    default:
        break;
    }
}

void updateMonsters(MonsterSet& monsters) {
    int count = std::clamp(monsters.count, 0, MonsterSlots);
    for (int i = 0; i < count; ++i) {
        Monster& m = monsters.slots[i];
        if (m.alive != 1) continue;
        moveMonster(m);
        if (isBeingCrushed(m)) killMonster(m);
    }
}

bool isMonsterAt(int col, int row) {
    const MonsterSet* monsters = caveContext().monsters;
    if (!monsters) return false;
    const MonsterSet& set = *monsters;
    int count = std::clamp(set.count, 0, MonsterSlots);
    for (int i = 0; i < count; ++i) {
        const Monster& m = set.slots[i];
        if (m.alive == 1 && m.col == col && m.row == row) return true;
    }
    return false;
}
