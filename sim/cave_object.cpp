// Cave objects: the category of each kind, creation and re-creation in place, the
// cell-by-cell placement and moves, and the trigger and bump reactions.
#include "sim/cave_object.h"

#include <array>

#include "app/game_state.h"
#include "gfx/animation.h"
#include "level/level.h"
#include "sound/samples.h"
#include "sound/sound_play.h"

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

int32_t currentTime() { return static_cast<int32_t>(game.now); }

// 0 means "not armed", so a reaction due at clock 0 is armed for 1 ms later instead.
int32_t armedTimeAfter(int delay) {
    int32_t when = currentTime() + delay;
    return when > 0 ? when : 1;
}

Cell* cellOfCurrentLevel(int col, int row) { return game.level ? game.level->cellAt(col, row) : nullptr; }

// Detached objects wait here until the step that detached them is over.
constexpr int DetachedCapacity = 4096;
std::array<CaveObject*, DetachedCapacity> detachedObjects{};
int detachedCount = 0;
}  // namespace

int categoryOf(int kind) {
    for (const KindCategory& entry : MovingCategories) {
        if (entry.kind == kind) return entry.category;
    }
    return Category::Fixed;
}

CaveObject::CaveObject(int newKind, int newX, int newY, int newSourceChar) {
    create(newKind, newX, newY, newSourceChar);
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
    // An object overwritten in its cell leaves play; its storage goes once the step is over.
    if (cell->object && cell->object != this) retireObject(cell->object);
    cell->object = this;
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
    const TriggerRule* rule = triggerRuleFor(kind);
    if (!rule) {
        triggerTime = armedTimeAfter(duration == 0 ? DefaultTriggerDelay : duration);
        return;
    }
    if (rule->becomes != NoKind) {
        releaseCellBeingLeft(*this);
        create(rule->becomes, col * CellSize, row * CellSize, 0);
    }
    if (rule->sample != NoSample) playSample(rule->sample);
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
    if (cell && !cell->object) cell->used = 0;
}

void CaveObject::touch() {
    if (isMoving() || triggerTime != 0) return;
    if (kind == Kind::BrittleBlock || kind == Kind::GravityLever || kind == Kind::GravityLeverFlipped) trigger(0);
    playSampleUnlessPlaying(Sample::Bump);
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
    Cell* cell = cellOfCurrentLevel(col, row);
    return cell ? cell->object : nullptr;
}

void spawnAt(int col, int row, int kind) {
    if (!cellOfCurrentLevel(col, row)) return;
    new CaveObject(kind, col * CellSize, row * CellSize, 0);  // the cell owns it now
}

void replaceCell(int col, int row, int kind) {
    Cell* cell = cellOfCurrentLevel(col, row);
    if (!cell) return;
    if (cell->object) {
        retireObject(cell->object);
        *cell = Cell{};
    }
    if (kind != NoKind) spawnAt(col, row, kind);
}

void retireObject(CaveObject* object) {
    if (!object) return;
    for (int i = 0; i < detachedCount; ++i) {
        if (detachedObjects[i] == object) return;  // already waiting
    }
    releaseCellBeingLeft(*object);  // every way out of play passes here
    // A full table keeps the object alive rather than free it while it may still run.
    if (detachedCount < DetachedCapacity) detachedObjects[detachedCount++] = object;
}

namespace {
bool heldByCurrentLevel(const CaveObject* object) {
    if (!game.level) return false;
    for (const Cell& cell : game.level->cells) {
        if (cell.object == object) return true;
    }
    return false;
}
}  // namespace

void reclaimDetachedObjects() {
    for (int i = 0; i < detachedCount; ++i) {
        if (!heldByCurrentLevel(detachedObjects[i])) delete detachedObjects[i];
        detachedObjects[i] = nullptr;
    }
    detachedCount = 0;
}
