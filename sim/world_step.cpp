// SPDX-License-Identifier: GPL-3.0-or-later
// The world step and the per-step rules of every cave object: falling and landing,
// sliding, rolling off and on, lifts, teleports, armed timers, blasts and erasers.
#include "sim/world_step.h"

#include <array>
#include <cstdint>

#include "level/cave_context.h"
#include "level/cave_object.h"
#include "level/frame_timing.h"
#include "level/level.h"
#include "level/monsters.h"
#include "level/player.h"
#include "level/step_events.h"
#include "sim/cave.h"
#include "sim/monster_rules.h"
#include "sim/player_rules.h"
#include "sound/samples.h"

namespace {
int32_t clockNow() { return caveContext().now; }

// Every object asks these of its neighbours in every step, so they read the current grid
// directly; they answer exactly as the level's queries of the same meaning.
[[gnu::always_inline]] inline Level* steppedLevel() { return caveContext().level; }
[[gnu::always_inline]] inline const Cell* gridCell(int col, int row) {
    Level* level = steppedLevel();
    return level && insideGrid(col, row) ? &level->cells[cellIndex(col, row)] : nullptr;
}
[[gnu::always_inline]] inline bool freeCell(int col, int row) {
    const Cell* cell = gridCell(col, row);
    return cell && !cell->holdsObject() && cell->used == 0;
}
[[gnu::always_inline]] inline CaveObject* objectIn(int col, int row) {
    Level* level = steppedLevel();
    if (!level || !insideGrid(col, row)) return nullptr;
    return level->objectOfCell(cellIndex(col, row));
}
[[gnu::always_inline]] inline int kindIn(int col, int row) {
    const CaveObject* object = objectIn(col, row);
    return object ? object->kind : 0;
}
[[gnu::always_inline]] inline int categoryIn(int col, int row) {
    const CaveObject* object = objectIn(col, row);
    return object ? object->category : Category::None;
}

// Boulders, reactive objects and crystals fall, roll and ride lifts; nothing else moves by itself.
bool isLoose(int category) {
    return category == Category::Boulder || category == Category::Reactive || category == Category::Crystal;
}

// Others roll off the round things only, never off a reactive object, a tile or earth.
bool canBeRolledOff(int category) { return category == Category::Boulder || category == Category::Crystal; }

bool isLiftBase(int kind) {
    return kind == Kind::LiftLowered || kind == Kind::LiftRising || kind == Kind::LiftRaised;
}

// A move's end and a lift's turn clear the cell they leave. Whatever stands there by then
// (a Placeholder, or something a burst put into a cell still being left) is out of play.
void clearLeftCell(CaveObject& o, int dc, int dr) {
    CaveObject* there = objectIn(o.col + dc, o.row + dr);
    if (there && there != &o) retireObject(there);
    o.emptyCell(dc, dr);
}

bool isPlayerOrMonsterAt(int col, int row) { return isPlayerAt(col, row) || isMonsterAt(col, row); }

struct LandingSound {
    int category;
    int sample;
};
// What a falling object sounds like when it lands on something, by its own category.
constexpr std::array<LandingSound, 3> LandingSounds{{
    {Category::Boulder, Sample::BoulderLands},
    {Category::Crystal, Sample::CrystalLands},
    {Category::Reactive, Sample::ReactiveLands},
}};

void playLandingSound(int category) {
    for (const LandingSound& sound : LandingSounds) {
        if (sound.category == category) reportSample(sound.sample);
    }
}

void triggerAt(int col, int row, int duration) {
    if (CaveObject* object = objectIn(col, row)) object->trigger(duration);
}

// An Eraser that comes to rest beside or on an ErasableWall takes it away with itself.
void eraserCheck(CaveObject& eraser) {
    constexpr std::array<std::array<int, 2>, 3> Sides{{{-1, 0}, {1, 0}, {0, 1}}};  // left, right, below
    for (const auto& [dc, dr] : Sides) {
        int col = eraser.col + dc;
        int row = eraser.row + dr;
        if (kindIn(col, row) != Kind::ErasableWall) continue;
        triggerAt(col, row, 0);
        eraser.trigger(0);
        return;
    }
}

// Sends the object resting on the teleporter to the teleporter's target cell, leaving a
// puff behind; a missing or taken target sends nothing.
void teleport(CaveObject& object, const CaveObject& teleporter) {
    int targetCol = teleporter.targetCol;
    int targetRow = teleporter.targetRow;
    if (!insideGrid(targetCol, targetRow) || !freeCell(targetCol, targetRow)) return;
    reportMechanism(StepEventKind::Teleport, object.col, object.row);
    object.emptyCell(0, 0);
    spawnAt(object.col, object.row, Kind::Puff);
    triggerAt(object.col, object.row, animationFrameCount(Kind::Puff) * animationFrameDelay(Kind::Puff));
    reportMechanism(StepEventKind::PuffRestart, object.col, object.row);  // every departure shows the puff from its start
    object.col = targetCol;
    object.row = targetRow;
    object.x = targetCol * CellSize;
    object.y = targetRow * CellSize;
    object.placeInCell(0, 0);
    object.freezeAfterTeleport();
}

void teleportIfOnTeleporter(CaveObject& object) {
    const CaveObject* below = objectIn(object.col, object.row + 1);
    if (below && below->kind == Kind::Teleporter) teleport(object, *below);
}

// Ends a vertical move cell by cell; true when the landing ends the update.
bool continueVerticalMove(CaveObject& o) {
    o.lastDy = o.dy;
    o.y += o.dy;
    if (o.y != o.row * CellSize) return false;
    if (o.dy < 0) {
        // Only lifts raise things; while the lift stands raised, the Placeholder below stays.
        o.dy = 0;
        if (!isLiftBase(kindIn(o.col, o.row + 2))) clearLeftCell(o, 0, 1);
        return false;
    }
    hitPlayerAt(o.col, o.row + 1);
    o.dy = 0;
    clearLeftCell(o, 0, -1);
    int below = kindIn(o.col, o.row + 1);
    if (below != 0) playLandingSound(o.category);
    if (below == Kind::Bomb) {
        triggerAt(o.col, o.row + 1, 0);
        reportSample(Sample::Crack);
        return true;
    }
    bool crate = o.kind == Kind::Crate;  // a pushed crate breaks nothing it is set down on
    if (below == Kind::FragileBlock && !crate) {
        triggerAt(o.col, o.row + 1, 0);
        reportSample(Sample::Crack);
        return true;
    }
    if (below == Kind::CrystalEgg && !crate) {
        reportSample(Sample::EggCracks);
        triggerAt(o.col, o.row + 1, 0);
    }
    if (below == Kind::Teleporter) teleportIfOnTeleporter(o);
    if (o.kind == Kind::Eraser) eraserCheck(o);
    return false;
}

// A RollingBoulder breaks a FragileBlock it has rolled up against.
void breakFragileAhead(CaveObject& o, int dc) {
    if (o.kind != Kind::RollingBoulder || kindIn(o.col + dc, o.row) != Kind::FragileBlock) return;
    triggerAt(o.col + dc, o.row, 0);
    reportSample(Sample::Crack);
}

// Ends a sideways move; a SlideFloor underneath carries the object on.
void continueHorizontalMove(CaveObject& o) {
    o.lastDx = o.dx;
    o.x += o.dx;
    if (o.x != o.col * CellSize) return;
    int dc = o.dx > 0 ? 1 : -1;
    o.dx = 0;
    clearLeftCell(o, -dc, 0);
    if (kindIn(o.col, o.row + 1) == Kind::SlideFloor && freeCell(o.col + dc, o.row)) {
        if (dc < 0) o.startMoveLeft(); else o.startMoveRight();
    }
    breakFragileAhead(o, dc);
    // A teleporter sends only an object that came to rest on it: one that slides on is
    // still on its way, would keep its speed at the target and leave its last cell reserved.
    if (!o.isMoving() && kindIn(o.col, o.row + 1) == Kind::Teleporter) teleportIfOnTeleporter(o);
    if (o.kind == Kind::Eraser) eraserCheck(o);
}

// A loose object resting on a lowered lift rides it up one cell.
void rideLift(CaveObject& o) {
    if (!isLoose(o.category)) return;
    CaveObject* lift = objectIn(o.col, o.row + 1);
    if (!lift || lift->kind != Kind::LiftLowered) return;
    if (!freeCell(o.col, o.row - 1) || isPlayerOrMonsterAt(o.col, o.row - 1)) return;
    lift->trigger(0);
    o.dy = -MoveSpeed;
    o.emptyCell(0, 0);
    o.reserveCell(0, 0);
    --o.row;
    o.placeInCell(0, 0);
    replaceCell(o.col, o.row + 1, Kind::Placeholder);
}

// A raised lift lowers again once nothing stands on its Placeholder.
void lowerLift(CaveObject& o) {
    if (o.kind != Kind::LiftRaised || objectIn(o.col, o.row - 2) || o.triggerTime != 0) return;
    o.trigger(0);
    clearLeftCell(o, 0, -1);
}

// Once the armed time has passed. True when the object must be removed.
bool fireArmedReaction(CaveObject& o) {
    switch (o.kind) {
    case Kind::CrackAnim:
        replaceCell(o.col, o.row, Kind::CrystalZero);
        return false;
    case Kind::Bomb:
        reportMechanism(StepEventKind::BombBlasts, o.col, o.row);
        reportSample(Sample::BombBlasts);
        blast(o.col, o.row);
        return true;
    case Kind::GravityLever:
    case Kind::GravityLeverFlipped:
        replaceCell(o.col, o.row, o.kind == Kind::GravityLever ? Kind::GravityLeverFlipped : Kind::GravityLever);
        flipLevel();
        reportMechanism(StepEventKind::CaveTurned, o.col, o.row);
        reportSample(Sample::GravityFlip);
        return false;
    case Kind::LiftRising:
        replaceCell(o.col, o.row, Kind::LiftRaised);
        return false;
    case Kind::LiftLowering:
        replaceCell(o.col, o.row, Kind::LiftLowered);
        return false;
    default:
        return true;  // broken blocks, puffs and any tile a blast armed disappear
    }
}

// A loose object falls into a free cell below; a RollingBoulder keeps rolling.
void fallOrRollOn(CaveObject& o) {
    if (o.dx == 0 && o.dy == 0 && freeCell(o.col, o.row + 1) && !isPlayerOrMonsterAt(o.col, o.row + 1)) {
        o.startMoveDown();
    }
    if (o.kind != Kind::RollingBoulder || o.dx != 0) return;
    if (o.dy == 0) {
        // It rolls into the player: the player's cell is no obstacle, it is a victim.
        if (o.lastDx == MoveSpeed && freeCell(o.col + 1, o.row)) {
            o.startMoveRight();
            hitPlayerAt(o.col, o.row);
        } else if (o.lastDx == -MoveSpeed && freeCell(o.col - 1, o.row)) {
            o.startMoveLeft();
            hitPlayerAt(o.col, o.row);
        }
    }
    if (o.dx == 0 && o.dy == 0) o.lastDx = 0;
}

// Whether a resting object may roll off what it rests on towards side dc (-1 left, +1 right).
[[gnu::always_inline]] inline bool canRollOff(const CaveObject& o, int dc) {
    int side = o.col + dc;
    int below = o.row + 1;
    return freeCell(side, o.row) && freeCell(side, below) && holdsNoMover(side, o.row - 1) == 1 &&
           canBeRolledOff(categoryIn(o.col, below)) && !isPlayerAt(o.col, below) &&
           !isPlayerOrMonsterAt(side, o.row) && !isPlayerOrMonsterAt(side, below);
}

// Left first, right only if it is still at rest.
void rollOff(CaveObject& o) {
    if (o.isMoving()) return;
    if (canRollOff(o, -1)) o.startMoveLeft();
    else if (canRollOff(o, +1)) o.startMoveRight();
}

// The end of every full update: only a rolling boulder remembers its way.
void forgetLastMove(CaveObject& o) {
    if (o.kind != Kind::RollingBoulder) o.lastDx = 0;
    o.lastDy = 0;
}

// Whether the whole rule set would leave the object in its cell and change nothing but its
// memory of the last move: at rest, unarmed, not frozen, no raised lift waiting to lower,
// and for the loose kinds nothing below to fall into, ride or roll off, or no way to either
// side. Most of a cave is such objects, so the scan spares them the rule set.
bool hasNothingToDo(const CaveObject& o) {
    if (o.isMoving() || o.triggerTime != 0 || o.frozenUntil != 0 || o.kind == Kind::LiftRaised) return false;
    if (!isLoose(o.category)) return true;
    if (o.kind == Kind::RollingBoulder && o.lastDx != 0) return false;  // it may roll on
    if (!insideGrid(o.col, o.row + 1)) return true;  // the bottom row holds it up
    const Cell& cell = steppedLevel()->cells[cellIndex(o.col, o.row + 1)];
    const CaveObject* below = steppedLevel()->objectIn(cell);
    if (!below) return cell.used != 0;  // a cell still being left is no gap
    if (below->kind == Kind::LiftLowered) return false;
    return !canBeRolledOff(below->category) || (!freeCell(o.col - 1, o.row) && !freeCell(o.col + 1, o.row));
}

void hitCell(int col, int row) {
    triggerAt(col, row, 0);
    hitPlayerAt(col, row);
}

void showBlastAt(int col, int row) { reportEffect(BlastAnimation, BlastDuration, col * CellSize, row * CellSize); }

// An object whose step asked for its removal leaves the cell it belongs to and play.
void removeObject(CaveObject& object) {
    if (objectIn(object.col, object.row) == &object) clearCell(object.col, object.row);
    retireObject(&object);
}


}  // namespace

// One step of one object, always in this order: a move under way, lifts, an armed
// reaction, the rest after a teleport, then falling, rolling on and rolling off.
bool CaveObject::update() {
    if (dy != 0 && continueVerticalMove(*this)) return false;
    if (dx != 0) continueHorizontalMove(*this);
    if (dx == 0 && dy == 0) {
        rideLift(*this);
        lowerLift(*this);
    }
    // Armed: a move under way still ends, but nothing new starts until the reaction.
    if (triggerTime > 0) {
        if (triggerTime > clockNow()) return false;
        return fireArmedReaction(*this);
    }
    if (frozenUntil > 0) {
        if (frozenUntil > clockNow()) return false;
        frozenUntil = 0;
    }
    if (isLoose(category)) {
        fallOrRollOn(*this);
        rollOff(*this);
    }
    forgetLastMove(*this);
    return false;
}

void blast(int col, int row) {
    showBlastAt(col, row);
    // Column 0 and row 0 are never reached, column 19 and row 14 are.
    struct Neighbour {
        int dc, dr;
        bool reached;
    };
    const std::array<Neighbour, 4> neighbours{{
        {-1, 0, col > 1},
        {+1, 0, col < GridColumns - 1},
        {0, -1, row > 1},
        {0, +1, row < GridRows - 1},
    }};
    for (const Neighbour& n : neighbours) {
        if (!n.reached) continue;
        hitCell(col + n.dc, row + n.dr);
        showBlastAt(col + n.dc, row + n.dr);
    }
}

void advanceObjectFrames(Level& level) {
    int32_t now = clockNow();
    for (const Cell& cell : level.cells) {
        CaveObject* object = level.objectIn(cell);
        if (object && object->frameDue(now)) object->advanceFrame();
    }
}

void runWorldStep() {
    UseCave use(caveContext());  // one context for the whole step, however it was found
    CaveContext& cave = caveContext();
    Level* level = cave.level;
    if (!level) return;
    // Each cell is read when the scan reaches it, so an object that moved right or up,
    // ahead of the scan, is updated a second time in the same step.
    for (int row = GridRows - 1; row >= 0; --row) {
        for (int col = 0; col < GridColumns; ++col) {
            CaveObject* object = level->objectOfCell(cellIndex(col, row));
            if (!object) continue;
            if (hasNothingToDo(*object)) forgetLastMove(*object);
            else if (object->update()) removeObject(*object);
        }
    }
    if (cave.monsters) updateMonsters(*cave.monsters);
    if (cave.player) updatePlayer(*cave.player);
    reclaimDetachedObjects();
}

bool levelCompleted() {
    const CaveContext& cave = caveContext();
    return cave.level && cave.crystalsCollected && *cave.crystalsCollected >= cave.level->crystalsNeeded;
}

bool playerDied() {
    const CaveContext& cave = caveContext();
    return cave.player && cave.player->dead != 0;
}
