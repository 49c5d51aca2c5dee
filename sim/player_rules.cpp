// The player's rules: one step of walking, and at rest the arrow keys in the order
// down, up, left, right: dig earth, collect crystals, push, or bump what is in the way.
#include "sim/player_rules.h"

#include <array>

#include "app/game_state.h"
#include "app/keys.h"
#include "level/level.h"
#include "sim/cave_object.h"
#include "sim/monster_rules.h"
#include "sim/player.h"
#include "sound/samples.h"
#include "sound/sound_play.h"

namespace {
struct Direction {
    int key;
    int dc, dr;
    int facing;
};
// The first direction that starts a move wins; one that only bumps lets the next be tried.
constexpr std::array<Direction, 4> Directions{{
    {Key::Down, 0, +1, Facing::Down},
    {Key::Up, 0, -1, Facing::Up},
    {Key::Left, -1, 0, Facing::Left},
    {Key::Right, +1, 0, Facing::Right},
}};

bool atRest(const Player& p) { return p.dx == 0 && p.dy == 0; }

// The player enters the neighbouring cell at once and walks there pixel by pixel.
void stepInto(Player& p, const Direction& d) {
    p.col += d.dc;
    p.row += d.dr;
    p.dx = d.dc * MoveSpeed;
    p.dy = d.dr * MoveSpeed;
}

// Digging and collecting destroy the object and empty its cell.
void takeObject(int col, int row) {
    CaveObject* object = objectAt(col, row);
    clearCell(col, row);
    retireObject(object);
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
        playSample(Sample::Dig);
        return;
    case Category::Crystal:
        if (object->isMoving()) break;
        takeObject(col, row);
        stepInto(p, d);
        ++game.crystalsCollected;
        playSample(Sample::CrystalCollected);
        return;
    default:
        if (!canPush(*object, category, d, col + d.dc, row + d.dr)) break;
        startPush(*object, d);
        stepInto(p, d);
        playSample(Sample::Push);
        return;
    }
    object->touch();
}

// Walks the move under way one step; sample 8 sounds while walking, never on top of itself.
void walk(int& position, int& speed, int cell) {
    if (speed == 0) return;
    position += speed;
    if (position == cell * CellSize) speed = 0;
    else playSampleUnlessPlaying(Sample::Walk);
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
    for (const Direction& d : Directions) {
        if (!atRest(p)) return;
        if (game.keys[d.key]) tryDirection(p, d);
    }
}

bool isPlayerAt(int col, int row) { return game.player && game.player->col == col && game.player->row == row; }

bool hitPlayerAt(int col, int row) {
    if (!isPlayerAt(col, row)) return false;
    game.player->dead = 1;
    return true;
}
