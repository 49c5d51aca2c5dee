// SPDX-License-Identifier: GPL-3.0-or-later
// Falling, landing and what a landing does to the thing below: bombs, fragile blocks,
// eggs, teleporters and erasers.
#include "tests/sim/world_fixture.h"

namespace {
//                    01234567890123456789
constexpr auto Ruler = "                    ";

std::string rowWith(std::initializer_list<std::pair<int, char>> cells) {
    std::string row(Ruler);
    for (auto [col, c] : cells) row[col] = c;
    return row;
}
}  // namespace

TEST(Falling, ObjectsFallCellByCellAndLandWithTheirCategorysSample) {
    struct Case {
        char object;
        char floor;  // ' ': none, the object falls to the bottom row
        int sample;  // -1: lands silently
    };
    const Case cases[] = {
        {'*', 'X', Sample::BoulderLands}, {'N', 'X', Sample::BoulderLands}, {'0', 'X', Sample::CrystalLands},
        {'Z', '-', Sample::CrystalLands}, {'T', 'X', Sample::ReactiveLands}, {'O', '+', Sample::ReactiveLands},
        {'*', ' ', -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("object ") + c.object + " on '" + c.floor + "'");
        World w;
        std::string top = rowWith({{5, c.object}});
        std::string floor = rowWith({{5, c.floor}});
        w.load({"S", "", top.c_str(), "", "", "", "", "", "", "", "", floor.c_str()});
        int restRow = c.floor == ' ' ? GridRows - 1 : 10;
        // One step to start, then 20 steps per cell.
        w.step(1 + 20 * (restRow - 2) - 1);
        ASSERT_NE(objectAt(5, restRow), nullptr);
        CaveObject& o = *objectAt(5, restRow);
        EXPECT_EQ(o.y, restRow * CellSize - MoveSpeed) << "one step short of arriving";
        w.step(1);
        EXPECT_EQ(o.y, restRow * CellSize);
        EXPECT_FALSE(o.isMoving());
        for (int row = 2; row < restRow; ++row) EXPECT_TRUE(w.isEmpty(5, row)) << "row " << row;
        w.step(30);
        EXPECT_EQ(objectAt(5, restRow), &o);
        int landings = w.count(Sample::BoulderLands) + w.count(Sample::CrystalLands) + w.count(Sample::ReactiveLands);
        EXPECT_EQ(landings, c.sample < 0 ? 0 : 1);
        if (c.sample >= 0) {
            EXPECT_EQ(w.count(c.sample), 1);
        }
    }
}

TEST(Falling, RestingBoulderSparesThePlayerBelowAFallingOneKillsIt) {
    {
        World resting;
        resting.load({"", "", "", "", "    *", "    S", "    X"});
        resting.step(100);
        EXPECT_EQ(resting.player().dead, 0);
        EXPECT_EQ(resting.kind(4, 4), Kind::PlainBoulder);
    }
    {
        World falling;
        falling.load({"", "", "    *", "", "", "    S", "    X"});
        // Killed exactly when the boulder completes its step into the cell above the player.
        int steps = falling.stepUntil([&] { return falling.player().dead != 0; });
        EXPECT_EQ(steps, 1 + 20 * 2);
        ASSERT_NE(objectAt(4, 4), nullptr);
        EXPECT_EQ(objectAt(4, 4)->y, 4 * CellSize);
    }
}

TEST(Falling, ObjectsDoNotFallIntoAMonstersCell) {
    World w;
    // The boulder rests on the monster's walled-in cell, which boxes the monster in.
    w.load({"S", "", "        *", "       XmX", "       XXX"});
    w.step(60);
    EXPECT_EQ(w.kind(8, 2), Kind::PlainBoulder);
    EXPECT_EQ(w.monster(0).alive, 1);
    EXPECT_EQ(w.monster(0).row, 3);
}

TEST(Bomb, ArmedByALandingItBlasts250msLaterAndChainsToItsNeighbour) {
    World w;
    w.load({"S", "    *", "", "    TT", "    XX"});
    int landed = w.stepUntil([&] { return objectAt(4, 3)->triggerTime != 0; });
    ASSERT_GT(landed, 0);
    EXPECT_EQ(w.count(Sample::Crack), 1);
    EXPECT_EQ(w.count(Sample::BoulderLands), 1);
    EXPECT_EQ(objectAt(4, 3)->triggerTime, static_cast<int32_t>(game.now) + BombFuse);
    EXPECT_EQ(objectAt(5, 3)->triggerTime, 0);

    // 250 ms is 12.5 steps: the blast comes with the 13th.
    w.step(12);
    EXPECT_EQ(w.kind(4, 3), Kind::Bomb);
    w.step(1);
    EXPECT_EQ(w.kind(4, 3), -1) << "the first bomb is gone";
    EXPECT_EQ(w.count(Sample::BombBlasts), 1);
    ASSERT_EQ(w.kind(5, 3), Kind::Bomb);
    EXPECT_NE(objectAt(5, 3)->triggerTime, 0) << "its neighbour is armed by the blast";
    EXPECT_NE(objectAt(4, 2)->triggerTime, 0) << "the boulder on top is hit as well";

    w.step(12);
    EXPECT_EQ(w.kind(5, 3), Kind::Bomb);
    w.step(1);
    EXPECT_EQ(w.kind(5, 3), -1) << "the second blasts 250 ms after the first";
    EXPECT_EQ(w.count(Sample::BombBlasts), 2);
}

TEST(Bomb, BlastKillsThePlayerInANeighbourCell) {
    World w;
    w.load({"", "", "   ST", "   XX"});
    objectAt(4, 2)->trigger(0);
    w.step(13);
    EXPECT_EQ(w.kind(4, 2), -1);
    EXPECT_EQ(w.player().dead, 1);
}

TEST(Bomb, BlastReachesColumn19AndRow14ButNeverColumn0OrRow0) {
    struct Case {
        int col, row;
    };
    // Every neighbour of the bomb is a plain tile, so a hit one is armed and a spared one is not.
    for (Case c : {Case{1, 7}, Case{18, 7}, Case{19, 7}, Case{9, 1}, Case{9, 13}, Case{9, 14}, Case{1, 1}}) {
        SCOPED_TRACE("bomb at column " + std::to_string(c.col) + ", row " + std::to_string(c.row));
        World w;
        w.load({"", "", "", "", "", "", "", "", "", "", "          S"});
        for (int dc = -1; dc <= 1; ++dc) {
            for (int dr = -1; dr <= 1; ++dr) replaceCell(c.col + dc, c.row + dr, 1);
        }
        replaceCell(c.col, c.row, Kind::Bomb);
        objectAt(c.col, c.row)->trigger(0);
        w.step(13);
        ASSERT_EQ(w.kind(c.col, c.row), -1) << "the bomb blasted";
        auto armed = [](int col, int row) { return objectAt(col, row) && objectAt(col, row)->triggerTime != 0; };
        EXPECT_EQ(armed(c.col - 1, c.row), c.col > 1) << "left";
        EXPECT_EQ(armed(c.col + 1, c.row), c.col < 19) << "right";
        EXPECT_EQ(armed(c.col, c.row - 1), c.row > 1) << "above";
        EXPECT_EQ(armed(c.col, c.row + 1), c.row < 14) << "below";
        EXPECT_FALSE(armed(c.col - 1, c.row - 1)) << "diagonals are never hit";
        EXPECT_EQ(effectCount(), 1 + (c.col > 1) + (c.col < 19) + (c.row > 1) + (c.row < 14));
        // An ordinary tile that was hit disappears 100 ms later.
        w.step(6);
        EXPECT_EQ(w.kind(c.col - 1, c.row), c.col > 1 ? -1 : 1);
    }
}

TEST(Landing, FallingObjectBreaksFragileBlockAndCracksEggButACrateBreaksNeither) {
    struct Case {
        char target;
        bool crate;   // pushed down by the player instead of falling
        int becomes;  // kind in the target cell right after the landing
        int later;    // kind there 60 steps later (-1 = empty)
    };
    const Case cases[] = {
        {'B', false, Kind::BreakAnim, Kind::PlainBoulder},  // broken, and the boulder falls through
        {'E', false, Kind::CrackAnim, Kind::CrystalZero},
        {'B', true, Kind::FragileBlock, Kind::FragileBlock},
        {'E', true, Kind::CrystalEgg, Kind::CrystalEgg},
        {'T', true, Kind::Bomb, -1},  // but a crate does arm a bomb
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("onto ") + c.target + (c.crate ? " by a crate" : " by a boulder"));
        World w;
        std::string target = rowWith({{4, 'X'}, {5, c.target}, {6, 'X'}});
        if (c.crate) w.load({"", "", "     S", "     J", "", target.c_str(), "     X"});
        else w.load({"S", "", "", "     *", "", target.c_str(), "     X"});
        if (c.crate) w.step(1, "D");
        int steps = w.stepUntil([&] { return !objectAt(5, 4)->isMoving(); });
        ASSERT_GT(steps, 0);
        EXPECT_EQ(w.kind(5, 5), c.becomes);
        EXPECT_EQ(w.count(Sample::EggCracks), c.becomes == Kind::CrackAnim ? 1 : 0);
        EXPECT_EQ(w.count(Sample::Crack), c.becomes == Kind::BreakAnim || c.target == 'T' ? 1 : 0);
        EXPECT_EQ(objectAt(5, 5)->triggerTime != 0, c.target == 'T' || c.becomes == Kind::BreakAnim ||
                                                         c.becomes == Kind::CrackAnim);
        w.step(60);
        EXPECT_EQ(w.kind(5, 5), c.later);
    }
}

TEST(Landing, EggCracksFor300msThenHoldsACrystal) {
    World w;
    w.load({"S", "", "", "     *", "", "    XEX", "     X"});
    w.stepUntil([&] { return w.kind(5, 5) == Kind::CrackAnim; });
    // Three frames of 100 ms: the crack shows until its last frame.
    w.step(14);
    EXPECT_EQ(w.kind(5, 5), Kind::CrackAnim);
    w.step(2);
    EXPECT_EQ(w.kind(5, 5), Kind::CrystalZero);
    EXPECT_EQ(w.kind(5, 4), Kind::PlainBoulder) << "the boulder rests on the new crystal";
}

TEST(Teleporter, SendsAnObjectThatLandsOnItToItsFreeTargetWhereItRests800ms) {
    World w;
    w.load({"S", "     *", "", "     P", "     X"}, "TELEPORT 5 3 15 7\n");
    int landed = w.stepUntil([&] { return w.kind(15, 7) == Kind::PlainBoulder; });
    ASSERT_GT(landed, 0);
    EXPECT_EQ(w.kind(5, 2), Kind::Puff) << "a puff stays where it left";
    EXPECT_EQ(animations[Kind::Puff].frame, 0);
    CaveObject& o = *objectAt(15, 7);
    EXPECT_EQ(o.x, 15 * CellSize);
    EXPECT_EQ(o.y, 7 * CellSize);
    EXPECT_EQ(o.frozenUntil, static_cast<int32_t>(game.now) + TeleportFreeze);
    // The puff runs one full cycle of its animation (5 x 60 ms) and vanishes.
    w.step(14);
    EXPECT_EQ(w.kind(5, 2), Kind::Puff);
    w.step(1);
    EXPECT_TRUE(w.isEmpty(5, 2));
    // 800 ms still, although the cell below is free; then it falls.
    w.step(TeleportFreeze / StepLength - 15 - 1);
    EXPECT_FALSE(o.isMoving());
    EXPECT_EQ(o.row, 7);
    w.step(1);
    EXPECT_GT(o.dy, 0);
}

TEST(Teleporter, WithoutATargetOrWithATakenTargetTheObjectStays) {
    struct Case {
        const char* keywords;
        const char* targetRow;
    };
    for (Case c : {Case{"", ""}, Case{"TELEPORT 5 3 15 7\n", "               X"},
                   Case{"TELEPORT 5 3 25 7\n", ""}}) {
        SCOPED_TRACE(c.keywords);
        World w;
        w.load({"S", "     *", "", "     P", "     X", "", "", c.targetRow}, c.keywords);
        w.step(100);
        EXPECT_EQ(w.kind(5, 2), Kind::PlainBoulder);
        EXPECT_EQ(objectAt(5, 2)->frozenUntil, 0);
    }
}

TEST(Teleporter, AnObjectSlidingOverItIsSentOnlyOnceItHasComeToRest) {
    World w;
    // Pushed right onto a slide floor, the boulder slides on into the cell over the teleporter.
    //                                     01234567890123456789
    w.load({"", "", "", "", "", "", "", "", "", " S*  X", "XXXCPXXXXXXXXXXXXXXX", "", "",
            "               X"},
           "TELEPORT 4 10 15 12\n");
    w.step(1, "R");
    int sent = w.stepUntil([&] { return w.kind(15, 12) == Kind::PlainBoulder; });
    ASSERT_GT(sent, 0);
    // Sent when the slide ended (a move to the right started during the scan is stepped
    // again when the scan reaches its new cell, so the slide takes 19 steps), and nothing
    // it passed is still reserved.
    EXPECT_EQ(sent, 20 + 19);
    CaveObject& o = *objectAt(15, 12);
    EXPECT_FALSE(o.isMoving());
    EXPECT_EQ(o.x, 15 * CellSize);
    EXPECT_EQ(w.cave.cell(3, 9).used, 0u);
    EXPECT_EQ(w.kind(4, 9), Kind::Puff);
    w.step(60);
    EXPECT_EQ(objectAt(15, 12), &o) << "it stays on its ledge at the target";
    EXPECT_TRUE(w.isEmpty(4, 9));
    EXPECT_TRUE(w.isEmpty(3, 9));
}

TEST(Eraser, ComingToRestBesideOrOnAnErasableWallBothVanish) {
    struct Case {
        const char* name;
        const char* landingRow;
        const char* floorRow;
    };
    //        01234567890123456789
    const Case cases[] = {
        {"left", "    #", "    XX"},
        {"right", "      #", "     XX"},
        {"below", "", "     #"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.load({"S", "     R", "", c.landingRow, c.floorRow});
        int gone = w.stepUntil([&] { return w.kind(5, 3) == Kind::Puff; });
        ASSERT_GT(gone, 0);
        EXPECT_EQ(w.count(Sample::WallErased), 1);
        w.step(20);
        for (int col = 3; col <= 7; ++col) {
            EXPECT_NE(w.kind(col, 3), Kind::ErasableWall);
            EXPECT_NE(w.kind(col, 4), Kind::ErasableWall);
        }
        EXPECT_TRUE(w.isEmpty(5, 3));
    }
}

TEST(Eraser, AnEraserAtRestFromTheStartLeavesTheWallAlone) {
    World w;
    w.load({"S", "", "    #R", "    XX"});
    w.step(50);
    EXPECT_EQ(w.kind(4, 2), Kind::ErasableWall);
    EXPECT_EQ(w.kind(5, 2), Kind::Eraser);
}

// Whatever takes a falling boulder out of play part-way through its fall, the cell it was
// leaving is freed with it: a reservation nobody will ever end would hold up what comes next.
TEST(Removal, AFallingBoulderTakenOutOfPlayFreesTheCellItWasLeaving) {
    struct Case {
        const char* how;
        void (*takeOut)(CaveObject& boulder);
    } cases[] = {
        {"armed by a blast, removed when its time comes", [](CaveObject& b) { b.trigger(1); }},
        {"replaced in its cell", [](CaveObject& b) { replaceCell(b.col, b.row, NoKind); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        World w;
        w.load({"S", "    *", "", "", "", "", "    X"});
        ASSERT_GT(w.stepUntil([&] { return objectAt(4, 2) && objectAt(4, 2)->isMoving(); }), 0);
        c.takeOut(*objectAt(4, 2));
        w.step(3);
        EXPECT_EQ(w.kind(4, 2), -1);
        EXPECT_TRUE(w.isEmpty(4, 1)) << "the cell the boulder was leaving stays reserved";
    }
}
