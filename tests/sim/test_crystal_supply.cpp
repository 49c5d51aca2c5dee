// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a cave can still give what it asks: crystals lying about, eggs, and what living
// monsters would leave, against the crystals still needed, before and after a blast.
#include "sim/cave.h"
#include "sim/crystal_supply.h"

#include "tests/sim/world_fixture.h"

TEST(CrystalSupply, CountsCrystalsEggsAndMonsterRemains) {
    struct Case {
        const char* row;
        int supply;
    } cases[] = {
        {"S1 2 0", 3},
        {"S E E", 2},
        {"S  o", 1},   // a jelly leaves one
        {"S  p", 9},   // a spiker's burst fills three by three
        {"S  mn*", 0}, // the others leave none, boulders are no crystals
    };
    for (const Case& c : cases) {
        World world;
        world.load({c.row}, "", 1);
        EXPECT_EQ(crystalsStillToBeHad(), c.supply) << c.row;
    }
}

// A blast that takes the crystal off a bomb leaves too few; the loss shows at once.
TEST(CrystalSupply, ABlastThatDestroysANeededCrystalPutsTheLevelBeyondCompletion) {
    World world;
    world.load({"S * 1", "     ", "  T1 ", "XXXXX"}, "", 2);
    EXPECT_FALSE(levelBeyondCompletion());
    // The boulder drops onto the bomb, whose blast takes the crystal beside it.
    world.stepUntil([] { return levelBeyondCompletion(); }, 300);
    EXPECT_TRUE(levelBeyondCompletion());
    game.cave->crystalsCollected = 2;
    EXPECT_FALSE(levelBeyondCompletion()) << "a completed level is not lost";
}

// Crystals that still lie in the cave but can never be collected: sealed off by what
// nothing can open or move. Each lost cave has a twin that looks alike but is not lost.
TEST(CrystalSupply, CrystalsSealedOffForGoodPutTheLevelBeyondCompletion) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> rows;
        const char* keywords;
        bool lost;
        int needed = 1;
    } cases[] = {
        {"walled in", {"XXX", "X1X", "XXX", "S"}, "", true},
        {"a lever may turn the cave over", {"XXX", "X1X", "XXX", "S&"}, "", false},
        {"a spiker may burst the walls", {"XXX", "X1X", "XXX", "S  p"}, "", false},
        {"behind a boulder that the crystal itself blocks", {"XXXXX", "X1*S ", "XXXXX"}, "", true},
        {"on a boulder that can be pushed aside", {"XXXXX", "XX1XX", "X *S ", "XXXXX"}, "", false},
        {"in an egg that nothing can ever reach", {"  X", "S E"}, "", true},
        {"in an egg a boulder can fall onto", {"  *", "  -", "S E"}, "", false},
        {"beside a bomb that nothing can set off", {"XXXXXXX", "XS TX1X", "XXXXXXX"}, "", true},
        {"beside a bomb a boulder can be dropped onto",
         {"XXXXXXX", "XS  *-X", "XXX XXX", "XXXTX1X", "XXXXXXX"}, "", false},
        {"beside a bomb whose boulder sits in a corner",
         {"XXXXXXX", "XS   *X", "XXX XXX", "XXXTX1X", "XXXXXXX"}, "", true},
        {"under chalk an eraser can be let down onto",
         {"  S", " XRX", "---X", " X#X", " X1X", " XXX"}, "", false},
        {"under chalk with the only eraser far below",
         {"  S", " X X", "---X", " X#X", " X1X", " XXX", "", "", "     R", "XXXXXXXX"}, "", true},
        {"under an eraser wedged in a shaft",
         {"  S", " X X", "---X", " XRX", " X1X", " X#X", " X1X", " XXX"}, "", true},
        {"in a room a teleporter posts it out of", {"XXXX", "X1XS", "X XX", "XPXX", "XXXX"}, "TELEPORT 1 3 3 5\n", false},
        {"in a room whose teleporter leads nowhere", {"XXXX", "X1XS", "X XX", "XPXX", "XXXX"}, "", true},
        {"from a jelly under a pane with a boulder on it", {"XXXXXX", "X *  X", "XSO  X", "XXoXXX", "XXXXXX"}, "", false},
        {"from a jelly in a room with nothing to fall", {"XXXXXX", "X    X", "XS   X", "XXoXXX", "XXXXXX"}, "", true},
        {"two shafts under chalk, an eraser for each",
         {"XXXXXXX", "XS    X", "X R  RX", "X-- --X", "XX#XX#X", "XX1XX1X", "XXXXXXX"}, "", false, 2},
        {"beside a crate wedged at the foot of a shaft",
         {"XXSXX", "XX XX", "X1J1X", "XXXXX"}, "", true},
        {"beside a crate the player can reach round to push",
         {"XXSXX", "XX  X", "X J X", "XX1XX", "XXXXX"}, "", false},
        {"under a bomb on earth nothing can ever dig or blast away",
         {"XXXXX", "XS XX", "XXTXX", "XX-XX", "XX1XX", "XXXXX"}, "", true},
        {"under a bomb on earth the player can dig into from the side",
         {"XXXXX", "XS XX", "X-TXX", "X--XX", "XX1XX", "XXXXX"}, "", false},
        {"two shafts under chalk, one eraser for both",
         {"XXXXXXX", "XS    X", "X R   X", "X-- --X", "XX#XX#X", "XX1XX1X", "XXXXXXX"}, "", true, 2},
    };
    for (const Case& c : cases) {
        World world;
        world.load(c.rows, c.keywords, c.needed);
        EXPECT_EQ(levelBeyondCompletion(), c.lost) << c.what;
    }
}

// A bomb blasts once: it never walks through what only its own blast opens, nor is it set
// off again somewhere else. Each case arms the bomb at (3, 1) over the wall its blast opens,
// with a second bomb below that only something falling down the shaft can set off.
TEST(CrystalSupply, ABombThatHasBlastedNeverSetsOffAnotherBelowTheWallItOpened) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> rows;
        bool lost;
    } cases[] = {
        {"nothing else can fall down the shaft", {"XXXXXXXX", "XS T   X", "XXXXXXXX", "XXX XXXX", "XXXTX1XX", "XXXXXXXX"}, true},
        {"a boulder can be pushed into the shaft after the blast",
         {"XXXXXXXX", "XX T *SX", "XXXXXXXX", "XXX XXXX", "XXXTX1XX", "XXXXXXXX"}, false},
    };
    for (const Case& c : cases) {
        World world;
        world.load(c.rows, "", 1);
        objectAt(3, 1)->trigger(0);
        EXPECT_EQ(levelBeyondCompletion(), c.lost) << c.what;
    }
}

// A teleporter may put a crystal into the player's own cell, closed in as it is: the player
// steps out and back in to take it.
TEST(CrystalSupply, ACrystalInThePlayersOwnCellCanBeTaken) {
    World world;
    world.load({"XXXX", "XS X", "XXXX"}, "", 1);
    spawnAt(1, 1, Kind::CrystalOne);
    EXPECT_FALSE(levelBeyondCompletion());
}

// The judgement follows play: the boulder pushed into the corner can never come back to
// the shaft over the bomb that holds the crystal in.
TEST(CrystalSupply, PushingTheOnlyBoulderIntoACornerLosesTheCaveAtOnce) {
    World world;
    world.load({"XXXXXXX", "X  S* X", "XXX XXX", "XXXTX1X", "XXXXXXX"}, "", 1);
    EXPECT_FALSE(levelBeyondCompletion());
    EXPECT_GT(world.stepUntil([] { return levelBeyondCompletion(); }, 60, "R"), 0);
}

// Counts set by hand near the end of int are compared without wrapping round.
TEST(CrystalSupply, CountsNearTheEndOfIntAreComparedWithoutOverflow) {
    World world;
    world.load({"S1 2"}, "", 1);
    game.level()->crystalsNeeded = INT32_MAX;
    game.cave->crystalsCollected = INT32_MAX - 1;
    EXPECT_FALSE(levelBeyondCompletion()) << "two crystals lie about and one is needed";
    game.cave->crystalsCollected = INT32_MIN;
    EXPECT_TRUE(levelBeyondCompletion());
}

// Winnable caves the judgement once called lost, each with the route that wins it: every
// reach the judgement takes must be at least as generous as the rules. Checked after every
// step of the route, as the replay checks.
TEST(CrystalSupply, WinnableCavesAreNeverCalledLostAlongTheRouteThatWinsThem) {
    struct Leg {
        int steps;
        const char* keys;
    };
    struct Case {
        const char* what;
        std::initializer_list<const char*> rows;
        int needed;
        std::initializer_list<Leg> route;
    } cases[] = {
        {"a blast cracks an egg whose crystal falls onto a second egg",
         {"XXXXXXXX", "X *    X", "XS-    X", "XXTEXXXX", "XXX XXXX", "XXXEXXXX", "XXXXXXXX"},
         2, {{40, "R"}, {150, ""}, {60, "D"}}},
        {"the crystal of a cracked egg sets off the bomb that opens its own pocket",
         {"XXXXXXXX", "X *    X", "XS-    X", "XXTEXXXX", "XXX XXXX", "XXXTXXXX", "XXXX11XX", "XXXXXXXX"},
         2, {{40, "R"}, {200, ""}, {80, "D"}, {40, "R"}}},
        {"a crate pushed up, across and down onto a bomb",
         {"XXXXXXXXXX", "XXXX  XXXX", "X     XXXX", "X JXX XXXX", "XXSXX XXXX", "XXXXXTX1XX", "XXXXXXXXXX"},
         1, {{20, "U"}, {20, "L"}, {20, "U"}, {60, "R"}, {20, "U"}, {20, "R"}, {40, "D"}, {40, ""}, {40, "D"}, {40, "R"}}},
        {"a blast raises a lift whose upper block takes the wall above it",
         {"XXXXXXXXXX", "X1 XX*XXXX", "XXXXX- SXX", "XX%TTTXXXX", "XXXXXXXXXX"},
         1, {{40, "L"}, {20, "R"}, {150, ""}, {80, "L"}, {20, "U"}, {20, "L"}}},
        {"a boulder rolls off one that is still falling, onto a bomb",
         {"XXXXXXXXXX", "XXX*XXXXXX", "XXX*XXXXXX", "XXX XXXXXX", "XXX  SXXXX", "XXX  XXXXX", "XXXXTX1XXX",
          "XXXXXXXXXX"},
         1, {{200, ""}, {20, "L"}, {40, "D"}, {40, "R"}}},
    };
    for (const Case& c : cases) {
        World world;
        world.load(c.rows, "", c.needed);
        int64_t step = 0, calledLost = -1;
        if (levelBeyondCompletion()) calledLost = 0;
        for (const Leg& leg : c.route)
            for (int i = 0; i < leg.steps && !levelCompleted(); ++i) {
                world.step(1, leg.keys);
                ++step;
                if (calledLost < 0 && !levelCompleted() && levelBeyondCompletion()) calledLost = step;
            }
        EXPECT_TRUE(levelCompleted()) << c.what << ": the route does not win it";
        EXPECT_FALSE(playerDied()) << c.what;
        EXPECT_EQ(calledLost, -1) << c.what << ": called lost after step " << calledLost;
    }
}

// Once lost, lost: a cave judged lost stays so however the judgement would go later (it
// once wavered and the notice showed twice), until the cave is loaded again.
TEST(CrystalSupply, ACaveJudgedLostStaysLostUntilItIsLoadedAgain) {
    World world;
    world.load({"XXX", "X1X", "XXX", "S"}, "", 1);
    EXPECT_TRUE(levelBeyondCompletion());
    replaceCell(1, 2, NoKind);  // the wall opens: judged afresh, the crystal could be had
    world.step();
    EXPECT_TRUE(levelBeyondCompletion()) << "the judgement is kept";
    world.load({"XXX", "X1X", "X X", "S"}, "", 1);
    EXPECT_FALSE(levelBeyondCompletion()) << "a cave loaded again is judged again";
}
