// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping an animation's shared frame on the game clock: one frame per due call,
// wrapping, and catching up after the clock moved back when a menu closed.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/animation.h"
#include "play/game_state.h"

namespace {
Animation makeAnimation(int frameCount, int delay) {
    Animation a;
    a.number = 10;
    a.frameCount = frameCount;
    a.frameDelay = delay;
    return a;
}

TEST(AdvanceAnimation, StepsOnTheFirstCallAtOrAfterEachDeadline) {
    Animation a = makeAnimation(3, 100);
    std::vector<int> frames;
    std::vector<uint32_t> changedAt;
    for (uint32_t t = 0; t <= 480; t += 30) {
        game.now = t;
        int before = a.frame;
        a.advanceAnimation();
        if (a.frame != before) {
            frames.push_back(a.frame);
            changedAt.push_back(t);
        }
    }
    // Due at 0, then 100 after each step: the calls at 0, 120, 240, 360, 480.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(changedAt, (std::vector<uint32_t>{0, 120, 240, 360, 480}));
}

TEST(AdvanceAnimation, AdvancesAtMostOneFramePerCall) {
    Animation a = makeAnimation(5, 100);
    game.now = 0;
    a.advanceAnimation();
    game.now = 1000;  // ten deadlines passed while nobody called
    a.advanceAnimation();
    EXPECT_EQ(a.frame, 2);
    EXPECT_EQ(a.nextFrameTime, 1100u);
}

TEST(AdvanceAnimation, ResynchronisesAfterTheClockMovedBack) {
    Animation a = makeAnimation(3, 100);
    game.now = 5000;
    a.nextFrameTime = 15000;  // set before a menu closed and the clock was put back
    a.advanceAnimation();
    EXPECT_EQ(a.frame, 1) << "a deadline left 10 s ahead must not freeze the animation";
    EXPECT_EQ(a.nextFrameTime, 5100u);
}

TEST(AdvanceAnimation, KeepsADeadlineWithinOneDelay) {
    Animation a = makeAnimation(3, 100);
    game.now = 5000;
    a.nextFrameTime = 5100;  // exactly one delay ahead: an ordinary deadline
    a.advanceAnimation();
    EXPECT_EQ(a.frame, 0);
    EXPECT_EQ(a.nextFrameTime, 5100u);
}

TEST(AdvanceAnimation, RecordWithoutFramesNeverMoves) {
    Animation a = makeAnimation(0, 100);
    for (uint32_t t = 0; t < 1000; t += 50) {
        game.now = t;
        a.advanceAnimation();
    }
    EXPECT_EQ(a.frame, 0);
}

TEST(AdvanceAnimation, ByNumberStepsTheSharedRecordAndIgnoresNumbersOutsideTheTable) {
    animations[20] = makeAnimation(2, 100);
    game.now = 0;
    advanceAnimation(20);
    advanceAnimation(AnimationCount);
    advanceAnimation(-1);
    EXPECT_EQ(animations[20].frame, 1);
    animations[20] = Animation{};
}
}  // namespace
