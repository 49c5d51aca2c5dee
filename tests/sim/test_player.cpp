// SPDX-License-Identifier: GPL-3.0-or-later
// The player: walking, digging, collecting, pushing, bumping, the order of the keys, and
// being caught by a monster.
#include <algorithm>
#include <tuple>
#include <vector>

#include "sim/cave.h"
#include "tests/sim/world_fixture.h"

namespace {
// Ties a key, in the form World::step takes, to the cell offset it moves the player by and to the
// facing it must leave. Rows count downward, so up is -1.
struct Way {
    const char* keys;
    int dc, dr;
    int facing;
};
constexpr Way Ways[] = {
    {"D", 0, +1, Facing::Down},
    {"U", 0, -1, Facing::Up},
    {"L", -1, 0, Facing::Left},
    {"R", +1, 0, Facing::Right},
};

// A cave text with the given cells set, everything else empty; blanks and cells outside
// the grid set nothing.
std::string caveWith(std::initializer_list<std::tuple<int, int, char>> cells) {
    // Positions here are absolute, and a later entry overwrites an earlier one for the same cell.
    std::vector<std::string> rows(GridRows, std::string(GridColumns, ' '));
    for (auto [col, row, c] : cells) {
        // Skipping blanks matters when a test passes ' ' for a cell that another entry has already
        // filled: it leaves that cell alone instead of clearing it.
        if (c != ' ' && insideGrid(col, row)) rows[row][col] = c;
    }
    std::string text = "Test cave\n";
    for (const std::string& row : rows) text += row + "\n";
    return text + "CRYSTALS 5\n";
}
}  // namespace

TEST(Player, WalksDigsAndCollectsInEachDirectionMovingInAtOnce) {
    struct Target {
        char c;
        int sample;  // played as the player enters; -1 = none
        int crystals;
    };
    for (const Way& way : Ways) {
        // Each target is tried in each of the four directions, every time in a fresh cave, so that
        // sounds and crystals can be counted from zero.
        for (Target t : {Target{' ', -1, 0}, Target{'-', Sample::Dig, 0}, Target{'c', Sample::Dig, 0},
                         Target{'0', Sample::CrystalCollected, 1}, Target{'Y', Sample::CrystalCollected, 1}}) {
            SCOPED_TRACE(std::string(way.keys) + " into '" + t.c + "'");
            World w;
            // The player floats in open space; loose targets rest on a wall so they stay put.
            int col = 10 + way.dc, row = 7 + way.dr;
            // For a move up, the cell under the target is the player's own (10, 7). The blank
            // given there leaves the player in place, and the target rests on the player instead
            // of a wall.
            w.load(caveWith({{10, 7, 'S'}, {col, row, t.c}, {col, row + 1, way.dr < 0 ? ' ' : 'X'}}));
            w.step(1, way.keys);
            Player& p = w.player();
            // After a single step the player already counts as being in the new cell, with the
            // speed set. The position in x and y arrives there only with the 20 steps further
            // down.
            EXPECT_EQ(p.col, col);
            EXPECT_EQ(p.row, row);
            EXPECT_EQ(p.dx, way.dc * MoveSpeed);
            EXPECT_EQ(p.dy, way.dr * MoveSpeed);
            EXPECT_EQ(p.facing, way.facing);
            // The target is gone in the step the player enters, and the player does not make its
            // own cell count as filled.
            EXPECT_TRUE(w.isEmpty(col, row));
            EXPECT_EQ(game.cave->crystalsCollected, t.crystals);
            if (t.sample >= 0) {
                EXPECT_EQ(w.count(t.sample), 1);
            }
            w.step(20);
            EXPECT_EQ(p.x, col * CellSize);
            EXPECT_EQ(p.y, row * CellSize);
            EXPECT_EQ(p.dx + p.dy, 0);
            // The footsteps sound while walking and are never restarted on top of themselves.
            EXPECT_EQ(w.count(Sample::Walk), 19);
            for (const SampleLog::Entry& e : SampleLog::entries) {
                EXPECT_EQ(e.unlessPlaying, e.sample == Sample::Walk);
            }
        }
    }
}

TEST(Player, PushesBouldersAndReactiveObjectsSidewaysAndCratesAnyWayIntoAFreeCellInsideTheGrid) {
    // The object stands next to the player in the direction of the key, and the cell beyond it is
    // one further. Only the player's cell is listed, as the other two follow from it.
    struct Case {
        const char* name;
        int playerCol, playerRow;
        const char* keys;
        char object;
        char beyond;  // what stands behind the object (' ' = nothing)
        bool pushed;
    };
    // The edge cases come in pairs that differ by one cell. From column 17 the object at 18 can
    // move to 19; from column 18 the object is already at 19 and there is no cell beyond it.
    const Case cases[] = {
        {"boulder right", 10, 7, "R", '*', ' ', true},
        {"boulder left", 10, 7, "L", '*', ' ', true},
        {"rolling boulder right", 10, 7, "R", 'N', ' ', true},
        {"reactive object left", 10, 7, "L", 'T', ' ', true},
        {"boulder against a wall", 10, 7, "R", '*', 'X', false},
        {"boulder against earth", 10, 7, "L", '*', '-', false},
        {"boulder not up", 10, 7, "U", '*', ' ', false},
        {"boulder not down", 10, 7, "D", '*', ' ', false},
        {"boulder into column 19", 17, 7, "R", '*', ' ', true},
        {"boulder not past column 19", 18, 7, "R", '*', ' ', false},
        {"boulder into column 0", 2, 7, "L", '*', ' ', true},
        {"boulder not past column 0", 1, 7, "L", '*', ' ', false},
        {"crate right", 10, 7, "R", 'J', ' ', true},
        {"crate left", 10, 7, "L", 'J', ' ', true},
        {"crate up", 10, 7, "U", 'J', ' ', true},
        {"crate down", 10, 7, "D", 'J', ' ', true},
        {"crate against earth", 10, 7, "D", 'J', '-', false},
        {"crate into row 0", 10, 2, "U", 'J', ' ', true},
        {"crate not past row 0", 10, 1, "U", 'J', ' ', false},
        {"crate into row 14", 10, 12, "D", 'J', ' ', true},
        {"crate not past row 14", 10, 13, "D", 'J', ' ', false},
        {"a wall is only bumped", 10, 7, "R", 'X', ' ', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is used without a check for the end, so each key in the table must be one of
        // the four in Ways.
        const Way& way = *std::find_if(std::begin(Ways), std::end(Ways),
                                       [&](const Way& w) { return std::string(w.keys) == c.keys; });
        int objectCol = c.playerCol + way.dc, objectRow = c.playerRow + way.dr;
        int beyondCol = objectCol + way.dc, beyondRow = objectRow + way.dr;
        World w;
        // A loose object rests on a wall (or on the player), so nothing falls before the push.
        bool loose = categoryOf(gridEntryFor(static_cast<uint8_t>(c.object)).value) != Category::Fixed;
        w.load(caveWith({{c.playerCol, c.playerRow, 'S'},
                         {objectCol, objectRow, c.object},
                         {beyondCol, beyondRow, c.beyond},
                         {objectCol, objectRow + 1, loose && way.dr >= 0 ? 'X' : ' '}}));
        // The pointer is kept from before the push, so the checks below can tell that the same
        // object has moved and was not replaced by another of its kind.
        CaveObject* object = objectAt(objectCol, objectRow);
        ASSERT_NE(object, nullptr);
        w.step(1, c.keys);
        Player& p = w.player();
        if (c.pushed) {
            EXPECT_EQ(objectAt(beyondCol, beyondRow), object);
            EXPECT_EQ(object->dx, way.dc * MoveSpeed);
            EXPECT_EQ(object->dy, way.dr * MoveSpeed);
            // The player starts into the object's old cell in the same step as the object leaves
            // it, so the two move on together.
            EXPECT_EQ(p.col, objectCol);
            EXPECT_EQ(p.row, objectRow);
            EXPECT_EQ(w.count(Sample::Push), 1);
        } else {
            EXPECT_EQ(objectAt(objectCol, objectRow), object);
            EXPECT_FALSE(object->isMoving());
            EXPECT_EQ(p.col, c.playerCol);
            EXPECT_EQ(p.row, c.playerRow);
            EXPECT_EQ(w.count(Sample::Push), 0);
            // A refused push still answers the key: it sounds a bump and, as the check after the
            // branches shows, turns the player.
            EXPECT_EQ(w.count(Sample::Bump), 1);
        }
        EXPECT_EQ(p.facing, way.facing);
    }
}

TEST(Player, AMovingCrystalOrBoulderIsNeitherTakenNorPushedNorEvenBumped) {
    for (char object : {'0', '*'}) {
        SCOPED_TRACE(object);
        World w;
        // It falls past the player's right-hand side and comes to rest beside the player.
        w.load(caveWith({{5, 7, 'S'}, {6, 5, object}, {6, 8, 'X'}, {7, 7, 'X'}}));
        // The object falls from row 5 to 7. Step 1 starts the first cell and step 21 the second,
        // so it now belongs to (6, 7), beside the player, but is still moving.
        w.step(21);
        ASSERT_TRUE(objectAt(6, 7) && objectAt(6, 7)->isMoving());
        w.step(5, "R");
        EXPECT_EQ(w.player().col, 5);
        // The key does turn the player, although it has no other effect on a moving object.
        EXPECT_EQ(w.player().facing, Facing::Right);
        EXPECT_EQ(w.count(Sample::Bump) + w.count(Sample::Push) + w.count(Sample::CrystalCollected), 0);
        // The fall ends in step 1 + 20 * 2 = 41. By now 21 + 5 + 20 = 46 steps have run, so the
        // object has come to rest.
        w.step(20);
        EXPECT_FALSE(objectAt(6, 7)->isMoving());
        w.step(1, "R");
        if (object == '0') {
            EXPECT_EQ(game.cave->crystalsCollected, 1);
            EXPECT_EQ(w.player().col, 6);
        } else {
            EXPECT_EQ(w.count(Sample::Bump), 1) << "a resting boulder with a wall behind it is bumped";
        }
    }
}

TEST(Player, KeysAreTriedDownUpLeftRightAndABumpLetsTheNextOneTry) {
    struct Case {
        char below;
        int col, row;  // where the player goes with down and right held
    };
    // With free ground or earth below, down is taken and right is ignored. With a wall below, down
    // is used up by a bump and right is tried in the same step.
    for (Case c : {Case{' ', 5, 6}, Case{'X', 6, 5}, Case{'-', 5, 6}}) {
        SCOPED_TRACE(c.below);
        World w;
        w.load(caveWith({{5, 5, 'S'}, {5, 6, c.below}}));
        w.step(1, "DR");
        EXPECT_EQ(w.player().col, c.col);
        EXPECT_EQ(w.player().row, c.row);
        EXPECT_EQ(w.count(Sample::Bump), c.below == 'X' ? 1 : 0);
    }
    World upAndLeft;
    upAndLeft.load(caveWith({{5, 5, 'S'}}));
    upAndLeft.step(1, "UL");
    EXPECT_EQ(upAndLeft.player().row, 4) << "up comes before left";
    EXPECT_EQ(upAndLeft.player().col, 5);
}

TEST(Player, KeysAtTheGridEdgeDoNothingNotEvenTurn) {
    struct Case {
        const char* keys;
        int col, row;
    };
    for (Case c : {Case{"U", 5, 0}, Case{"D", 5, 14}, Case{"L", 0, 5}, Case{"R", 19, 5}}) {
        SCOPED_TRACE(c.keys);
        World w;
        w.load(caveWith({{c.col, c.row, 'S'}}));
        w.step(3, c.keys);
        EXPECT_EQ(w.player().col, c.col);
        EXPECT_EQ(w.player().row, c.row);
        // At the edge there is no cell to bump into, so unlike a bump against a wall the key
        // neither turns the player nor makes a sound.
        EXPECT_EQ(w.player().facing, Facing::None);
        EXPECT_TRUE(SampleLog::entries.empty());
    }
}

TEST(Player, KeysAreReadOnlyAtRest) {
    World w;
    w.load(caveWith({{5, 5, 'S'}}));
    w.step(1, "R");
    w.step(10, "D");
    EXPECT_EQ(w.player().col, 6);
    EXPECT_EQ(w.player().row, 5);
    // Eleven steps have run but only ten of them added distance, because the step that starts a
    // move does not shift the player.
    EXPECT_EQ(w.player().x, 5 * CellSize + 10 * MoveSpeed);
    // This makes 20 steps, one short of the end of the walk, so the held key must still be
    // ignored.
    w.step(9, "D");
    EXPECT_EQ(w.player().row, 5);
    w.step(1, "D");
    EXPECT_EQ(w.player().row, 6) << "the next move starts the step the last one ends";
}

TEST(Player, AMonsterKillsOnReachingThePlayersCellNotTheCellThePlayerIsLeaving) {
    World w;
    //                         0123456789
    w.load({"", "", "", "", "XXXXXXXXX", "X    S mX", "XXXXXXXXX"});
    // The monster's first move is left, into (6,5); its second into (5,5), which the player leaves.
    w.step(10);
    // The monster has been on its way from column 7 to 6 for ten steps. The player now sets off to
    // column 4 and needs until step 31 to arrive.
    w.step(1, "L");
    // In step 21 the monster reaches column 6 and starts into column 5. The player is still on the
    // way out of that cell but already counts as being in column 4, so it survives.
    w.step(10);
    EXPECT_EQ(w.monster(0).col, 5);
    EXPECT_EQ(w.player().col, 4);
    EXPECT_EQ(w.player().dead, 0);
    // The monster needs 20 steps to finish column 5 and starts into column 4 in step 41, where the
    // player has been at rest since step 31.
    int killed = w.stepUntil([&] { return w.player().dead != 0; });
    EXPECT_EQ(killed, 20) << "killed the step the monster starts into the player's cell";
    EXPECT_EQ(w.monster(0).col, 4);
}
