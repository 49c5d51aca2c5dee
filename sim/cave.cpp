// SPDX-License-Identifier: GPL-3.0-or-later
// The cave record's step, verdict, hash and loading.
#include "sim/cave.h"

#include <cstring>

#include "level/cave_context.h"
#include "level/cave_object.h"
#include "level/level_file.h"
#include "sim/world_step.h"

namespace {
// Steps, judges, hashes, loads and saves a cave held as a plain record. Stepping, loading and
// saving build a context of pointers into the record and put it in force with UseCave, so the
// level code they call works on that cave. Time moves only by whole steps: loading sets the clocks
// to 0 and each step adds StepLength. The verdict and the hash change nothing.
constexpr uint64_t HashStart = 1469598103934665603ull;
constexpr uint64_t HashPrime = 1099511628211ull;

struct Hasher {
    uint64_t value = HashStart;
    void mix(int64_t v) {
        value ^= static_cast<uint64_t>(v);
        value *= HashPrime;
        // Multiplying carries changes only towards higher bits; the shift brings them back down to
        // the low ones.
        value ^= value >> 29;
    }
};

// 0 stays "not armed"; anything else is counted from the clock.
int64_t relativeTime(int32_t when, int32_t now) { return when == 0 ? 0 : 1 + static_cast<int64_t>(when) - now; }

void mixObject(Hasher& h, const CaveObject& o, int32_t now) {
    h.mix(o.kind | (static_cast<int64_t>(o.category) << 16) | (static_cast<int64_t>(o.sourceChar) << 32));
    h.mix(o.x | (static_cast<int64_t>(o.y) << 32));
    // The masks keep each signed speed in its own byte: -2 becomes 254, where its sign bits would
    // otherwise overwrite the neighbouring fields.
    h.mix((o.dx & 0xff) | ((o.dy & 0xff) << 8) | ((o.lastDx & 0xff) << 16) | ((o.lastDy & 0xff) << 24));
    // A trigger at 500 seen at clock 460 mixes 41, as does one at 540 seen at 500.
    h.mix(relativeTime(o.triggerTime, now));
    h.mix(relativeTime(o.frozenUntil, now));
    h.mix(o.targetCol | (static_cast<int64_t>(o.targetRow) << 32));
}
}  // namespace

// The context points into `cave`, which must outlive it, but `now` is a copy and does not follow
// the cave's clock.
CaveContext contextOf(Cave& cave, StepEvents* events) {
    CaveContext c;
    c.level = &cave.level;
    c.monsters = &cave.monsters;
    c.player = cave.hasPlayer ? &cave.player : nullptr;
    c.crystalsCollected = &cave.crystalsCollected;
    c.levelIndex = &cave.levelIndex;
    c.scenario = &cave.scenario;
    c.now = cave.now;
    c.events = events;
    return c;
}

namespace {
// Only the steps count: a paused cave keeps its time, and a cave taken back to an earlier
// step has the time of that step.
void countDownTimeLimit(Level& level) {
    if (!level.timed() || level.timeLeft <= 0) return;
    // Stops at 0: with 20 ms steps, 30 left becomes 10 and then 0.
    level.timeLeft = level.timeLeft > StepLength ? level.timeLeft - StepLength : 0;
}
}  // namespace

StepEvents stepCave(Cave& cave, uint8_t keys) {
    StepEvents events;
    CaveContext context = contextOf(cave, &events);
    context.keys = keys;
    // The rules see the time at the end of the step: a cave at 40 runs its next step at 60.
    context.now = cave.now + StepLength;
    UseCave use(context);
    // Noted before the step, so PlayerDied is reported only by the step in which the player dies.
    bool wasDead = cave.hasPlayer && cave.player.dead;
    cave.now = context.now;
    // Kept equal to cave.now, as the check for a due step reads the level's clock.
    cave.level.stepClock = cave.now;
    advanceObjectFrames(cave.level);
    runWorldStep();
    ++cave.steps;
    countDownTimeLimit(cave.level);
    if (!wasDead && cave.hasPlayer && cave.player.dead)
        reportMechanism(StepEventKind::PlayerDied, cave.player.col, cave.player.row);
    return events;
}

namespace {
PlayOutcome outcomeOf(const Level* level, const Player* player, int32_t crystalsCollected) {
    if (player && player->dead) return PlayOutcome::Dead;
    // A level that needs 0 crystals is solved at once, unless the player is dead.
    if (level && crystalsCollected >= level->crystalsNeeded) return PlayOutcome::Solved;
    if (level && level->outOfTime()) return PlayOutcome::Dead;
    return PlayOutcome::Running;
}

}  // namespace

PlayOutcome currentOutcome() {
    const CaveContext& cave = caveContext();
    return outcomeOf(cave.level, cave.player, cave.crystalsCollected ? *cave.crystalsCollected : 0);
}

PlayOutcome playOutcome(const Cave& cave) {
    return outcomeOf(&cave.level, cave.hasPlayer ? &cave.player : nullptr, cave.crystalsCollected);
}

bool timeRanOut(const Cave& cave) {
    // Rules out the two verdicts outcomeOf tests before the time, leaving only a Dead that came
    // from the clock.
    return cave.level.outOfTime() && !(cave.hasPlayer && cave.player.dead) &&
           cave.crystalsCollected < cave.level.crystalsNeeded;
}

uint64_t Cave::hash() const {
    Hasher h;
    for (int i = 0; i < CellCount; ++i) {
        const Cell& cell = level.cells[i];
        const CaveObject* o = level.objectIn(cell);
        // With `used` at 1, a reserved cell without an object mixes 1 and an occupied one 3, so
        // the two hash apart.
        h.mix(cell.used | (o ? 2 : 0));
        if (o) mixObject(h, *o, now);
    }
    h.mix(hasPlayer);
    if (hasPlayer) {
        h.mix(player.x | (static_cast<int64_t>(player.y) << 32));
        h.mix(player.dx | (static_cast<int64_t>(player.dy) << 16) | (static_cast<int64_t>(player.dead) << 32) |
              (static_cast<int64_t>(player.facing) << 40));
    }
    // Clamped so that a count out of range cannot take the loop past the slots.
    int monsterCount = monsters.count < 0 ? 0 : monsters.count > MonsterSlots ? MonsterSlots : monsters.count;
    for (int i = 0; i < monsterCount; ++i) {
        const Monster& m = monsters.slots[i];
        h.mix(m.x | (static_cast<int64_t>(m.y) << 32));
        h.mix((m.dx & 0xff) | ((m.dy & 0xff) << 8) | ((m.lastDx & 0xff) << 16) | ((m.lastDy & 0xff) << 24) |
              (static_cast<int64_t>(m.type) << 32) | (static_cast<int64_t>(m.alive) << 40));
    }
    h.mix(crystalsCollected);
    h.mix(level.crystalsNeeded);
    return h.value;
}

// Stricter than the hash: clock and step count are compared too, so the same position at another
// step differs.
bool Cave::sameBytes(const Cave& other) const { return std::memcmp(bytes(), other.bytes(), byteCount()) == 0; }

namespace {
void startCave(Cave& cave) {
    cave.now = 0;
    cave.steps = 0;
    cave.level.stepClock = 0;
}
}  // namespace

int loadCave(Cave& cave, const char* path) {
    cave = Cave{};
    StepEvents ignored;
    UseCave use(contextOf(cave, &ignored));
    int result = readLevelFile(cave.level, path);
    // Set after the read, so the play starts at 0 whatever the reader left in the clocks.
    startCave(cave);
    return result;
}

bool saveCave(const Cave& cave, const char* path) {
    Cave& readOnly = const_cast<Cave&>(cave);  // the writer only reads through the context
    UseCave use(contextOf(readOnly, nullptr));
    return cave.level.saveLevel(path);
}

int loadCaveFromText(Cave& cave, const char* text, std::size_t size, int32_t keptGraphicSet) {
    // Emptied first, so nothing of an earlier cave survives; it also sets hasPlayer to 1, which
    // gives the context below a player to fill in.
    cave = Cave{};
    StepEvents ignored;
    UseCave use(contextOf(cave, &ignored));
    int result = readLevelText(cave.level, text, size, keptGraphicSet);
    startCave(cave);
    return result;
}
