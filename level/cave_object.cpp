// SPDX-License-Identifier: GPL-3.0-or-later
// Cave objects: the category of each kind, creation and re-creation in place, the
// cell-by-cell placement and moves, and the trigger and bump reactions.
#include "level/cave_object.h"

#include <array>

#include "level/cave_context.h"
#include "level/frame_timing.h"
#include "level/level.h"
#include "level/step_events.h"
#include "sound/samples.h"

namespace {
struct KindCategory {
    int kind;
    int category;
};

// Every kind not listed is a Fixed tile.
constexpr std::array<KindCategory, 16> MovingCategories{{
    {Kind::Earth, Category::Earth},          {Kind::EarthV, Category::Earth},
    {Kind::EarthW, Category::Earth},         {Kind::EarthA, Category::Earth},
    {Kind::EarthB, Category::Earth},         {Kind::EarthC, Category::Earth},
    {Kind::RollingBoulder, Category::Boulder}, {Kind::PlainBoulder, Category::Boulder},
    {Kind::BrittleBlock, Category::Reactive}, {Kind::Eraser, Category::Reactive},
    {Kind::Bomb, Category::Reactive},        {Kind::CrystalOne, Category::Crystal},
    {Kind::CrystalTwo, Category::Crystal},   {Kind::CrystalZero, Category::Crystal},
    {Kind::CrystalZ, Category::Crystal},     {Kind::CrystalY, Category::Crystal},
}};

// What triggering does to a kind: the kind it turns into in place (or stays), the sample
// it makes, and whose animation times the reaction. Kinds not listed wait for the
// duration the caller gives.
struct TriggerRule {
    int kind;
    int becomes;      // NoKind = stays as it is
    int sample;       // NoSample = silent
    int timedBy;      // animation whose run (all but its last frame) sets the delay; NoKind = fixed
    int fixedDelay;   // ms, when timedBy is NoKind
};
constexpr int NoSample = -1;

constexpr std::array<TriggerRule, 10> TriggerRules{{
    {Kind::FragileBlock, Kind::BreakAnim, NoSample, Kind::BreakAnim, 0},
    {Kind::CrystalEgg, Kind::CrackAnim, NoSample, Kind::CrackAnim, 0},
    {Kind::BrittleBlock, Kind::ShatterAnim, Sample::BrittleShatters, Kind::ShatterAnim, 0},
    {Kind::Eraser, Kind::Puff, NoSample, Kind::Puff, 0},
    {Kind::ErasableWall, Kind::Puff, Sample::WallErased, Kind::Puff, 0},
    {Kind::Bomb, NoKind, NoSample, NoKind, BombFuse},
    {Kind::GravityLever, NoKind, NoSample, NoKind, LeverDelay},
    {Kind::GravityLeverFlipped, NoKind, NoSample, NoKind, LeverDelay},
    {Kind::LiftLowered, Kind::LiftRising, Sample::LiftMoves, Kind::LiftRising, 0},
    {Kind::LiftRaised, Kind::LiftLowering, Sample::LiftMoves, Kind::LiftLowering, 0},
}};

const TriggerRule* triggerRuleFor(int kind) {
    for (const TriggerRule& rule : TriggerRules) {
        if (rule.kind == kind) return &rule;
    }
    return nullptr;
}

// The time an animation takes to reach its last frame. A record without frames takes
// no time rather than a negative one.
int animationRunTime(int animation) {
    int frames = animationFrameCount(animation);
    return frames > 1 ? (frames - 1) * animationFrameDelay(animation) : 0;
}

int32_t currentTime() { return caveContext().now; }

// 0 means "not armed", so a reaction due at clock 0 is armed for 1 ms later instead.
int32_t armedTimeAfter(int delay) {
    int32_t when = currentTime() + delay;
    return when > 0 ? when : 1;
}

Level* currentLevel() { return caveContext().level; }
Cell* cellOfCurrentLevel(int col, int row) {
    Level* level = currentLevel();
    return level ? level->cellAt(col, row) : nullptr;
}

// The mechanisms a trigger sets going, by the kind triggered.
struct TriggerMechanism {
    int kind;
    StepEventKind event;
};
constexpr std::array<TriggerMechanism, 6> TriggerMechanisms{{
    {Kind::FragileBlock, StepEventKind::BlockBreaks},
    {Kind::BrittleBlock, StepEventKind::BlockBreaks},
    {Kind::CrystalEgg, StepEventKind::EggCracks},
    {Kind::LiftLowered, StepEventKind::LiftRises},
    {Kind::GravityLever, StepEventKind::LeverPulled},
    {Kind::GravityLeverFlipped, StepEventKind::LeverPulled},
}};

void reportTriggered(const CaveObject& object) {
    for (const TriggerMechanism& m : TriggerMechanisms) {
        if (m.kind == object.kind) reportMechanism(m.event, object.col, object.row);
    }
}
}  // namespace

int16_t ObjectTable::take() {
    for (int n = 0; n < ObjectSlots; ++n) {
        int slot = (searchFrom + n) % ObjectSlots;
        if (taken[slot]) continue;
        taken[slot] = 1;
        searchFrom = (slot + 1) % ObjectSlots;
        return static_cast<int16_t>(slot);
    }
    return NoObject;
}

// A free slot is kept zeroed, so two caves that hold the same objects have the same bytes.
void ObjectTable::release(int16_t slot) {
    if (slot < 0 || slot >= ObjectSlots || !taken[slot]) return;
    taken[slot] = 0;
    slots[slot] = CaveObject{};
}

int categoryOf(int kind) {
    for (const KindCategory& entry : MovingCategories) {
        if (entry.kind == kind) return entry.category;
    }
    return Category::Fixed;
}

void CaveObject::create(int newKind, int newX, int newY, int newSourceChar) {
    x = newX;
    y = newY;
    col = newX / CellSize;
    row = newY / CellSize;
    dx = 0;
    dy = 0;
    placeInCell(0, 0);
    sourceChar = newSourceChar;
    targetCol = NoTarget;
    targetRow = NoTarget;
    lastDx = 0;
    lastDy = 0;
    triggerTime = 0;
    frozenUntil = 0;
    category = categoryOf(newKind);
    kind = newKind;
    if (kind == Kind::LiftRaised) replaceCell(col, row - 1, Kind::Placeholder);
    frameCount = animationFrameCount(kind);
    frameDelay = animationFrameDelay(kind);
    frame = 0;
    nextFrameTime = 0;
}

void CaveObject::placeInCell(int dc, int dr) {
    Cell* cell = cellOfCurrentLevel(col + dc, row + dr);
    if (!cell) return;
    Level& level = *currentLevel();
    int16_t slot = level.objects.slotOf(this);
    if (slot == NoObject) return;
    // An object overwritten in its cell leaves play; its slot is freed once the step is over.
    if (cell->holdsObject() && cell->slot != slot) retireObject(level.objectIn(*cell));
    cell->slot = slot;
    cell->used = 1;
}

void CaveObject::emptyCell(int dc, int dr) {
    Cell* cell = cellOfCurrentLevel(col + dc, row + dr);
    if (cell) *cell = Cell{};
}

void CaveObject::reserveCell(int dc, int dr) {
    Cell* cell = cellOfCurrentLevel(col + dc, row + dr);
    if (cell) cell->used = 1;
}

// The object belongs to the destination at once; the cell it leaves stays reserved.
void CaveObject::startMove(int stepCol, int stepRow) {
    dx = stepCol * MoveSpeed;
    dy = stepRow * MoveSpeed;
    emptyCell(0, 0);
    reserveCell(0, 0);
    col += stepCol;
    row += stepRow;
    placeInCell(0, 0);
}

void CaveObject::startMoveLeft() { startMove(-1, 0); }
void CaveObject::startMoveRight() { startMove(1, 0); }
void CaveObject::startMoveUp() { startMove(0, -1); }
void CaveObject::startMoveDown() { startMove(0, 1); }

void CaveObject::trigger(int duration) {
    if (triggerTime != 0) return;
    reportTriggered(*this);
    const TriggerRule* rule = triggerRuleFor(kind);
    if (!rule) {
        triggerTime = armedTimeAfter(duration == 0 ? DefaultTriggerDelay : duration);
        return;
    }
    if (rule->becomes != NoKind) {
        releaseCellBeingLeft(*this);
        create(rule->becomes, col * CellSize, row * CellSize, 0);
    }
    if (rule->sample != NoSample) reportSample(rule->sample);
    triggerTime = armedTimeAfter(rule->timedBy != NoKind ? animationRunTime(rule->timedBy) : rule->fixedDelay);
}

// The rule for a move that never ends: an object taken out of play while it moves (a
// burst or remains replacing it, a blast removing it, an Eraser erasing it) or re-created
// in place frees the cell it was leaving. A bare reservation otherwise keeps its cell,
// but this one would be kept for good, since no move end will ever clear it.
void releaseCellBeingLeft(const CaveObject& object) {
    if (!object.isMoving()) return;
    int dc = object.dx > 0 ? -1 : object.dx < 0 ? 1 : 0;
    int dr = object.dy > 0 ? -1 : object.dy < 0 ? 1 : 0;
    Cell* cell = cellOfCurrentLevel(object.col + dc, object.row + dr);
    if (cell && !cell->holdsObject()) cell->used = 0;
}

void CaveObject::touch() {
    if (isMoving() || triggerTime != 0) return;
    if (kind == Kind::BrittleBlock || kind == Kind::GravityLever || kind == Kind::GravityLeverFlipped) trigger(0);
    reportSample(Sample::Bump, true);
}

void CaveObject::freezeAfterTeleport() {
    if (frozenUntil == 0) frozenUntil = currentTime() + TeleportFreeze;
}

void CaveObject::advanceFrame() {
    if (!frameDue(currentTime())) return;
    nextFrameTime = currentTime() + frameDelay;
    if (++frame >= frameCount) frame = 0;
}

CaveObject* objectAt(int col, int row) {
    Level* level = currentLevel();
    Cell* cell = level ? level->cellAt(col, row) : nullptr;
    return cell ? level->objectIn(*cell) : nullptr;
}

CaveObject* spawnObject(int kind, int x, int y, int sourceChar) {
    Level* level = currentLevel();
    if (!level) return nullptr;
    int16_t slot = level->objects.take();
    if (slot == NoObject) return nullptr;  // a full table: the object is not made
    CaveObject& object = level->objects.slots[slot];
    object.create(kind, x, y, sourceChar);  // the cell holds it now
    return &object;
}

void spawnAt(int col, int row, int kind) {
    if (!cellOfCurrentLevel(col, row)) return;
    spawnObject(kind, col * CellSize, row * CellSize, 0);
}

void replaceCell(int col, int row, int kind) {
    Cell* cell = cellOfCurrentLevel(col, row);
    if (!cell) return;
    if (cell->holdsObject()) {
        retireObject(currentLevel()->objectIn(*cell));
        *cell = Cell{};
    }
    if (kind != NoKind) spawnAt(col, row, kind);
}

void retireObject(CaveObject* object) {
    Level* level = currentLevel();
    if (!object || !level) return;
    int16_t slot = level->objects.slotOf(object);
    if (slot == NoObject) return;
    ObjectTable& table = level->objects;
    for (int i = 0; i < table.detachedCount; ++i) {
        if (table.detached[i] == slot) return;  // already waiting
    }
    releaseCellBeingLeft(*object);  // every way out of play passes here
    // Every slot fits in the list, so each detached object is waiting there.
    if (table.detachedCount < ObjectSlots) table.detached[table.detachedCount++] = slot;
}

namespace {
bool heldBy(const Level& level, int16_t slot) {
    for (const Cell& cell : level.cells) {
        if (cell.slot == slot) return true;
    }
    return false;
}
}  // namespace

void reclaimDetachedObjects() {
    Level* level = currentLevel();
    if (!level) return;
    ObjectTable& table = level->objects;
    for (int i = 0; i < table.detachedCount; ++i) {
        if (!heldBy(*level, table.detached[i])) table.release(table.detached[i]);
        table.detached[i] = 0;
    }
    table.detachedCount = 0;
}
