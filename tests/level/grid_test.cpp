// SPDX-License-Identifier: GPL-3.0-or-later
// The level grid: queries at and beyond the borders, reservations, removal,
// the upside-down turn and freeing a level.
#include <gtest/gtest.h>

#include "gfx/effects.h"
#include "play/current_level.h"
#include "tests/support/cave_fixture.h"

namespace {
struct Position {
    int col;
    int row;
};
// Just outside each border; (20, 0) and (-1, 1) would alias real cells if the
// bounds were taken from the cell index alone.
constexpr Position Outside[] = {{-1, 0}, {20, 0}, {0, -1}, {0, 15}, {-1, 1}, {20, 14}, {19, 15}, {-1, -1}};

const char* const WallRow = "####################";
}  // namespace

TEST_F(CaveTest, EveryQueryAnswersZeroOutsideTheGrid) {
    // With a wall in every cell, a query that wraps to a real cell returns something other than
    // zero and is noticed.
    cave.load({WallRow, WallRow, WallRow, WallRow, WallRow, WallRow, WallRow, WallRow, WallRow, WallRow, WallRow,
               WallRow, WallRow, WallRow, WallRow});
    for (Position p : Outside) {
        SCOPED_TRACE(testing::Message() << "col " << p.col << " row " << p.row);
        EXPECT_EQ(categoryAt(p.col, p.row), 0);
        EXPECT_EQ(kindAt(p.col, p.row), 0);
        EXPECT_EQ(isCellFree(p.col, p.row), 0);
        EXPECT_EQ(objectAt(p.col, p.row), nullptr);
        clearCell(p.col, p.row);  // must not touch a neighbouring cell
    }
    // This is checked after all the clearing calls, so a clear outside the grid that hit a real
    // cell shows up as a missing wall.
    for (const Cell& cell : cave.level().cells) EXPECT_TRUE(cell.holdsObject());
    EXPECT_EQ(kindAt(19, 14), Kind::ErasableWall);
    EXPECT_EQ(categoryAt(0, 0), Category::Fixed);
}

// Outside the grid the answer is 0, the same as for a cell with a mover, so a caller cannot take
// the area beyond the border for a place without movers.
TEST_F(CaveTest, HoldsNoMoverIsOneForEmptyCellsInsideAndZeroOutside) {
    cave.load({});
    EXPECT_EQ(holdsNoMover(0, 0), 1);
    EXPECT_EQ(holdsNoMover(19, 14), 1);
    for (Position p : Outside) EXPECT_EQ(holdsNoMover(p.col, p.row), 0) << p.col << "," << p.row;
}

TEST_F(CaveTest, HoldsNoMoverTellsFixedAndEarthFromObjectsThatMove) {
    cave.load({" #-*T1N0O"});
    struct Case {
        int col;
        int category;
        int noMover;
    };
    // Only categories None, Fixed and Earth answer 1. Boulders, reactive objects and crystals
    // count as movers even while they rest.
    const Case cases[] = {{0, Category::None, 1},    {1, Category::Fixed, 1},   {2, Category::Earth, 1},
                          {3, Category::Boulder, 0}, {4, Category::Reactive, 0}, {5, Category::Crystal, 0},
                          {6, Category::Boulder, 0}, {7, Category::Crystal, 0}, {8, Category::Reactive, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(categoryAt(c.col, 0), c.category) << "col " << c.col;
        EXPECT_EQ(holdsNoMover(c.col, 0), c.noMover) << "col " << c.col;
    }
}

TEST_F(CaveTest, AReservedCellIsNotFreeButHoldsNoMover) {
    cave.load({"*"});
    // The move gives the boulder to (0, 1) at once and leaves a reservation at (0, 0). The two
    // queries differ there: isCellFree respects the reservation, holdsNoMover looks for an object
    // only.
    cave.at(0, 0)->startMoveDown();
    EXPECT_EQ(cave.cell(0, 0).used, 1u);
    EXPECT_FALSE(cave.cell(0, 0).holdsObject());
    EXPECT_EQ(isCellFree(0, 0), 0);
    EXPECT_EQ(holdsNoMover(0, 0), 1);
    EXPECT_EQ(isCellFree(0, 2), 1);
}

TEST_F(CaveTest, ClearCellKeepsAReservationAndDetachesAnObjectIntact) {
    cave.load({"*", "", "#"});
    cave.at(0, 0)->startMoveDown();
    clearCell(0, 0);
    EXPECT_EQ(cave.cell(0, 0).used, 1u) << "the reservation of a move under way survives";

    CaveObject* wall = cave.at(0, 2);
    clearCell(0, 2);
    EXPECT_EQ(cave.cell(0, 2).used, 0u);
    EXPECT_FALSE(cave.cell(0, 2).holdsObject());
    // Clearing takes the object out of the grid but leaves its fields alone, so a caller that kept
    // the pointer can still read them until the object is reclaimed.
    EXPECT_EQ(wall->kind, Kind::ErasableWall);
    EXPECT_EQ(wall->y, 80);
    retireObject(wall);  // detached: its slot goes back to the table once reclaimed
}

TEST_F(CaveTest, FlipLevelMirrorsRowsAndKeepsTheMiddleRow) {
    // Row r goes to 14 - r: the boulder moves from 3 to 11, which is y 440, the crystal takes the
    // opposite way, and the wall in row 7 stays.
    cave.load({"", "", "", "*", "", "", "", "#", "", "", "", "1"}, "TELEPORT 0 3 5 6\n");
    CaveObject* boulder = cave.at(0, 3);
    CaveObject* middle = cave.at(0, 7);
    CaveObject* crystal = cave.at(0, 11);
    flipLevel();
    EXPECT_EQ(cave.at(0, 11), boulder);
    EXPECT_EQ(boulder->row, 11);
    EXPECT_EQ(boulder->y, 440);
    EXPECT_EQ(boulder->targetCol, 5) << "teleport targets keep their values";
    EXPECT_EQ(boulder->targetRow, 6);
    EXPECT_EQ(cave.at(0, 7), middle);
    EXPECT_EQ(middle->y, 280);
    EXPECT_EQ(cave.at(0, 3), crystal);
    EXPECT_EQ(crystal->y, 120);
    EXPECT_EQ(cave.at(0, 0), nullptr);
}

TEST_F(CaveTest, FlipLevelTwiceGivesTheGridBackWithMovesStoppedAndReservationsGone) {
    cave.load({"*   #", "    -", "", "", "", "", "", "", "", "", "", "", "", "", "1  T"});
    std::array<CaveObject*, CellCount> before{};
    // Cells are numbered row by row, so the boulder's move from (0, 0) to (1, 0) is a change from
    // index 0 to index 1 in the expected grid.
    for (int i = 0; i < CellCount; ++i) before[i] = cave.level().objectOfCell(i);
    CaveObject* boulder = cave.at(0, 0);
    boulder->startMoveRight();  // now belongs to (1, 0) and reserves (0, 0)
    boulder->x = 10;
    before[0] = nullptr;
    before[1] = boulder;

    flipLevel();
    flipLevel();
    for (int i = 0; i < CellCount; ++i) {
        EXPECT_EQ(cave.level().objectOfCell(i), before[i]) << "cell " << i;
        // A leftover reservation would show as a used cell without an object at index 0, so used
        // must agree with the presence of an object in every cell.
        EXPECT_EQ(cave.level().cells[i].used, before[i] ? 1u : 0u) << "cell " << i;
    }
    EXPECT_EQ(boulder->dx, 0);
    // The stopped boulder goes to the cell it belongs to, 1 * 40, and not back to where its
    // picture was.
    EXPECT_EQ(boulder->x, 40);
    EXPECT_EQ(boulder->col, 1);
}

TEST(FreeLevel, DestroysMonstersAndEffectsWithTheLevel) {
    TestCave cave;
    cave.load({"m  *"});
    // Both lists must exist before the release, or the null checks after it would prove nothing.
    ASSERT_NE(game.monsters(), nullptr);
    ASSERT_NE(effectList, nullptr);
    releaseCurrentLevel();
    EXPECT_EQ(game.level(), nullptr);
    EXPECT_EQ(game.monsters(), nullptr);
    EXPECT_EQ(effectList, nullptr);
}
