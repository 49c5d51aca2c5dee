// SPDX-License-Identifier: GPL-3.0-or-later
// The bench over the game's current level: entering a cave rebuilds the level's objects
// from the value, capturing reads them back.
#include "solve/search_cave.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "app/game_state.h"
#include "level/effects.h"
#include "sim/crystal_supply.h"
#include "sim/replay.h"
#include "sim/solution_file.h"
#include "sim/world_step.h"

namespace {
CaveObject objectFrom(const ObjectWords& w) { return std::bit_cast<CaveObject>(w); }
ObjectWords wordsOf(const CaveObject& o) { return std::bit_cast<ObjectWords>(o); }

void dropObjects(Level& level) {
    reclaimDetachedObjects();
    for (Cell& cell : level.cells) {
        delete cell.object;
        cell = Cell{};
    }
}

bool isLooseCategory(int category) {
    return category == Category::Boulder || category == Category::Reactive || category == Category::Crystal;
}

// What a step is compared by to tell which mechanisms it set off.
struct Tally {
    int bombs = 0, eggs = 0, glass = 0, rising = 0, levers = 0, frozen = 0, monsters = 0;
    int playerCol = 0, playerRow = 0;
    bool playerMoving = false;
    std::array<const CaveObject*, CellCount> restingLoose{};  // loose objects at rest near the player
};

Tally tallyCave() {
    Tally t;
    const Player& p = *game.player;
    t.playerCol = p.col;
    t.playerRow = p.row;
    t.playerMoving = p.dx != 0 || p.dy != 0;
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* o = game.level->cells[i].object;
        if (!o) continue;
        switch (o->kind) {
        case Kind::Bomb: ++t.bombs; break;
        case Kind::CrystalEgg: ++t.eggs; break;
        case Kind::FragileBlock:
        case Kind::BrittleBlock: ++t.glass; break;
        case Kind::LiftRising: ++t.rising; break;
        case Kind::GravityLever: ++t.levers; break;
        default: break;
        }
        if (o->frozenUntil != 0) ++t.frozen;
        int col = i % GridColumns, row = i / GridColumns;
        bool near = col >= p.col - 2 && col <= p.col + 2 && row >= p.row - 2 && row <= p.row + 1;
        if (near && isLooseCategory(o->category) && !o->isMoving()) t.restingLoose[i] = o;
    }
    if (game.monsters)
        for (int i = 0; i < game.monsters->count && i < MonsterSlots; ++i) t.monsters += game.monsters->slots[i].alive;
    return t;
}

bool pushedInto(int col, int row) {
    const CaveObject* o = objectAt(col, row);
    if (!o) return false;
    return o->category == Category::Boulder || o->category == Category::Reactive || o->kind == Kind::Crate;
}

// A loose object that rested near the player and has set off down or sideways, other
// than the one the player pushed.
bool setFalling(const Tally& before, const CaveObject* pushed) {
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* o = before.restingLoose[i];
        if (!o || o == pushed) continue;
        const CaveObject* now = game.level->cells[i].object;
        if (now == o) continue;  // still there, or re-created in place
        bool found = false;
        for (const Cell& cell : game.level->cells)
            if (cell.object == o && (o->dy > 0 || o->dx != 0)) found = true;
        if (found) return true;
    }
    return false;
}

template <class T>
void mixInto(uint64_t& h, T value) {
    h ^= static_cast<uint64_t>(static_cast<uint32_t>(value));
    h *= 0x100000001b3ull;
    h ^= h >> 29;
}

int32_t sinceNow(int32_t time) { return time == 0 ? 0 : time - static_cast<int32_t>(game.now); }
}  // namespace

CaveBench::CaveBench() {
    game.player = new Player;
    game.level = new Level;
}

CaveBench::~CaveBench() {
    releaseCurrentLevel();
    delete game.player;
    game.player = nullptr;
    game.keys.fill(0);
}

bool CaveBench::load(const char* path, SearchCave& start) {
    *game.player = Player{};
    game.crystalsCollected = 0;
    if (game.level->loadLevel(path) != 0) return false;
    beginReplay();
    capture(start);
    return true;
}

void CaveBench::enter(const SearchCave& cave) {
    Level& level = *game.level;
    dropObjects(level);
    for (int i = 0; i < CellCount; ++i) {
        level.cells[i].used = cave.used[i];
        if (cave.present[i]) level.cells[i].object = new CaveObject(objectFrom(cave.objects[i]));
    }
    *game.player = cave.player;
    if (cave.hasMonsters) {
        if (!game.monsters) game.monsters = new MonsterSet;
        *game.monsters = cave.monsters;
    } else {
        delete game.monsters;
        game.monsters = nullptr;
    }
    game.crystalsCollected = cave.crystals;
    level.crystalsNeeded = cave.needed;
    game.now = cave.now;
    level.stepClock = cave.stepClock;
    createEffectList();  // what other branches showed is of no concern here
}

void CaveBench::capture(SearchCave& cave) const {
    const Level& level = *game.level;
    for (int i = 0; i < CellCount; ++i) {
        const Cell& cell = level.cells[i];
        cave.used[i] = static_cast<uint8_t>(cell.used != 0);
        cave.present[i] = cell.object != nullptr;
        cave.objects[i] = cell.object ? wordsOf(*cell.object) : ObjectWords{};
    }
    cave.player = *game.player;
    cave.hasMonsters = game.monsters != nullptr;
    cave.monsters = game.monsters ? *game.monsters : MonsterSet{};
    cave.crystals = game.crystalsCollected;
    cave.needed = level.crystalsNeeded;
    cave.now = game.now;
    cave.stepClock = level.stepClock;
}

MechanismSet CaveBench::step(uint8_t keys, MechanismSet watch) {
    if (watch == Mechanism::None) {
        replayStep(keys);
        return Mechanism::None;
    }
    Tally before = tallyCave();
    bool readsKeys = readsKeysNextStep();
    replayStep(keys);
    Tally after = tallyCave();
    MechanismSet seen = Mechanism::None;
    const Player& p = *game.player;
    bool startedMove = readsKeys && (p.col != before.playerCol || p.row != before.playerRow);
    // The object pushed stood where the player now is, and has moved on ahead.
    const CaveObject* pushed = nullptr;
    if (startedMove && !objectAt(p.col, p.row) && pushedInto(2 * p.col - before.playerCol, 2 * p.row - before.playerRow)) {
        seen |= Mechanism::Push;
        pushed = objectAt(2 * p.col - before.playerCol, 2 * p.row - before.playerRow);
    }
    if (after.frozen > before.frozen) seen |= Mechanism::Teleport;
    if (after.rising > before.rising) seen |= Mechanism::Lift;
    if (after.bombs < before.bombs) seen |= Mechanism::Bomb;
    if (after.eggs < before.eggs) seen |= Mechanism::Egg;
    if (after.glass < before.glass) seen |= Mechanism::Glass;
    if (after.levers != before.levers) seen |= Mechanism::Lever;
    if (after.monsters < before.monsters) seen |= Mechanism::Monster;
    if ((watch & Mechanism::Fall) && setFalling(before, pushed)) seen |= Mechanism::Fall;
    reclaimDetachedObjects();
    return seen & watch;
}

CaveResult CaveBench::result() const {
    if (levelCompleted()) return CaveResult::Solved;
    if (playerDied()) return CaveResult::Dead;
    return CaveResult::Running;
}

uint64_t CaveBench::hash() const {
    uint64_t h = 0xcbf29ce484222325ull;
    const Level& level = *game.level;
    for (int i = 0; i < CellCount; ++i) {
        const Cell& cell = level.cells[i];
        const CaveObject* o = cell.object;
        mixInto(h, (cell.used ? 1 : 0) | (o ? o->kind << 1 : 0));
        if (!o) continue;
        if (o->isMoving() || o->x != o->col * CellSize || o->y != o->row * CellSize) {
            mixInto(h, o->x | o->y << 16);
            mixInto(h, (o->dx + 2) | (o->dy + 2) << 4);
        }
        if (o->lastDx != 0) mixInto(h, o->lastDx);
        if (o->triggerTime != 0 || o->frozenUntil != 0) {
            mixInto(h, sinceNow(o->triggerTime));
            mixInto(h, sinceNow(o->frozenUntil));
        }
        if (o->targetCol != NoTarget) mixInto(h, o->targetCol | o->targetRow << 8);
    }
    const Player& p = *game.player;
    mixInto(h, p.x | p.y << 16);
    mixInto(h, p.col | p.row << 8 | p.dead << 16);
    mixInto(h, (p.dx + 2) | (p.dy + 2) << 4);
    if (game.monsters) {
        for (int i = 0; i < game.monsters->count && i < MonsterSlots; ++i) {
            const Monster& m = game.monsters->slots[i];
            mixInto(h, m.alive);
            if (!m.alive) continue;
            mixInto(h, m.x | m.y << 16);
            mixInto(h, (m.dx + 2) | (m.dy + 2) << 4 | (m.lastDx + 2) << 8 | (m.lastDy + 2) << 12 | m.type << 16);
        }
    }
    mixInto(h, game.crystalsCollected);
    return h;
}

bool CaveBench::lost() const { return levelBeyondCompletion(); }
int CaveBench::collected() const { return game.crystalsCollected; }
int CaveBench::needed() const { return game.level->crystalsNeeded; }
const Player& CaveBench::player() const { return *game.player; }

bool CaveBench::readsKeysNextStep() const {
    const Player& p = *game.player;
    if (p.dx != 0) return p.x + p.dx == p.col * CellSize;
    if (p.dy != 0) return p.y + p.dy == p.row * CellSize;
    return true;
}

int CaveBench::monsterCell(int i) const {
    if (!game.monsters || i < 0 || i >= game.monsters->count || i >= MonsterSlots) return -1;
    const Monster& m = game.monsters->slots[i];
    return m.alive && insideGrid(m.col, m.row) ? cellIndex(m.col, m.row) : -1;
}

int CaveBench::kindAt(int col, int row) const {
    const CaveObject* o = objectAt(col, row);
    return o ? o->kind : NoKind;
}

int CaveBench::phaseAt(int col, int row) const {
    constexpr int Phases = 7;
    constexpr int TimeBucket = 100;  // ms
    const CaveObject* o = objectAt(col, row);
    if (!o) return 0;
    int32_t now = static_cast<int32_t>(game.now);
    if (o->isMoving()) return 1 + (std::abs(o->x - o->col * CellSize) + std::abs(o->y - o->row * CellSize)) / 14;
    int32_t until = std::max(o->triggerTime, o->frozenUntil);
    if (until == 0) return 0;
    return 4 + std::clamp((until - now) / TimeBucket, 0, Phases - 4);
}

int CaveBench::categoryAt(int col, int row) const { return ::categoryAt(col, row); }

bool CaveBench::isMoving(int col, int row) const {
    const CaveObject* o = objectAt(col, row);
    return o && o->isMoving();
}
