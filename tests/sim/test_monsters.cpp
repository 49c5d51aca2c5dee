// SPDX-License-Identifier: GPL-3.0-or-later
// Monsters: the wall-following turn table, being crushed from above, the remains of
// each type and the crystal burst.
#include <tuple>
#include <vector>

#include "tests/sim/world_fixture.h"

namespace {
// A cave with a monster of `type` at (col, row) and the given cells (offsets from the
// monster) set; everything else empty.
std::string caveAround(int col, int row, char type, std::initializer_list<std::tuple<int, int, char>> cells,
                       int playerCol = 0, int playerRow = 14) {
    // The monster and the player are written first and the cells last, so an offset of (0, 0), or
    // one that lands on the player, would overwrite them.
    std::vector<std::string> rows(GridRows, std::string(GridColumns, ' '));
    rows[row][col] = type;
    rows[playerRow][playerCol] = 'S';
    for (auto [dc, dr, c] : cells) {
        // Offsets that leave the grid are dropped, so a monster in a corner can be given the same
        // list of neighbours as one in the middle.
        if (insideGrid(col + dc, row + dr)) rows[row + dr][col + dc] = c;
    }
    std::string text = "Test cave\n";
    for (const std::string& r : rows) text += r + "\n";
    return text + "CRYSTALS 5\n";
}

// Stands for the speed of a move to the right or down in the table below; its negative is left or
// up. The other component of a heading is 0.
constexpr int R = MoveSpeed;
}  // namespace

TEST(Monster, PicksItsNextMoveByTheTurnTable) {
    // lastDx and lastDy are the heading of the move just finished, and the walls are offsets from
    // the monster. The expected move is in cells, so (0, 0) means it stays where it is.
    struct Case {
        const char* name;
        int lastDx, lastDy;
        std::initializer_list<std::tuple<int, int, char>> walls;
        int dc, dr;  // the move it starts
    };
    // The monster keeps the wall on its right-hand side: heading right that is below, heading left
    // above, heading down to the left, heading up to the right. It turns to that side only if the
    // cell there is free and the one diagonally behind is filled. For a heading to the right, a
    // wall at (-1, 1) alone gives a turn down, while no wall at all gives straight on. With no
    // heading the order is right, up, left, down.
    const Case cases[] = {
        {"right: the wall below-behind ends, turn down", R, 0, {{-1, 1, 'X'}}, 0, 1},
        {"right: open ground, straight on", R, 0, {}, 1, 0},
        {"right: floor below, straight on", R, 0, {{-1, 1, 'X'}, {0, 1, 'X'}}, 1, 0},
        {"right: blocked ahead, turn up", R, 0, {{1, 0, 'X'}}, 0, -1},
        {"right: blocked ahead and above, turn left", R, 0, {{1, 0, 'X'}, {0, -1, 'X'}}, -1, 0},
        {"right: only down open, but no wall behind: stay", R, 0, {{1, 0, 'X'}, {0, -1, 'X'}, {-1, 0, 'X'}}, 0, 0},
        {"left: the wall above-behind ends, turn up", -R, 0, {{1, -1, 'X'}}, 0, -1},
        {"left: straight on", -R, 0, {}, -1, 0},
        {"left: blocked ahead, turn down", -R, 0, {{-1, 0, 'X'}}, 0, 1},
        {"left: blocked ahead and below, turn right", -R, 0, {{-1, 0, 'X'}, {0, 1, 'X'}}, 1, 0},
        {"down: the wall above-left ends, turn left", 0, R, {{-1, -1, 'X'}}, -1, 0},
        {"down: straight on", 0, R, {}, 0, 1},
        {"down: blocked ahead, turn right", 0, R, {{0, 1, 'X'}}, 1, 0},
        {"down: blocked ahead and right, turn up", 0, R, {{0, 1, 'X'}, {1, 0, 'X'}}, 0, -1},
        {"up: the wall below-right ends, turn right", 0, -R, {{1, 1, 'X'}}, 1, 0},
        {"up: straight on", 0, -R, {}, 0, -1},
        {"up: blocked ahead, turn left", 0, -R, {{0, -1, 'X'}}, -1, 0},
        {"up: blocked ahead and left, turn back down", 0, -R, {{0, -1, 'X'}, {-1, 0, 'X'}}, 0, 1},
        {"none: right first", 0, 0, {}, 1, 0},
        {"none: then up", 0, 0, {{1, 0, 'X'}}, 0, -1},
        {"none: then left", 0, 0, {{1, 0, 'X'}, {0, -1, 'X'}}, -1, 0},
        {"none: then down", 0, 0, {{1, 0, 'X'}, {0, -1, 'X'}, {-1, 0, 'X'}}, 0, 1},
        {"boxed in: stays", 0, 0, {{1, 0, 'X'}, {0, -1, 'X'}, {-1, 0, 'X'}, {0, 1, 'X'}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Cell (10, 7) is far from every edge and from the player at (0, 14), so the listed walls
        // alone decide the move.
        w.load(caveAround(10, 7, 'm', c.walls));
        Monster& m = w.monster(0);
        // The heading is written straight into the loaded monster, as if it had just ended a move.
        // The single step that follows must then choose the next one.
        m.lastDx = c.lastDx;
        m.lastDy = c.lastDy;
        w.step(1);
        // The cell changes in the step the move starts, while the position in x and y catches up
        // over the following steps. That is why one step is enough to see the choice.
        EXPECT_EQ(m.col, 10 + c.dc);
        EXPECT_EQ(m.row, 7 + c.dr);
        EXPECT_EQ(m.dx, c.dc * MoveSpeed);
        EXPECT_EQ(m.dy, c.dr * MoveSpeed);
        // The old heading is cleared in each case, also when the monster stays. A monster that
        // found no way by its heading therefore chooses by the "none" rows the next time.
        EXPECT_EQ(m.lastDx, 0);
        EXPECT_EQ(m.lastDy, 0);
    }
}

TEST(Monster, WalksACellIn20StepsAndFollowsTheWallOnItsRight) {
    World w;
    // Along the top of a block: right to its end, then down its side.
    //        01234567890123456789
    w.load({"", "", "", "", "", "     m", "     XXX"});
    // The monster starts at (5, 5) with no heading, so it tries right first. Moves start in steps
    // 1, 21 and 41 and bring it to column 8. In step 61 the cell below is free and the floor's
    // last cell (7, 6) is diagonally behind, so it turns down.
    int turned = w.stepUntil([&] { return w.monster(0).dy != 0; });
    EXPECT_EQ(turned, 1 + 20 * 3) << "three cells right, then down past the end of the floor";
    EXPECT_EQ(w.monster(0).col, 8);
    EXPECT_EQ(w.monster(0).row, 6);
    // The step that starts a move adds no distance, so x is still exactly on column 8 when the way
    // down begins.
    EXPECT_EQ(w.monster(0).x, 8 * CellSize);
}

TEST(Monster, ABoxedInMonsterWaitsAndLeavesByTheFirstWayThatOpens) {
    World w;
    w.load(caveAround(10, 7, 'm', {{1, 0, 'X'}, {0, -1, 'X'}, {-1, 0, 'X'}, {0, 1, 'X'}}));
    // A walk of one cell takes 20 steps, so 30 are enough to show any move that a boxed-in monster
    // might start.
    w.step(30);
    EXPECT_EQ(w.monster(0).col, 10);
    EXPECT_EQ(w.monster(0).row, 7);
    // Both cells are opened before the next step, so the order of the ways decides and not which
    // cell was opened first.
    replaceCell(10, 8, NoKind);
    replaceCell(9, 7, NoKind);
    w.step(1);
    EXPECT_EQ(w.monster(0).col, 9) << "right, up, left, down: left comes before down";
    EXPECT_EQ(w.monster(0).dx, -MoveSpeed);
}

namespace {
// A monster walled in below a cell of earth, with a boulder resting on the earth; taking
// the earth away lets the boulder fall into the cell above the monster.
std::string monsterUnderBoulder(char type, char left = '+', char right = '+', char below = '+') {
    // The monster stands at (8, 5), the earth at (8, 4) and the boulder at (8, 3). With all four
    // sides filled the monster cannot wander off before the test removes the earth. The tests then
    // take one step and expect the boulder to have started down already in it.
    return caveAround(8, 5, type, {{-1, 0, left}, {1, 0, right}, {0, 1, below}, {0, -1, '-'}, {0, -2, '*'}});
}
}  // namespace

TEST(Monster, OnlyAnObjectMovingDownIntoTheCellAboveCrushesIt) {
    {
        World resting;
        resting.load(caveAround(8, 5, 'm', {{-1, 0, '+'}, {1, 0, '+'}, {0, 1, '+'}, {0, -1, '*'}}));
        // Sixty steps are the time of three cells, long enough for a boulder that was going to
        // fall to have done so.
        resting.step(60);
        EXPECT_EQ(resting.monster(0).alive, 1) << "a boulder at rest on its cell";
        EXPECT_EQ(resting.kind(8, 4), Kind::PlainBoulder);
    }
    {
        World falling;
        falling.load(monsterUnderBoulder('m'));
        // These steps run with the earth still in place, to show that the boulder does no harm
        // while it is held up one cell higher.
        falling.step(5);
        EXPECT_EQ(falling.monster(0).alive, 1);
        replaceCell(8, 4, NoKind);
        falling.step(1);
        EXPECT_EQ(falling.monster(0).alive, 0) << "dies the step the boulder starts into the cell above";
        EXPECT_EQ(falling.count(Sample::MonsterDies), 1);
        EXPECT_FALSE(isMonsterAt(8, 5));
        // The fall covers two cells, row 3 to 4 and 4 to 5. With the step already taken that makes
        // 1 + 20 * 2 = 41, just enough to end it.
        falling.step(40);
        EXPECT_EQ(falling.kind(8, 5), Kind::PlainBoulder) << "and then falls into its cell";
    }
    {
        World pushed;
        // The monster is arriving from the left as the player pushes a boulder over its cell.
        pushed.load(caveAround(8, 5, 'm', {{1, 0, '+'}, {0, 1, '+'}, {-1, -1, '*'}, {-1, 0, '+'}}, 6, 4));
        Monster& m = pushed.monster(0);
        // The monster is put in mid-move, 20 short of its own cell. While it is still moving it
        // does not choose a new way, so it cannot slip up into (8, 4) before the boulder is pushed
        // there.
        m.dx = MoveSpeed;
        m.x = 8 * CellSize - 20;
        pushed.step(1, "R");
        // Makes sure that the boulder really is on its way sideways above the monster; otherwise
        // the checks after it would prove nothing.
        ASSERT_GT(objectAt(8, 4)->dx, 0);
        pushed.step(60);
        EXPECT_EQ(m.alive, 1) << "an object moving sideways over it does not crush";
        EXPECT_EQ(pushed.kind(8, 4), Kind::PlainBoulder) << "nor does it fall into the monster's cell";
    }
}

TEST(Monster, EachTypeLeavesItsOwnRemains) {
    {
        World plain;
        plain.load(monsterUnderBoulder('m'));
        replaceCell(8, 4, NoKind);
        plain.step(1);
        EXPECT_EQ(plain.monster(0).alive, 0);
        EXPECT_EQ(effectCount(), 1);
        EXPECT_EQ(plain.kind(8, 5), -1);
        // The log holds one entry in all, so the death makes a single sound and the boulder, still
        // falling, has made none.
        EXPECT_EQ(SampleLog::entries.size(), 1u);
    }
    {
        World blaster;
        blaster.load(monsterUnderBoulder('n', 'B', 'B', 'B'));
        replaceCell(8, 4, NoKind);
        blaster.step(1);
        // The five are the monster's own cell and the cells above, below, left and right of it.
        // With its own blast that makes six effects.
        EXPECT_EQ(effectCount(), 1 + 5) << "its own blast, then one on its cell and each neighbour";
        for (auto [col, row] : {std::pair{7, 5}, std::pair{9, 5}, std::pair{8, 6}}) {
            EXPECT_EQ(objectAt(col, row), nullptr) << "fragile blocks go at once, without breaking";
            EXPECT_EQ(blaster.cave.cell(col, row).used, 0u);
        }
        // Three blocks are destroyed in the same step, yet the sound is logged once and not once
        // for each block.
        EXPECT_EQ(blaster.count(Sample::Crack), 1);
    }
    {
        World crystal;
        crystal.load(monsterUnderBoulder('o'));
        replaceCell(8, 4, NoKind);
        crystal.step(1);
        EXPECT_EQ(crystal.kind(8, 5), Kind::CrystalTwo);
        EXPECT_EQ(crystal.count(Sample::BigMonsterDies), 1);
        EXPECT_EQ(crystal.kind(8, 4), Kind::PlainBoulder) << "the boulder lands on the crystal";
    }
    {
        World burster;
        burster.load(monsterUnderBoulder('p', 'A', 'X', '+'));
        replaceCell(8, 4, NoKind);
        burster.step(1);
        for (int row = 4; row <= 6; ++row) {
            for (int col = 7; col <= 9; ++col) {
                // The two hard walls beside the monster stay as they are. The other seven of the
                // nine cells turn to crystal, including (8, 4), which the boulder had just started
                // to enter.
                int expected = col == 7 && row == 5 ? Kind::HardWallAlt : col == 9 && row == 5 ? Kind::HardWall
                                                                                               : Kind::CrystalZero;
                EXPECT_EQ(burster.kind(col, row), expected) << col << "," << row;
            }
        }
        EXPECT_EQ(burster.cave.cell(8, 3).used, 0u) << "the crushing boulder's cell is not left reserved";
        EXPECT_EQ(burster.count(Sample::BigMonsterDies), 1);
        // Twenty more steps cover the rest of the fall that had begun, so a boulder that outlived
        // the burst would show up by now.
        burster.step(20);
        EXPECT_EQ(burster.kind(8, 3), -1);
    }
}

TEST(CrystalBurst, IsShiftedInwardAtTheEdgesSparesHardWallsAndThePlayersCell) {
    struct Case {
        int col, row;  // where the type-3 monster dies
        int c0, r0;    // top-left cell of the 3 by 3 block
    };
    // The block is centred on the monster and then moved so that it stays within columns 1 to 18
    // and rows 1 to 13. At (9, 7) it starts at (8, 6) with no shift. At (18, 13) it would start at
    // (17, 12) and is moved to (16, 11). For (0, 0) and (19, 14) the monster's own cell ends up
    // outside the block.
    for (Case c : {Case{1, 1, 1, 1}, Case{0, 0, 1, 1}, Case{19, 14, 16, 11}, Case{18, 13, 16, 11}, Case{9, 7, 8, 6}}) {
        SCOPED_TRACE("at " + std::to_string(c.col) + "," + std::to_string(c.row));
        World w;
        // A hard wall of each kind and the player inside the block, earth and a boulder elsewhere in it.
        w.load(caveAround(c.col, c.row, 'p',
                          {{c.c0 + 1 - c.col, c.r0 - c.row, 'A'},
                           {c.c0 + 2 - c.col, c.r0 - c.row, 'X'},
                           {c.c0 - c.col, c.r0 + 2 - c.row, '-'},
                           {c.c0 + 2 - c.col, c.r0 + 1 - c.row, '*'}},
                          c.c0 + 1, c.r0 + 2));
        ASSERT_EQ(w.monster(0).alive, 1);
        // The monster is killed directly, with no step run since loading, so nothing has moved and
        // the whole grid can be compared with the layout above.
        killMonster(w.monster(0));
        EXPECT_EQ(w.player().dead, 1);
        for (int row = 0; row < GridRows; ++row) {
            for (int col = 0; col < GridColumns; ++col) {
                bool inBlock = col >= c.c0 && col <= c.c0 + 2 && row >= c.r0 && row <= c.r0 + 2;
                // Two walls and the player's cell are spared, which leaves six crystals.
                // Everywhere else the grid must be empty, also where the monster stood if that is
                // outside the block.
                int expected = !inBlock ? -1
                               : col == c.c0 + 1 && row == c.r0 ? Kind::HardWallAlt
                               : col == c.c0 + 2 && row == c.r0 ? Kind::HardWall
                               : col == c.c0 + 1 && row == c.r0 + 2 ? -1  // the player's cell
                                                                    : Kind::CrystalZero;
                EXPECT_EQ(w.kind(col, row), expected) << col << "," << row;
            }
        }
    }
}
