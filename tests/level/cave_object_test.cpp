// SPDX-License-Identifier: GPL-3.0-or-later
// Cave objects: categories, creation (the Lift's Placeholder), placement and moves,
// the trigger table, bumping, the teleport freeze and the object's own animation.
#include <gtest/gtest.h>

#include "gfx/animation.h"
#include "sound/samples.h"
#include "tests/support/cave_fixture.h"
#include "tests/support/frame_timings.h"

namespace {
// Gives an animation record a known length, and puts the old one back afterwards.
class AnimationTiming {
public:
    // The member saved_ is built before this constructor body runs, so it captures the timings
    // while they are still the old ones. Calling setFrameTiming any earlier would save the changed
    // values instead.
    AnimationTiming(int number, int frames, int delay) { setFrameTiming(number, frames, delay); }

private:
    SavedFrameTimings saved_;
};
}  // namespace

TEST(CaveObjectCategory, FollowsTheKindTable) {
    struct Case {
        int kind;
        int category;
    };
    // The cases sit on the edges of the kind ranges: 68 is a boulder but 69 is fixed, 73 is earth
    // but 74 is fixed, 87 is earth while 88 and 89 are crystals, and 90 is fixed again. A range
    // check that is off by one fails here.
    const Case cases[] = {
        {73, Category::Earth},   {86, Category::Earth},    {87, Category::Earth},    {97, Category::Earth},
        {98, Category::Earth},   {99, Category::Earth},    {28, Category::Boulder},  {68, Category::Boulder},
        {79, Category::Reactive}, {82, Category::Reactive}, {84, Category::Reactive}, {70, Category::Crystal},
        {71, Category::Crystal}, {72, Category::Crystal},  {88, Category::Crystal},  {89, Category::Crystal},
        {0, Category::Fixed},    {74, Category::Fixed},    {69, Category::Fixed},    {220, Category::Fixed},
        {255, Category::Fixed},  {90, Category::Fixed},    {251, Category::Fixed},
    };
    for (const Case& c : cases) EXPECT_EQ(categoryOf(c.kind), c.category) << "kind " << c.kind;
}

TEST_F(CaveTest, CreateStoresItsCellAndResetsEverything) {
    // The timing has to be in place before the object is made, because creation copies the frame
    // count and delay into the object, where they are read back as 4 and 70.
    AnimationTiming timing(Kind::Bomb, 4, 70);
    cave.load({});
    // Positions are given in pixels at 40 to a cell, so 120 and 80 must come out as column 3, row
    // 2.
    auto* bomb = spawnObject(Kind::Bomb, 3 * 40, 2 * 40, 'T');
    EXPECT_EQ(cave.at(3, 2), bomb);
    EXPECT_EQ(cave.cell(3, 2).used, 1u);
    EXPECT_EQ(bomb->col, 3);
    EXPECT_EQ(bomb->row, 2);
    EXPECT_EQ(bomb->category, Category::Reactive);
    EXPECT_EQ(bomb->sourceChar, 'T');
    EXPECT_EQ(bomb->targetCol, NoTarget);
    EXPECT_EQ(bomb->frameCount, 4);
    EXPECT_EQ(bomb->frameDelay, 70);

    // These fields are made dirty first, so the second create has to reset them and cannot pass on
    // values left from the first.
    bomb->targetCol = 4;
    bomb->triggerTime = 5;
    bomb->frame = 2;
    bomb->create(Kind::CrystalZero, 3 * 40, 2 * 40, 0);
    EXPECT_EQ(cave.at(3, 2), bomb) << "re-created in place";
    EXPECT_EQ(bomb->category, Category::Crystal);
    EXPECT_EQ(bomb->targetCol, NoTarget);
    EXPECT_EQ(bomb->triggerTime, 0);
    EXPECT_EQ(bomb->frame, 0);
    EXPECT_EQ(bomb->sourceChar, 0);
}

TEST_F(CaveTest, ARaisedLiftPutsAPlaceholderAboveItDetachingWhatStoodThere) {
    // Four empty rows put the wall in row 4, directly above the lift that is spawned in row 5.
    cave.load({"", "", "", "", "  #"});
    CaveObject* wall = cave.at(2, 4);
    spawnAt(2, 5, Kind::LiftRaised);
    CaveObject* above = cave.at(2, 4);
    ASSERT_NE(above, nullptr);
    // A different pointer shows that the wall was detached and a new object put in the cell, not
    // the wall turned into a placeholder.
    EXPECT_NE(above, wall);
    EXPECT_EQ(above->kind, Kind::Placeholder);
    EXPECT_EQ(cave.at(2, 5)->kind, Kind::LiftRaised);
    reclaimDetachedObjects();
}

// Row 0 has no row above it, so the raised lift must skip the placeholder. Counting the objects of
// the whole grid also finds one that landed in some other cell through a wrong index.
TEST_F(CaveTest, ARaisedLiftInRowZeroCreatesNothingAbove) {
    cave.load({});
    spawnAt(4, 0, Kind::LiftRaised);
    int objects = 0;
    for (const Cell& cell : cave.level().cells) objects += cell.holdsObject() ? 1 : 0;
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(cave.at(4, 0)->kind, Kind::LiftRaised);
}

TEST_F(CaveTest, StartMoveTakesTheDestinationAndReservesTheCellLeft) {
    struct Case {
        void (CaveObject::*start)();
        int col, row, dx, dy;
    };
    // Each entry names the cell reached from (5, 5) and the speed along one axis, with the other
    // axis at 0.
    const Case cases[] = {{&CaveObject::startMoveLeft, 4, 5, -MoveSpeed, 0},
                          {&CaveObject::startMoveRight, 6, 5, MoveSpeed, 0},
                          {&CaveObject::startMoveUp, 5, 4, 0, -MoveSpeed},
                          {&CaveObject::startMoveDown, 5, 6, 0, MoveSpeed}};
    for (const Case& c : cases) {
        // Loading again for each direction gives a fresh resting boulder at (5, 5) and drops the
        // reservation of the case before.
        cave.load({"", "", "", "", "", "     *"});
        CaveObject* boulder = cave.at(5, 5);
        (boulder->*c.start)();
        EXPECT_EQ(cave.at(c.col, c.row), boulder);
        EXPECT_EQ(boulder->col, c.col);
        EXPECT_EQ(boulder->row, c.row);
        EXPECT_EQ(boulder->dx, c.dx);
        EXPECT_EQ(boulder->dy, c.dy);
        EXPECT_TRUE(boulder->isMoving());
        EXPECT_EQ(boulder->x, 200) << "the picture has not moved yet";
        EXPECT_FALSE(cave.cell(5, 5).holdsObject());
        // A cell marked used without an object is a reservation. It keeps other objects out while
        // the picture of the boulder is still leaving the cell.
        EXPECT_EQ(cave.cell(5, 5).used, 1u);
    }
}

TEST_F(CaveTest, ReplaceCellDetachesTheObjectOrKeepsABareReservation) {
    cave.load({"*", "", "", "#"});
    cave.at(0, 0)->startMoveDown();
    // The boulder already belongs to (0, 1), so only the reservation is left at (0, 0), and
    // replacing it with no kind must not free the cell early.
    replaceCell(0, 0, NoKind);
    EXPECT_EQ(cave.cell(0, 0).used, 1u);

    replaceCell(0, 3, NoKind);
    EXPECT_FALSE(cave.cell(0, 3).holdsObject());
    EXPECT_EQ(cave.cell(0, 3).used, 0u);

    replaceCell(0, 3, Kind::CrystalTwo);
    ASSERT_NE(cave.at(0, 3), nullptr);
    EXPECT_EQ(cave.at(0, 3)->kind, Kind::CrystalTwo);
    EXPECT_EQ(cave.at(0, 3)->sourceChar, 0);
    // As a bare index, column 20 of row 3 is 3 * 20 + 20 = 80, which is also column 0 of row 4, so
    // the column has to be checked by itself.
    replaceCell(20, 3, Kind::CrystalTwo);  // outside: nothing, and nothing wraps into row 4
    EXPECT_EQ(cave.at(0, 4), nullptr);
    reclaimDetachedObjects();
}

TEST_F(CaveTest, TriggerFollowsTheTableForEachKind) {
    // The elements are destroyed in reverse order, so each one undoes its own change and the first
    // one, saved before any change, restores the original timings last.
    const AnimationTiming timings[] = {{Kind::BreakAnim, 5, 60},  {Kind::CrackAnim, 4, 50},
                                       {Kind::ShatterAnim, 3, 80}, {Kind::Puff, 6, 40},
                                       {Kind::LiftRising, 8, 30},  {Kind::LiftLowering, 7, 20}};
    struct Case {
        const char* row;  // the object stands in column 0
        int becomes;
        int delay;
        int sample;  // -1: none
    };
    // Reactions shown by an animation last one frame less than its length: 5 frames of 60 ms give
    // 4 * 60 = 240. The levers, the bomb and ordinary tiles have fixed delays instead.
    const Case cases[] = {
        {"B", Kind::BreakAnim, 4 * 60, -1},
        {"E", Kind::CrackAnim, 3 * 50, -1},
        {"O", Kind::ShatterAnim, 2 * 80, Sample::BrittleShatters},
        {"R", Kind::Puff, 5 * 40, -1},
        {"@", Kind::Puff, 5 * 40, -1},
        {"#", Kind::Puff, 5 * 40, Sample::WallErased},
        {"T", Kind::Bomb, 250, -1},
        {"&", Kind::GravityLever, 500, -1},
        {"\xd3", Kind::GravityLeverFlipped, 500, -1},
        {"%", Kind::LiftRising, 7 * 30, Sample::LiftMoves},
        {"\xdc", Kind::LiftLowering, 6 * 20, Sample::LiftMoves},
        {"X", Kind::HardWall, 100, -1},
        {"*", Kind::PlainBoulder, 100, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        cave.load({"", c.row});
        // The log starts after the load, so the checks below see the sounds of the trigger alone.
        SampleLog samples;
        CaveObject* object = cave.at(0, 1);
        object->trigger(0);
        EXPECT_EQ(cave.at(0, 1), object);
        EXPECT_EQ(object->kind, c.becomes);
        // The fixture's clock stands at 1000, so the shattering block with 2 * 80 is due at 1160.
        EXPECT_EQ(object->triggerTime, 1000 + c.delay);
        if (c.sample >= 0) {
            EXPECT_TRUE(samples.played(c.sample));
        } else {
            EXPECT_TRUE(SampleLog::entries.empty());
        }
    }
}

TEST_F(CaveTest, AnOrdinaryTileWaitsForTheDurationGiven) {
    cave.load({"X"});
    // A duration of 0 gives this tile the default of 100, as in the table test. Here the caller's
    // 300 is used instead, and 1000 + 300 makes 1300.
    cave.at(0, 0)->trigger(300);
    EXPECT_EQ(cave.at(0, 0)->triggerTime, 1300);
}

TEST_F(CaveTest, AnArmedObjectCannotBeTriggeredAgain) {
    AnimationTiming timing(Kind::BreakAnim, 5, 60);
    cave.load({"B"});
    CaveObject* block = cave.at(0, 0);
    block->trigger(0);
    game.now = 1100;
    // With the kind put back, only the pending triggerTime can refuse the second trigger. Arming
    // again at 1100 would give 1340, while the first arming gave 1000 + 4 * 60 = 1240.
    block->kind = Kind::FragileBlock;  // even looking like a fresh block again
    block->trigger(0);
    EXPECT_EQ(block->kind, Kind::FragileBlock);
    EXPECT_EQ(block->triggerTime, 1240);
}

TEST_F(CaveTest, AReactionWithoutAnimationIsArmedAtOnceButStillArmed) {
    AnimationTiming timing(Kind::BreakAnim, 0, 60);
    cave.load({"B"});
    // At time 0 a reaction without any delay would be due at 0, the value that stands for not
    // armed. The result must therefore be raised to 1.
    game.now = 0;
    cave.at(0, 0)->trigger(0);
    EXPECT_GT(cave.at(0, 0)->triggerTime, 0) << "0 would mean never armed, leaving the block stuck";
    EXPECT_LE(cave.at(0, 0)->triggerTime, 1);
}

TEST_F(CaveTest, TriggeringAMovingObjectStopsItInItsCellAndFreesTheCellItLeft) {
    cave.load({"O"});
    CaveObject* block = cave.at(0, 0);
    block->startMoveRight();
    // The block is part of the way into column 1 here. Its column changed when the move started,
    // so stopping puts the picture at 1 * 40 and not back at 0.
    block->x = 16;
    block->trigger(0);
    EXPECT_EQ(block->kind, Kind::ShatterAnim);
    EXPECT_EQ(block->x, 40);
    EXPECT_FALSE(block->isMoving());
    EXPECT_EQ(cave.at(1, 0), block);
    EXPECT_EQ(isCellFree(0, 0), 1);
}

TEST_F(CaveTest, TouchBumpsRestingObjectsOnly) {
    struct Case {
        const char* row;
        bool moving;
        bool armed;
        int kindAfter;
        bool bumpSounds;
    };
    // A touch has an effect only while the object neither moves nor waits for a reaction. In the
    // other rows the kind stays the same and no sound is logged.
    const Case cases[] = {
        {"O", false, false, Kind::ShatterAnim, true},  {"&", false, false, Kind::GravityLever, true},
        {"*", false, false, Kind::PlainBoulder, true}, {"O", true, false, Kind::BrittleBlock, false},
        {"O", false, true, Kind::BrittleBlock, false}, {"1", true, false, Kind::CrystalOne, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " moving " << c.moving << " armed " << c.armed);
        cave.load({c.row});
        CaveObject* object = cave.at(0, 0);
        if (c.moving) object->startMoveDown();
        if (c.armed) object->triggerTime = 5000;
        SampleLog samples;
        object->touch();
        EXPECT_EQ(object->kind, c.kindAfter);
        bool bumped = false;
        // The log is searched for the bump because a touched block may add the sound of its own
        // reaction, as the brittle one does. The bump must also be asked for with unlessPlaying
        // set.
        for (const SampleLog::Entry& e : SampleLog::entries) bumped |= e.sample == Sample::Bump && e.unlessPlaying;
        EXPECT_EQ(bumped, c.bumpSounds);
        if (!c.bumpSounds) {
            EXPECT_TRUE(SampleLog::entries.empty());
        }
    }
}

TEST_F(CaveTest, TouchArmsAGravityLeverForHalfASecond) {
    cave.load({"&"});
    cave.at(0, 0)->touch();
    EXPECT_EQ(cave.at(0, 0)->triggerTime, 1500);
}

TEST_F(CaveTest, FreezeAfterTeleportKeepsTheFirstFreeze) {
    cave.load({"*"});
    CaveObject* boulder = cave.at(0, 0);
    boulder->freezeAfterTeleport();
    EXPECT_EQ(boulder->frozenUntil, 1800);
    // At 1500 the first freeze is still running. Starting it over would move the end to 2300, so
    // the value must stay at 1000 + 800.
    game.now = 1500;
    boulder->freezeAfterTeleport();
    EXPECT_EQ(boulder->frozenUntil, 1800);
}

TEST_F(CaveTest, AdvanceFrameStepsWhenDueAndWraps) {
    AnimationTiming timing(Kind::Bomb, 3, 100);
    // A length of 0 frames stands for a still picture, whose frame must stay at 0 however often it
    // is advanced.
    AnimationTiming still(Kind::PlainBoulder, 0, 100);
    cave.load({"T*"});
    CaveObject* bomb = cave.at(0, 0);
    bomb->advanceFrame();
    EXPECT_EQ(bomb->frame, 1) << "nextFrameTime 0 is due at once";
    EXPECT_EQ(bomb->nextFrameTime, 1100);
    bomb->advanceFrame();
    EXPECT_EQ(bomb->frame, 1) << "not due yet";
    // The next step is counted from the current time, so stepping at 1101 makes 1201 the next due
    // time and 1202 is late enough. The frames go 1, 2 and then back to 0 out of 3.
    game.now = 1101;
    bomb->advanceFrame();
    game.now = 1202;
    bomb->advanceFrame();
    EXPECT_EQ(bomb->frame, 0) << "wraps at frameCount";

    CaveObject* boulder = cave.at(1, 0);
    boulder->advanceFrame();
    EXPECT_EQ(boulder->frame, 0);
}

TEST_F(CaveTest, AnObjectRetiredButHeldByACellAgainSurvivesReclaiming) {
    cave.load({"*"});
    CaveObject* boulder = cave.at(0, 0);
    // The boulder is put up for reclaiming while its cell still holds it. Reclaiming has to look
    // at the grid first, or the cell would be left pointing to an object that is gone.
    retireObject(boulder);
    reclaimDetachedObjects();
    EXPECT_EQ(cave.at(0, 0), boulder);
    EXPECT_EQ(boulder->kind, Kind::PlainBoulder);
}
