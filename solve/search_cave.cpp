// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/search_cave.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "level/cave_context.h"
#include "sim/crystal_supply.h"

namespace {
struct EventMechanism {
    StepEventKind kind;
    MechanismSet mechanism;
};
// Two events lead to Lever, hence ten rows for nine mechanisms. Event kinds without a row set no
// bit.
constexpr std::array<EventMechanism, 10> EventMechanisms{{
    {StepEventKind::Push, Mechanism::Push},
    {StepEventKind::Teleport, Mechanism::Teleport},
    {StepEventKind::LiftRises, Mechanism::Lift},
    {StepEventKind::BombBlasts, Mechanism::Bomb},
    {StepEventKind::EggCracks, Mechanism::Egg},
    {StepEventKind::BlockBreaks, Mechanism::Glass},
    {StepEventKind::LeverPulled, Mechanism::Lever},
    {StepEventKind::CaveTurned, Mechanism::Lever},
    {StepEventKind::MonsterKilled, Mechanism::Monster},
    {StepEventKind::LooseUndermined, Mechanism::Fall},
}};

// The result depends on the order of the calls. The multiplication carries differences upwards
// only, so the shift folds the high bits back down.
void mixInto(uint64_t& h, int64_t value) {
    h ^= static_cast<uint64_t>(value);
    h *= 0x100000001b3ull;
    h ^= h >> 29;
}

// Time left, with 0 kept for "not set": at now 480 a time of 500 gives 21, and a time equal to now
// gives 1.
int32_t sinceNow(int32_t time, int32_t now) { return time == 0 ? 0 : 1 + time - now; }
}  // namespace

// The start cave is written only after a successful load.
bool CaveBench::load(const char* path, SearchCave& start) {
    if (loadCave(work, path) != 0) return false;
    start = work;
    return true;
}

// The cave advances whatever is watched; an empty watch only skips translating the events.
MechanismSet CaveBench::step(uint8_t keys, MechanismSet watch) {
    StepEvents events = stepCave(work, keys);
    MechanismSet seen = Mechanism::None;
    if (watch == Mechanism::None) return seen;
    for (const EventMechanism& e : EventMechanisms)
        if (events.has(e.kind)) seen |= e.mechanism;
    return seen & watch;
}

CaveResult CaveBench::result() const {
    switch (playOutcome(work)) {
    case PlayOutcome::Solved: return CaveResult::Solved;
    case PlayOutcome::Dead: return CaveResult::Dead;
    default: return CaveResult::Running;
    }
}

// Cells are mixed in grid order, so an object's place counts without being stored. The clock
// itself stays out: equal caves reached at different times hash alike.
uint64_t CaveBench::hash() const {
    uint64_t h = 0xcbf29ce484222325ull;
    const Level& level = work.level;
    for (int i = 0; i < CellCount; ++i) {
        const Cell& cell = level.cells[i];
        const CaveObject* o = level.objectIn(cell);
        // The used flag takes bit 0 and kind + 1 the bits above, so kind 0 still differs from an
        // empty cell: kind 5 in an unused cell gives 12.
        mixInto(h, (cell.used ? 1 : 0) | (o ? (o->kind + 1) << 1 : 0));
        if (!o) continue;
        if (o->isMoving() || o->x != o->col * CellSize || o->y != o->row * CellSize) {
            mixInto(h, o->x | o->y << 16);
            // Adding 2 keeps speeds down to -2 from turning negative and spilling sign bits over
            // the other field.
            mixInto(h, (o->dx + 2) | (o->dy + 2) << 4);
        }
        if (o->lastDx != 0) mixInto(h, o->lastDx);
        if (o->triggerTime != 0 || o->frozenUntil != 0) {
            mixInto(h, sinceNow(o->triggerTime, work.now));
            mixInto(h, sinceNow(o->frozenUntil, work.now));
        }
        if (o->targetCol != NoTarget) mixInto(h, o->targetCol | o->targetRow << 8);
        if (o->category != categoryOf(o->kind)) mixInto(h, o->category);
    }
    const Player& p = work.player;
    mixInto(h, p.x | p.y << 16);
    mixInto(h, p.col | p.row << 8 | p.dead << 16);
    mixInto(h, (p.dx + 2) | (p.dy + 2) << 4);
    for (int i = 0; i < work.monsters.count && i < MonsterSlots; ++i) {
        const Monster& m = work.monsters.slots[i];
        mixInto(h, m.alive);
        // A dead monster counts only as dead; where it fell makes no difference.
        if (!m.alive) continue;
        mixInto(h, m.x | m.y << 16);
        mixInto(h, (m.dx + 2) | (m.dy + 2) << 4 | (m.lastDx + 2) << 8 | (m.lastDy + 2) << 12 | m.type << 16);
    }
    mixInto(h, work.crystalsCollected);
    return h;
}

// The completion check takes no cave as argument, so the working cave is put in force for it, with
// a local event record.
bool CaveBench::lost() {
    StepEvents none;
    UseCave use(contextOf(work, &none));
    return levelBeyondCompletion();
}

// True at rest, or when the coming step ends the move: bound for x 84 at speed 2, it holds at 82
// but not at 80.
bool CaveBench::readsKeysNextStep() const {
    const Player& p = work.player;
    if (p.dx != 0) return p.x + p.dx == p.col * CellSize;
    if (p.dy != 0) return p.y + p.dy == p.row * CellSize;
    return true;
}

int CaveBench::monsterCell(int i) const {
    if (i < 0 || i >= work.monsters.count || i >= MonsterSlots) return -1;
    const Monster& m = work.monsters.slots[i];
    return m.alive && insideGrid(m.col, m.row) ? cellIndex(m.col, m.row) : -1;
}

const CaveObject* CaveBench::objectAt(int col, int row) const {
    return insideGrid(col, row) ? work.level.objectOfCell(cellIndex(col, row)) : nullptr;
}

int CaveBench::kindAt(int col, int row) const {
    const CaveObject* o = objectAt(col, row);
    return o ? o->kind : NoKind;
}

int CaveBench::categoryAt(int col, int row) const {
    const CaveObject* o = objectAt(col, row);
    return o ? o->category : Category::None;
}

int CaveBench::phaseAt(int col, int row) const {
    const CaveObject* o = objectAt(col, row);
    return o ? phaseOf(*o) : 0;
}

// 0 is at rest, 1 to 3 a move by distance left (under 42), 4 to 7 a wait in steps of 100 ms. A
// wait of 250 ms gives 6, 300 ms or more gives 7, an overdue one 4. A move hides any timer.
int CaveBench::phaseOf(const CaveObject& o) const {
    constexpr int Phases = 7;
    constexpr int TimeBucket = 100;  // ms
    if (o.isMoving()) return 1 + (std::abs(o.x - o.col * CellSize) + std::abs(o.y - o.row * CellSize)) / 14;
    int32_t until = std::max(o.triggerTime, o.frozenUntil);
    if (until == 0) return 0;
    return 4 + std::clamp((until - work.now) / TimeBucket, 0, Phases - 4);
}

// Every entry is overwritten, with the same answers as kindAt, categoryAt and phaseAt.
void CaveBench::viewCells(CellView& view) const {
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* o = work.level.objectOfCell(i);
        view.kind[i] = static_cast<int16_t>(o ? o->kind : NoKind);
        view.category[i] = static_cast<int16_t>(o ? o->category : Category::None);
        view.phase[i] = static_cast<uint8_t>(o ? phaseOf(*o) : 0);
    }
}
