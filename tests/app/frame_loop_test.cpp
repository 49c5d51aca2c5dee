// The frame loop's own rules: frame rate, volume keys and their text, full screen, quitting.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/game_state.h"
#include "app/keys.h"
#include "app/main_loop.h"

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

TEST_F(FrameLoopTest, VolumeKeysStepOncePerFrameWithinBounds) {
    struct Case {
        int start, key, frames, expected;
    } cases[] = {
        {98, Key::KeypadPlus, 3, 100},
        {0, Key::KeypadMinus, 2, 0},
        {500, Key::KeypadMinus, 1, 99},  // an out-of-range value is brought into range, then stepped
        {INT32_MAX, Key::KeypadPlus, 1, 100},
        {INT32_MIN, Key::KeypadMinus, 1, 0},
        {40, Key::KeypadPlus, 5, 45},
        {40, Key::Equals, 2, 42},  // the main keyboard's plus, unshifted
        {40, Key::Plus, 1, 41},
        {40, Key::Minus, 3, 37},
    };
    for (const Case& c : cases) {
        game = GameState{};
        game.volume = c.start;
        game.keys[c.key] = 1;
        for (int i = 0; i < c.frames; ++i) handleHotKeys(loop);
        EXPECT_EQ(game.volume, c.expected) << c.start;
    }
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
