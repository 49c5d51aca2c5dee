// SPDX-License-Identifier: GPL-3.0-or-later
// The player's rules: one step of walking, and at rest the arrow keys in the order
// down, up, left, right: dig earth, collect crystals, push, or bump what is in the way.
#include "sim/player_rules.h"

#include <array>

#include "level/cave_context.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/player.h"
#include "level/step_events.h"
#include "sim/monster_rules.h"
#include "sim/solution_file.h"
#include "sound/samples.h"

namespace {
struct Direction {
    uint8_t key;  // HeldKey bit
    int dc, dr;
    int facing;
};
// The first direction that starts a move wins; one that only bumps lets the next be tried.
constexpr std::array<Direction, 4> Directions{{
    {HeldKey::Down, 0, +1, Facing::Down},
    {HeldKey::Up, 0, -1, Facing::Up},
    {HeldKey::Left, -1, 0, Facing::Left},
    {HeldKey::Right, +1, 0, Facing::Right},
}};

bool atRest(const Player& p) { return p.dx == 0 && p.dy == 0; }

// The player enters the neighbouring cell at once and walks there pixel by pixel.
void stepInto(Player& p, const Direction& d) {
    p.col += d.dc;
    p.row += d.dr;
    p.dx = d.dc * MoveSpeed;
    p.dy = d.dr * MoveSpeed;
}

// Whether a boulder or crystal rests on (col, row), free to fall once the cell below is empty.
bool holdsRestingLoose(int col, int row) {
    const CaveObject* object = objectAt(col, row);
    return object && !object->isMoving() &&
           (object->category == Category::Boulder || object->category == Category::Crystal);
}

// Digging and collecting destroy the object and empty its cell.
void takeObject(int col, int row) {
    CaveObject* object = objectAt(col, row);
    clearCell(col, row);
    retireObject(object);
    if (holdsRestingLoose(col, row - 1)) reportMechanism(StepEventKind::LooseUndermined, col, row - 1);
}

void startPush(CaveObject& object, const Direction& d) {
    if (d.dc < 0) object.startMoveLeft();
    else if (d.dc > 0) object.startMoveRight();
    else if (d.dr < 0) object.startMoveUp();
    else object.startMoveDown();
}

// Boulders and reactive objects go sideways only, and only when resting; a crate goes
// any way. Either needs a free cell behind it inside the grid.
bool canPush(const CaveObject& object, int category, const Direction& d, int beyondCol, int beyondRow) {
    if (!isCellFree(beyondCol, beyondRow)) return false;
    if (category == Category::Fixed) return object.kind == Kind::Crate;
    return d.dr == 0 && !object.isMoving();
}

void tryDirection(Player& p, const Direction& d) {
    int col = p.col + d.dc;
    int row = p.row + d.dr;
    if (!insideGrid(col, row)) return;  // at the edge the key does nothing, not even turn
    p.facing = d.facing;
    int category = categoryAt(col, row);
    CaveObject* object = objectAt(col, row);
    if (category == Category::None) {
        stepInto(p, d);
        return;
    }
    if (!object) return;
    switch (category) {
    case Category::Earth:
        takeObject(col, row);
        stepInto(p, d);
        reportSample(Sample::Dig);
        return;
    case Category::Crystal:
        if (object->isMoving()) break;
        takeObject(col, row);
        stepInto(p, d);
        if (int32_t* collected = caveContext().crystalsCollected) ++*collected;
        reportMechanism(StepEventKind::CrystalCollected, col, row);
        reportSample(Sample::CrystalCollected);
        return;
    default:
        if (!canPush(*object, category, d, col + d.dc, row + d.dr)) break;
        reportMechanism(StepEventKind::Push, col, row, object->kind);
        startPush(*object, d);
        stepInto(p, d);
        reportSample(Sample::Push);
        return;
    }
    object->touch();
}

// Walks the move under way one step; sample 8 sounds while walking, never on top of itself.
void walk(int& position, int& speed, int cell) {
    if (speed == 0) return;
    position += speed;
    if (position == cell * CellSize) speed = 0;
    else reportSample(Sample::Walk, true);
}
}  // namespace

void updatePlayer(Player& p) {
    if (isMonsterAt(p.col, p.row)) {
        p.dead = 1;
        return;
    }
    walk(p.x, p.dx, p.col);
    walk(p.y, p.dy, p.row);
    if (p.dx != 0) return;
    uint8_t keys = caveContext().keys;
    for (const Direction& d : Directions) {
        if (!atRest(p)) return;
        if (keys & d.key) tryDirection(p, d);
    }
}

bool isPlayerAt(int col, int row) {
    const Player* player = caveContext().player;
    return player && player->col == col && player->row == row;
}

bool hitPlayerAt(int col, int row) {
    if (!isPlayerAt(col, row)) return false;
    caveContext().player->dead = 1;
    return true;
}
