// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop's own rules: frame rate, volume keys and their text, full screen, quitting.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/main_loop.h"
#include "play/game_state.h"
#include "play/keys.h"

namespace {
struct FrameLoopTest : ::testing::Test {
    FrameLoopState loop;
    void SetUp() override {
        game = GameState{};
        loop = FrameLoopState{};
    }
};
}  // namespace

TEST_F(FrameLoopTest, FrameRateIsMeasuredOverJustOver500Ms) {
    game.now = 500;
    measureFrameRate(loop);
    EXPECT_EQ(game.fps, 0);  // 500 ms is not yet more than the interval
    game.now = 501;
    measureFrameRate(loop);
    EXPECT_EQ(game.fps, 2 * 1000 / 501);
    EXPECT_EQ(loop.fpsSince, 501u);
    EXPECT_EQ(loop.fpsFrames, 0);
}

TEST_F(FrameLoopTest, FrameRateIsAtLeastOneAfterAVerySlowFrame) {
    game.now = 3000;
    measureFrameRate(loop);
    EXPECT_EQ(game.fps, 1);
}

// The keys step by 5, as OPTIONS does (they stepped by 1 before: one step everywhere now).
TEST_F(FrameLoopTest, HeldVolumeKeysStepTenTimesASecondWithinBounds) {
    struct Case {
        int start, key, frames, expected;  // frames 20 ms apart, the key held throughout
    } cases[] = {
        {40, Key::KeypadPlus, 26, 70},  // 0 to 500 ms: a step at once, then one every 100 ms
        {40, Key::KeypadPlus, 5, 45},   // 0 to 80 ms: the first step only, however fast the frames
        {98, Key::KeypadPlus, 11, 100},
        {0, Key::KeypadMinus, 11, 0},
        {500, Key::KeypadMinus, 1, 95},  // an out-of-range value is brought into range, then stepped
        {INT32_MAX, Key::KeypadPlus, 1, 100},
        {INT32_MIN, Key::KeypadMinus, 1, 0},
        {40, Key::Equals, 11, 55},  // the main keyboard's plus, unshifted: 0, 100 and 200 ms
        {40, Key::Plus, 1, 45},
        {40, Key::Minus, 11, 25},
    };
    for (const Case& c : cases) {
        game = GameState{};
        loop = FrameLoopState{};
        game.volume = c.start;
        game.keys[c.key] = 1;
        for (int i = 0; i < c.frames; ++i, game.now += 20) handleHotKeys(loop);
        EXPECT_EQ(game.volume, c.expected) << c.start << " for " << c.frames << " frames";
    }
}

TEST_F(FrameLoopTest, AVolumeKeyPressedAgainStepsAtOnce) {
    game.volume = 40;
    game.keys[Key::KeypadPlus] = 1;
    handleHotKeys(loop);
    game.keys[Key::KeypadPlus] = 0;
    game.now += 20;
    handleHotKeys(loop);
    game.keys[Key::KeypadPlus] = 1;
    game.now += 20;
    handleHotKeys(loop);
    EXPECT_EQ(game.volume, 50);
}

TEST_F(FrameLoopTest, VolumeTextStaysOneFramePastItsDeadline) {
    game.now = 1000;
    game.keys[Key::KeypadPlus] = 1;
    handleHotKeys(loop);
    EXPECT_EQ(loop.volumeShownUntil, 1400u);
    game.keys[Key::KeypadPlus] = 0;
    game.now = 1400;
    drawStatusText(loop);  // no fonts: nothing drawn, but the deadline logic runs
    EXPECT_EQ(loop.volumeShownUntil, 1400u);
    game.now = 1401;
    drawStatusText(loop);
    EXPECT_EQ(loop.volumeShownUntil, 0u);
}

TEST_F(FrameLoopTest, OnlyF10AndLeftAltF4Quit) {
    game.keys[Key::RightAlt] = 1;
    game.keys[Key::F4] = 1;
    EXPECT_FALSE(quitKeysHeld());
    game.keys[Key::LeftAlt] = 1;
    EXPECT_TRUE(quitKeysHeld());
    game = GameState{};
    game.keys[Key::F10] = 1;
    EXPECT_TRUE(quitKeysHeld());
}

TEST_F(FrameLoopTest, AltReturnTogglesOncePerPressWithoutAdvancingTheClock) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0);
    ::testing::internal::CaptureStdout();
    game.now = 777;
    game.keys[Key::LeftAlt] = 1;
    game.keys[Key::Return] = 1;
    handleHotKeys(loop);
    EXPECT_EQ(game.fullscreen, 1);
    EXPECT_EQ(game.keys[Key::Return], 0);
    handleHotKeys(loop);  // still holding Alt, Return not pressed anew
    EXPECT_EQ(game.fullscreen, 1);
    updateClock();
    EXPECT_LT(game.now - 777u, 100u);  // the 500 ms wait is not game time
    ::testing::internal::GetCapturedStdout();
    SDL_Quit();
}
