// SPDX-License-Identifier: GPL-3.0-or-later
// Moving on without falling: slide floors, rolling off, the rolling boulder, lifts and
// the gravity lever.
#include "sim/cave.h"
#include "tests/sim/world_fixture.h"

namespace {
constexpr const char* Floor = "XXXXXXXXXXXXXXXXXXXX";
}

TEST(SlideFloor, CarriesOnlyASidewaysMoveAndOnlyWhileTheNextCellIsFree) {
    {
        World resting;
        resting.load({"S", "", "", "     *", "     C"});
        resting.step(60);
        EXPECT_EQ(resting.kind(5, 3), Kind::PlainBoulder) << "an object at rest on it stays";
    }
    {
        World falling;
        falling.load({"S", "     *", "", "", "     C"});
        falling.step(80);
        EXPECT_EQ(falling.kind(5, 3), Kind::PlainBoulder) << "an object landing on it stays";
        EXPECT_FALSE(objectAt(5, 3)->isMoving());
    }
    {
        World pushed;
        //             01234567890123456789
        pushed.load({"", "", "", " S*     X", "XXXCCCCCCCCX"});
        pushed.step(1, "R");
        int stopped = pushed.stepUntil([&] { return pushed.kind(7, 3) == Kind::PlainBoulder && !objectAt(7, 3)->isMoving(); });
        // Pushed one cell, then slid four more until the wall. A move to the right started
        // during the scan is stepped again when the scan reaches its new cell: 19 steps a cell.
        EXPECT_EQ(stopped, 20 + 4 * 19);
        for (int col = 2; col < 7; ++col) EXPECT_TRUE(pushed.isEmpty(col, 3)) << "column " << col;
    }
}

TEST(RollingOff, EachConditionOnItsOwnDecidesWhetherAnObjectRollsOff) {
    struct Case {
        const char* name;
        const char* above;   // row 2
        const char* object;  // row 3: the object at column 5
        const char* below;   // row 4: what it rests on at column 5
        int dx;              // its velocity after one step
    };
    //      01234567890123456789
    const Case cases[] = {
        {"both sides open: left first", "", "     *", "     *", -MoveSpeed},
        {"right side open", "", "    X*", "     *", +MoveSpeed},
        {"left cell taken", "", "    X*X", "     *", 0},
        {"below-left taken", "", "     *X", "    X*", 0},
        {"a boulder above-left", "    *", "     *X", "     *", 0},
        {"a wall above-left", "    X", "     *X", "     *", -MoveSpeed},
        {"off a crystal", "", "     *X", "     0", -MoveSpeed},
        {"a crystal rolls", "", "     1X", "     *", -MoveSpeed},
        {"a reactive object rolls", "", "     OX", "     *", -MoveSpeed},
        {"never off a reactive object", "", "     *", "     T", 0},
        {"never off a tile", "", "     *", "     X", 0},
        {"never off earth", "", "     *", "     -", 0},
        {"the player left", "", "    S*X", "     *", 0},
        {"the player below-left", "", "     *X", "    S*", 0},
        {"the player below-right", "", "    X*", "     *S", 0},
        {"a monster left", "", "    m*X", "     *", 0},
        {"a monster below-left", "", "     *X", "    m*", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.load({"", "", c.above, c.object, c.below, Floor});
        CaveObject* o = objectAt(5, 3);
        ASSERT_NE(o, nullptr);
        w.step(1);
        EXPECT_EQ(o->dx, c.dx);
        EXPECT_EQ(o->col, 5 + c.dx / MoveSpeed);
    }
}

TEST(RollingOff, NothingInRowZeroEverRollsOff) {
    World w;
    w.load({"     *", "     *", Floor, "S"});
    w.step(40);
    EXPECT_EQ(w.kind(5, 0), Kind::PlainBoulder);
    EXPECT_FALSE(objectAt(5, 0)->isMoving());
}

TEST(RollingBoulder, RollsOnAfterItsFallUntilBlocked) {
    World w;
    //        01234567890123456789
    w.load({"", "", "", "     N", "X    *", Floor});
    int stopped = w.stepUntil([&] { return w.kind(1, 4) == Kind::RollingBoulder && !objectAt(1, 4)->isMoving(); });
    ASSERT_GT(stopped, 0);
    EXPECT_EQ(stopped, 1 + 20 * 5) << "off, down, then three cells on to the left";
    EXPECT_EQ(objectAt(1, 4)->lastDx, 0) << "blocked, it forgets its way";
    EXPECT_EQ(w.count(Sample::BoulderLands), 1);
    w.step(40);
    EXPECT_EQ(w.kind(1, 4), Kind::RollingBoulder);
}

TEST(RollingBoulder, KillsThePlayerItRollsInto) {
    World w;
    w.load({"", "", "", "     N", "X S  *", Floor});
    int killed = w.stepUntil([&] { return w.player().dead != 0; });
    EXPECT_EQ(killed, 20 * 3 + 1) << "killed as it starts into the player's cell";
    EXPECT_EQ(w.kind(2, 4), Kind::RollingBoulder);
}

TEST(RollingBoulder, PushedItKeepsRollingAndBreaksAFragileBlockItReaches) {
    World w;
    //        01234567890123456789
    w.load({"", "", "", " SN    B", Floor});
    w.step(1, "R");
    int broke = w.stepUntil([&] { return w.kind(7, 3) == Kind::BreakAnim; });
    EXPECT_EQ(broke, 20 + 3 * 19) << "pushed one cell, rolled on three (each stepped twice as it starts)";
    EXPECT_EQ(w.count(Sample::Crack), 1);
    EXPECT_EQ(w.kind(6, 3), Kind::RollingBoulder);
    w.step(40);
    EXPECT_EQ(w.kind(6, 3), Kind::RollingBoulder) << "it stopped at the block and stays";
    EXPECT_TRUE(w.isEmpty(7, 3));
}

TEST(Lift, RaisesWhatRestsOnItAndLowersOnceTheLoadIsGone) {
    World w;
    // A crystal on a lowered lift; the player waits beside the cell it is raised into.
    w.load({"", "", "", "", "", "", "", "", "    S", "    X0", "     %"});
    std::vector<int> states{w.kind(5, 10)};
    auto record = [&] {
        if (w.kind(5, 10) != states.back()) states.push_back(w.kind(5, 10));
    };
    int raised = w.stepUntil([&] {
        record();
        return w.kind(5, 10) == Kind::LiftRaised && !objectAt(5, 8)->isMoving();
    });
    ASSERT_GT(raised, 0);
    ASSERT_NE(objectAt(5, 9), nullptr);
    EXPECT_EQ(objectAt(5, 9)->kind, Kind::Placeholder) << "a raised lift fills the cell above it";
    EXPECT_EQ(w.count(Sample::LiftMoves), 1);

    w.step(20);
    EXPECT_EQ(w.kind(5, 10), Kind::LiftRaised) << "it stays raised while its load is there";
    w.step(1, "R");  // the player collects the crystal
    EXPECT_EQ(game.cave->crystalsCollected, 1);
    w.step(1);
    record();
    EXPECT_EQ(w.kind(5, 10), Kind::LiftLowering);
    EXPECT_EQ(objectAt(5, 9), nullptr) << "its placeholder goes as it lowers";
    w.stepUntil([&] {
        record();
        return w.kind(5, 10) == Kind::LiftLowered;
    });
    EXPECT_EQ(states, (std::vector<int>{Kind::LiftLowered, Kind::LiftRising, Kind::LiftRaised, Kind::LiftLowering,
                                        Kind::LiftLowered}));
    EXPECT_EQ(w.count(Sample::LiftMoves), 2);
}

TEST(Lift, DoesNotRaiseIntoThePlayerOrATakenCell) {
    for (const char* above : {"     S", "     X"}) {
        SCOPED_TRACE(above);
        World w;
        w.load({"", "", "", "", "", "", "", "", above, "     0", "     %"});
        w.step(40);
        EXPECT_EQ(w.kind(5, 10), Kind::LiftLowered);
        EXPECT_EQ(w.kind(5, 9), Kind::CrystalZero);
    }
}

TEST(GravityLever, ABumpTurnsTheCaveUpsideDown500msLater) {
    World w;
    //        01234567890123456789
    w.load({"", "", "", "     *", "     X", "", "", "   S&"});
    w.step(1, "R");
    EXPECT_EQ(w.count(Sample::Bump), 1);
    EXPECT_TRUE(SampleLog::entries.back().unlessPlaying);
    int flipped = w.stepUntil([&] { return w.kind(4, 7) == Kind::GravityLeverFlipped; });
    EXPECT_EQ(flipped, LeverDelay / StepLength);
    EXPECT_EQ(w.count(Sample::GravityFlip), 1);
    ASSERT_EQ(w.kind(5, 11), Kind::PlainBoulder);
    EXPECT_EQ(objectAt(5, 11)->y, 11 * CellSize);
    EXPECT_EQ(w.kind(5, 10), Kind::HardWall);
    EXPECT_TRUE(w.isEmpty(5, 3));
    EXPECT_EQ(w.player().col, 3);
    EXPECT_EQ(w.player().row, 7) << "the player is not turned";
    // From there the boulder falls by the usual rules.
    w.step(2);
    EXPECT_GT(objectAt(5, 12)->dy, 0);

    // A second bump turns it back.
    w.step(1, "R");
    w.stepUntil([&] { return w.kind(4, 7) == Kind::GravityLever; });
    EXPECT_EQ(w.count(Sample::GravityFlip), 2);
}

TEST(ScanOrder, RowsFromTheBottomColumnsFromTheLeftAndAMoveRightOrUpIsSteppedTwiceAsItStarts) {
    {
        // The lower boulder of a stack moves first, so the upper one follows a cell behind at once.
        World w;
        w.load({"S", "     *", "     *", "", "", Floor});
        CaveObject* upper = objectAt(5, 1);
        int landed = w.stepUntil([&] { return upper->y == 3 * CellSize; });
        EXPECT_EQ(landed, 1 + 20 + 20 + 20) << "it starts the step the lower one leaves its cell";
    }
    {
        // Slides to the left take 20 steps a cell; a move to the right started during the scan
        // is stepped again when the scan reaches its new cell.
        World w;
        //        01234567890123456789
        w.load({"", "", "", "   X   *S  ", "   CCCCXX"});
        w.step(1, "L");
        int stopped = w.stepUntil([&] { return w.kind(4, 3) == Kind::PlainBoulder && !objectAt(4, 3)->isMoving(); });
        EXPECT_EQ(stopped, 20 * 3);
    }
    {
        // Raised by a lift: the ride starts during the scan and the row above is scanned next.
        World w;
        w.load({"S", "", "", "", "", "", "", "", "", "     0", "     %"});
        CaveObject* crystal = objectAt(5, 9);
        int raised = w.stepUntil([&] { return crystal->row == 8 && !crystal->isMoving(); });
        EXPECT_EQ(raised, 20) << "one step sooner than a fall, which takes 21 from rest";
    }
}
