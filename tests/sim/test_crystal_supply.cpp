// Whether a cave can still give what it asks: crystals lying about, eggs, and what living
// monsters would leave, against the crystals still needed, before and after a blast.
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
    game.crystalsCollected = 2;
    EXPECT_FALSE(levelBeyondCompletion()) << "a completed level is not lost";
}
