// SPDX-License-Identifier: GPL-3.0-or-later
// The video mode on the dummy driver: a depth the display cannot give falls back to the
// desktop's, and shutting video down forgets the screen it freed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "gfx/video.h"
#include "play/game_state.h"

TEST(VideoMode, AnImpossibleDepthFallsBackToTheDesktopsAndShutDownForgetsTheScreen) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (int depth : {1000, -1}) {
        game = GameState{};
        game.colorDepth = depth;
        testing::internal::CaptureStdout();
        ASSERT_EQ(initVideo("Quarzel"), 0) << depth;
        testing::internal::GetCapturedStdout();
        EXPECT_NE(game.screen, nullptr) << depth;
        EXPECT_EQ(game.colorDepth, 0) << depth << ": written back so the next start opens a window";
        shutDownVideo();
        EXPECT_EQ(game.screen, nullptr);
    }
}
