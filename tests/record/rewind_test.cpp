// SPDX-License-Identifier: GPL-3.0-or-later
// Rewinding replays the recording from where the play began: taking k steps back and
// playing the same keys again must give the very cave of a play never rewound.
#include "tests/record/record_fixture.h"

#include <array>

#include "level/cave_object.h"
#include "level/level_file.h"
#include "menu/menu.h"
#include "menu/menu_control.h"
#include "play/keys.h"
#include "sim/cave.h"

using namespace recordtest;

namespace {
struct RewindTest : RecordTest {
    void SetUp() override {
        RecordTest::SetUp();
        writeFile("data/level/small.dat", smallCave());
        writeFile("data/level/fatal.dat", fatalCave());
    }
};
}  // namespace

TEST_F(RewindTest, RewindingThenPlayingTheSameKeysGivesTheCaveOfAPlayNeverRewound) {
    constexpr int64_t Steps = 400;
    start("data/level/small.dat");
    const std::string loaded = savedCave();
    playTo(Steps);
    ASSERT_FALSE(playerDied());
    const std::string straight = savedCave();
    ASSERT_NE(straight, loaded);
    const int32_t straightClock = game.level()->stepClock;
    for (int64_t back : {int64_t{1}, int64_t{37}, RewindSteps, Steps, Steps + 50}) {
        game.now = 1000;
        start("data/level/small.dat");
        playTo(Steps);
        const uint32_t before = game.now;
        ASSERT_TRUE(rewindPlay(back)) << back;
        int64_t expected = back >= Steps ? 0 : Steps - back;
        EXPECT_EQ(currentRecording().steps, expected) << back;
        EXPECT_EQ(game.now, before) << "only the cave's clock goes back, " << back;
        EXPECT_EQ(game.level()->stepClock, static_cast<int32_t>(expected) * StepLength) << back;
        playTo(Steps);
        EXPECT_EQ(savedCave(), straight) << "rewound " << back << " steps";
        EXPECT_EQ(game.level()->stepClock, straightClock) << back;
    }
}

TEST_F(RewindTest, RewindingAtTheStartGivesTheCaveAsLoaded) {
    start("data/level/small.dat");
    const std::string loaded = savedCave();
    EXPECT_TRUE(rewindPlay(RewindSteps));
    EXPECT_EQ(currentRecording().steps, 0);
    EXPECT_EQ(savedCave(), loaded);
    playTo(30);
    EXPECT_TRUE(rewindPlay(RewindSteps));  // fewer steps played than a rewind takes back
    EXPECT_EQ(currentRecording().steps, 0);
    EXPECT_EQ(savedCave(), loaded);
}

TEST_F(RewindTest, RewindingAfterDeathBringsThePlayerBackAlive) {
    start("data/level/fatal.dat");
    int64_t died = 0;
    for (int64_t step = 0; step < 300 && !playerDied(); ++step) {
        hold(step < 20 ? HeldKey::Down : HeldKey::None);
        game.now += StepLength;
        runPlaySteps();
        died = currentRecording().steps;
    }
    ASSERT_TRUE(playerDied());
    ASSERT_GT(died, 20);
    ASSERT_TRUE(rewindPlay(10));
    EXPECT_FALSE(playerDied());
    EXPECT_EQ(currentRecording().steps, died - 10);
    // Played on with no keys the cave kills again at the same step.
    for (int i = 0; i < 10; ++i) {
        game.now += StepLength;
        runPlaySteps();
    }
    EXPECT_TRUE(playerDied());
    EXPECT_EQ(currentRecording().steps, died);
}

// Backspace rewinds during play, so it does on the game-over screen too, as its REWIND does.
TEST_F(RewindTest, BackspaceOnTheGameOverScreenRewinds) {
    start("data/level/fatal.dat");
    for (int64_t step = 0; step < 300 && !playerDied(); ++step) {
        hold(step < 20 ? HeldKey::Down : HeldKey::None);
        game.now += StepLength;
        runPlaySteps();
    }
    ASSERT_TRUE(playerDied());
    testing::internal::CaptureStdout();
    openMenu(MenuId::GameOver);
    game.now += 5000;  // the player looks at the menu a while first
    game.keys[Key::Backspace] = 1;
    runMenus();
    game.keys[Key::Backspace] = 0;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(headMenuId(), 0);
    EXPECT_FALSE(playerDied());
    // Play goes on at once from the rewound step: the next frame runs the next step.
    int64_t rewound = currentRecording().steps;
    game.now += StepLength;
    runPlaySteps();
    EXPECT_EQ(currentRecording().steps, rewound + 1);
}

// The time limit is counted by the steps, so taking steps back gives their time back, also
// after it ran out.
TEST_F(RewindTest, RewindingAfterTheTimeRanOutGivesItsStepsTimeBack) {
    std::string timed = smallCave();
    timed.insert(timed.find("CRYSTALS"), "TIME 1\n");
    writeFile("data/level/timed.dat", timed);
    start("data/level/timed.dat");
    for (int i = 0; i < 100 && currentOutcome() == PlayOutcome::Running; ++i) {
        game.now += StepLength;
        runPlaySteps();
    }
    ASSERT_TRUE(game.level()->outOfTime());
    EXPECT_EQ(currentRecording().steps, MsPerSecond / StepLength);
    ASSERT_TRUE(rewindPlay(10));
    EXPECT_EQ(game.level()->timeLeft, 10 * StepLength);
    EXPECT_EQ(currentOutcome(), PlayOutcome::Running);
}

TEST_F(RewindTest, APlayFromALoadedSaveRewindsToTheSaveAtMost) {
    start("data/level/small.dat");
    playTo(150);
    game.levelIndex = 3;
    game.scenario = 2;
    testing::internal::CaptureStdout();
    game.level()->saveLevel(SaveFile);
    testing::internal::GetCapturedStdout();
    start(SaveFile);
    const std::string loaded = savedCave();
    EXPECT_TRUE(currentRecording().fromSavedGame);
    EXPECT_STREQ(currentRecording().source.data(), SaveFile);
    playTo(160);
    const std::string later = savedCave();
    ASSERT_NE(later, loaded);
    ASSERT_TRUE(rewindPlay(60));
    playTo(160);
    EXPECT_EQ(savedCave(), later);
    // The save may change on the disk meanwhile: the play's own start is kept.
    writeFile(SaveFile, smallCave());
    ASSERT_TRUE(rewindPlay(RewindSteps * 3));
    EXPECT_EQ(currentRecording().steps, 0);
    EXPECT_EQ(savedCave(), loaded);
    EXPECT_EQ(game.levelIndex, 3);
    EXPECT_EQ(game.scenario, 2);
}

// A cave whose picture set is drawn at random keeps the set of the play's start through
// every rewind: the tiles must not change their looks under the player.
TEST_F(RewindTest, ARewindKeepsThePictureSetTheLevelDrewAtRandom) {
    constexpr int Rewinds = 24;  // a redraw from three sets matches every time once in 3^24
    std::string cave = smallCave();
    cave.insert(cave.rfind("CRYSTALS"), "RANDOM_GRAPHIC 3\n");
    writeFile("data/level/random.dat", cave);
    start("data/level/random.dat");
    const int32_t drawn = game.level()->graphicSet;
    const std::string loaded = savedCave();
    std::array<int, CellCount> kinds{};
    for (int i = 0; i < CellCount; ++i) kinds[i] = game.level()->objectOfCell(i) ? game.level()->objectOfCell(i)->kind : 0;
    for (int n = 0; n < Rewinds; ++n) {
        playTo(40);
        ASSERT_TRUE(rewindPlay(RewindSteps));
        ASSERT_EQ(game.level()->graphicSet, drawn) << "rewind " << n;
        EXPECT_EQ(savedCave(), loaded) << "rewind " << n;
        for (int i = 0; i < CellCount; ++i) {
            const CaveObject* object = game.level()->objectOfCell(i);
            ASSERT_EQ(object ? object->kind : 0, kinds[i]) << "cell " << i << " after rewind " << n;
        }
    }
}

TEST_F(RewindTest, APlayOfMoreKeyChangesThanABestRunFileHoldsStillRewinds) {
    // Up and nothing in turn, every step: a new run each step, the player bumping the wall.
    auto keysOf = [](int64_t step) { return step % 2 ? HeldKey::Up : HeldKey::None; };
    auto playFor = [&](int64_t steps) {
        start("data/level/small.dat");
        while (currentRecording().steps < steps && !playerDied()) {
            hold(keysOf(currentRecording().steps));
            game.now += StepLength;
            runPlaySteps();
        }
        hold(HeldKey::None);
    };
    const int64_t steps = MaxSolutionLines + 150;
    playFor(steps - RewindSteps);
    ASSERT_FALSE(playerDied());
    const std::string earlier = savedCave();
    playFor(steps);
    ASSERT_FALSE(playerDied());
    ASSERT_TRUE(currentRecording().full) << "more runs than a solution file holds";
    ASSERT_TRUE(rewindPlay(RewindSteps));
    EXPECT_EQ(currentRecording().steps, steps - RewindSteps);
    EXPECT_EQ(savedCave(), earlier);
}
