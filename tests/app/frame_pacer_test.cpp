// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop's pacing against a fake clock: frames come at the limit, a slow frame
// does not bring a burst after it, and the cave takes exactly 50 steps a second of game
// clock whatever the limit, the time slept counting as the time it is.
#include <gtest/gtest.h>

#include <vector>

#include "level/cave_object.h"
#include "play/frame_pacer.h"
#include "play/game_state.h"
#include "record/run_control.h"
#include "tests/support/cave_fixture.h"

namespace {
uint32_t fakeTicks = 0;
uint32_t slept = 0;
uint32_t readTicks() { return fakeTicks; }
void fakeSleep(uint32_t ms) {
    fakeTicks += ms;
    slept += ms;
}

struct FramePacerTest : ::testing::Test {
    void SetUp() override {
        fakeTicks = 5000;
        slept = 0;
        setTickSource(readTicks);
        setSleeper(fakeSleep);
    }
    void TearDown() override { setTickSource(nullptr); }
};

// The times at which `frames` frames end, each taking `costs[i % size]` ms of drawing.
std::vector<uint32_t> frameEnds(int32_t limit, int frames, const std::vector<uint32_t>& costs) {
    FramePacer pacer;
    std::vector<uint32_t> ends;
    for (int i = 0; i < frames; ++i) {
        fakeTicks += costs[i % costs.size()];
        pacer.waitForNextFrame(limit);
        ends.push_back(fakeTicks);
    }
    return ends;
}
}  // namespace

TEST_F(FramePacerTest, FramesComeAtTheLimitAndKeepTimeOverASecond) {
    for (int32_t limit : {30, 60, 144}) {
        std::vector<uint32_t> ends = frameEnds(limit, 3 * limit + 1, {2, 5, 1});
        EXPECT_EQ(ends.back() - ends.front(), 3000u) << limit;  // three seconds, not a tick more
        uint32_t period = 1000 / limit;
        for (size_t i = 1; i < ends.size(); ++i) {
            EXPECT_GE(ends[i] - ends[i - 1], period) << limit << " frame " << i;
            EXPECT_LE(ends[i] - ends[i - 1], period + 1) << limit << " frame " << i;
        }
    }
}

TEST_F(FramePacerTest, UnlimitedNeverSleeps) {
    std::vector<uint32_t> ends = frameEnds(UnlimitedFps, 100, {3});
    EXPECT_EQ(slept, 0u);
    EXPECT_EQ(ends.back() - ends.front(), 99u * 3);
}

TEST_F(FramePacerTest, ASlowFrameIsNotFollowedByABurst) {
    std::vector<uint32_t> costs(10, 1);
    costs[4] = 200;  // a level loading, say
    std::vector<uint32_t> ends = frameEnds(50, 10, costs);
    for (size_t i = 6; i < ends.size(); ++i) EXPECT_GE(ends[i] - ends[i - 1], 20u) << "frame " << i;
}

TEST_F(FramePacerTest, TheCaveTakesFiftyStepsASecondWhateverTheLimit) {
    constexpr uint32_t Seconds = 10;
    constexpr uint32_t StepsPerSecond = 1000 / StepLength;
    for (int32_t limit : {UnlimitedFps, MinFpsLimit, 30, 60, 75, 144, MaxFpsLimit}) {
        SCOPED_TRACE(limit);
        TestCave cave;
        cave.load({"S"}, "", 1);  // never finished: a finished play would step no more
        FramePacer pacer;
        restartClock();
        uint32_t start = game.now;
        uint32_t startTicks = fakeTicks;
        runPlaySteps();
        ASSERT_EQ(game.level()->stepClock, 0) << "the cave's own clock starts with the play";
        const uint32_t costs[] = {3, 7, 1, 12};  // drawing takes what it takes
        for (int frame = 0; game.now < start + Seconds * 1000; ++frame) {
            fakeTicks += costs[frame % 4];
            pacer.waitForNextFrame(limit);
            updateClock();
            runPlaySteps();
        }
        // Steps due within the ten seconds: each one covers 20 ms of the game clock.
        int32_t end = static_cast<int32_t>(Seconds * 1000);
        int32_t lastStep = game.level()->stepClock < end ? game.level()->stepClock : end;
        EXPECT_EQ(lastStep / StepLength, static_cast<int32_t>(Seconds * StepsPerSecond));
        EXPECT_LT(static_cast<int32_t>(game.now - start) - game.level()->stepClock, StepLength);
        EXPECT_EQ(game.now - start, fakeTicks - startTicks) << "the time slept is game time too";
    }
}

// Work done before the sleep (the video layer showing parts it held back) is measured out
// of the sleep, not added to it: the frames still come at the limit. Before, the showing
// happened inside the sleep and frames came 13 and 20 ms apart by turns.
TEST_F(FramePacerTest, WorkBeforeTheSleepComesOutOfTheSleep) {
    static uint32_t dueSeen = 0;
    FramePacer pacer;
    pacer.beforeSleep = [](uint32_t due) {
        dueSeen = due;
        fakeTicks += 6;  // showing a held-back picture at a large window scale
    };
    std::vector<uint32_t> ends;
    for (int i = 0; i < 61; ++i) {
        fakeTicks += 3;
        pacer.waitForNextFrame(60);
        EXPECT_EQ(dueSeen, fakeTicks) << "frame " << i;  // told when the frame is due, and not run past it
        ends.push_back(fakeTicks);
    }
    EXPECT_EQ(ends.back() - ends.front(), 1000u);
    for (size_t i = 1; i < ends.size(); ++i) EXPECT_LE(ends[i] - ends[i - 1], 17u) << "frame " << i;
}
