// SPDX-License-Identifier: GPL-3.0-or-later
// Everything that stands in a cell of the cave: the kinds and their categories, and
// the small operations that create, place, move, trigger and bump an object.
// The per-step rules that use them live in sim/world_step.cpp.
#pragma once
#include <array>
#include <cstdint>

constexpr int MoveSpeed = 2;    // pixels per simulation step for everything that moves
constexpr int StepLength = 20;  // ms per simulation step
constexpr int TeleportFreeze = 1600 / MoveSpeed;  // ms an object rests after a teleport
constexpr int DefaultTriggerDelay = 100;          // ms, for a trigger of duration 0
constexpr int BombFuse = 250;                     // ms from hit to blast
constexpr int LeverDelay = 500;                   // ms from bump to the cave turning over
constexpr int NoKind = -1;                        // replaceCell: leave the cell empty
constexpr int NoTarget = -1;                      // a Teleporter without a destination

// Object kinds are also the numbers of the animations that show them.
namespace Kind {
constexpr int Placeholder = 0;  // the upper cell of a raised Lift
constexpr int HardWall = 3;     // 'X', survives a crystal burst
constexpr int BreakAnim = 7;
constexpr int CrackAnim = 14;
constexpr int ShatterAnim = 21;
constexpr int RollingBoulder = 28;
constexpr int Puff = 40;
constexpr int HardWallAlt = 65;  // 'A', survives a crystal burst
constexpr int FragileBlock = 66;
constexpr int SlideFloor = 67;
constexpr int PlainBoulder = 68;
constexpr int CrystalEgg = 69;
constexpr int CrystalOne = 70;    // '1'
constexpr int CrystalTwo = 71;    // '2', left by a dying type-2 monster
constexpr int CrystalZero = 72;   // '0', hatched from an egg or made by a burst
constexpr int Earth = 73;         // '-'
constexpr int Crate = 74;
constexpr int BrittleBlock = 79;
constexpr int Teleporter = 80;
constexpr int Eraser = 82;
constexpr int ErasableWall = 83;
constexpr int Bomb = 84;
constexpr int EarthV = 86;
constexpr int EarthW = 87;
constexpr int CrystalZ = 88;
constexpr int CrystalY = 89;
constexpr int EarthA = 97;
constexpr int EarthB = 98;
constexpr int EarthC = 99;
constexpr int GravityLever = 210;
constexpr int GravityLeverFlipped = 211;
constexpr int LiftLowered = 214;
constexpr int LiftRising = 215;
constexpr int LiftLowering = 216;
constexpr int LiftRaised = 220;
}  // namespace Kind

namespace Category {
constexpr int None = 0;  // what the grid queries answer for an empty cell
constexpr int Fixed = 1;
constexpr int Earth = 2;
constexpr int Boulder = 3;
constexpr int Reactive = 4;
constexpr int Crystal = 5;
}  // namespace Category

// The behaviour category of a kind; every kind not named here is Fixed.
int categoryOf(int kind);

struct CaveObject {
    int32_t category = Category::Fixed;
    int32_t x = 0;
    int32_t y = 0;
    int32_t col = 0;  // during a move already the destination cell
    int32_t row = 0;
    int32_t kind = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t lastDx = 0;
    int32_t lastDy = 0;
    int32_t triggerTime = 0;  // game clock of the armed reaction; 0 = not armed
    int32_t frozenUntil = 0;  // game clock until which a teleported object rests; 0 = not frozen
    int32_t frameCount = 0;
    int32_t frame = 0;
    int32_t nextFrameTime = 0;
    int32_t frameDelay = 0;
    int32_t sourceChar = 0;  // level-file byte it came from; 0 when made during play
    int32_t targetCol = NoTarget;
    int32_t targetRow = NoTarget;

    // (Re)initialises the object as `kind` at (x, y): also how an object turns into
    // another kind in place.
    void create(int kind, int x, int y, int sourceChar);

    // Cell operations at an offset from the object's own cell, on the current level.
    void placeInCell(int dc, int dr);
    void emptyCell(int dc, int dr);
    void reserveCell(int dc, int dr);

    // Start a one-cell move: the object belongs to the destination at once and the cell
    // it leaves stays reserved until the move ends. Callers test the way first.
    void startMoveLeft();
    void startMoveRight();
    void startMoveUp();
    void startMoveDown();
    bool isMoving() const { return dx != 0 || dy != 0; }

    // Arms the object's reaction; an armed object cannot be re-armed.
    void trigger(int duration);
    // The player bumps the object.
    void touch();
    void freezeAfterTeleport();
    // Whether the object's own animation has a frame due before `now`; most are not.
    bool frameDue(int32_t now) const { return frameCount != 0 && nextFrameTime < now; }
    // Steps the object's own animation once it is due.
    void advanceFrame();
    // One simulation step; true when the world step must remove the object (sim/world_step.cpp).
    bool update();

private:
    void startMove(int stepCol, int stepRow);
};

// Every object of a cave lives in a slot of this table and cells name it by slot, so a
// cave is copied by plain assignment. 300 cells hold at most 300 objects; the rest is
// room for the objects a step detaches and replaces before it reclaims them.
constexpr int ObjectSlots = 512;
constexpr int16_t NoObject = -1;

struct ObjectTable {
    std::array<CaveObject, ObjectSlots> slots{};
    std::array<uint8_t, ObjectSlots> taken{};
    std::array<int16_t, ObjectSlots> detached{};  // slots waiting for the end of the step
    int32_t detachedCount = 0;
    int32_t searchFrom = 0;  // where the next free slot is looked for first

    // A free slot, taken; NoObject when every slot is in use.
    int16_t take();
    void release(int16_t slot);
    void clear() { *this = ObjectTable{}; }
    int16_t slotOf(const CaveObject* object) const {
        return object >= slots.data() && object < slots.data() + ObjectSlots ? static_cast<int16_t>(object - slots.data())
                                                                            : NoObject;
    }
};

// Grid operations on the current level; outside the grid they find nothing and do nothing.
CaveObject* objectAt(int col, int row);
// A new object of `kind` at pixel (x, y), placed into its cell of the current level; null
// (and nothing placed) when the level's object table is full or there is no level.
CaveObject* spawnObject(int kind, int x, int y, int sourceChar);
// A new object of `kind` in the cell, overwriting (detaching) whatever stood there.
void spawnAt(int col, int row, int kind);
// Detaches the cell's object (a bare reservation stays), then creates `kind` there
// unless it is NoKind.
void replaceCell(int col, int row, int kind);

// Detached objects may still be running their own update, so they keep their slot and
// are released only once the step is over. replaceCell, spawnAt and an object placed over
// another retire the object they detach; whoever else detaches an object for good (the
// world step removing one) hands it over with retireObject. reclaimDetachedObjects (end of
// the world step, freeLevel) releases them all, except any that a cell holds again.
void retireObject(CaveObject* object);
// Frees the cell a moving object was leaving, for one taken out of play or re-created in
// place mid-move (retireObject and re-creation call it).
void releaseCellBeingLeft(const CaveObject& object);
void reclaimDetachedObjects();
