// SPDX-License-Identifier: GPL-3.0-or-later
// The game clock: advances by tick differences, survives a wrap, drops waited time.
#include <gtest/gtest.h>

#include "play/game_state.h"

namespace {
uint32_t fakeTicks = 0;
uint32_t readFakeTicks() { return fakeTicks; }

struct ClockTest : ::testing::Test {
    void SetUp() override {
        game = GameState{};
        setTickSource(readFakeTicks);
    }
    void TearDown() override { setTickSource(nullptr); }
};
}  // namespace

TEST_F(ClockTest, AdvancesByTheTickDifferenceAcrossAWrap) {
    fakeTicks = 0xFFFFFFF0u;
    restartClock();
    game.now = 1000;
    fakeTicks = 0x10;  // the counter wrapped: 0x20 ms have passed
    updateClock();
    EXPECT_EQ(game.now, 1000u + 0x20u);
    EXPECT_EQ(game.lastTicks, 0x10u);
}

TEST_F(ClockTest, RestartDropsTheTimeSinceTheLastUpdate) {
    fakeTicks = 100;
    updateClock();
    uint32_t before = game.now;
    fakeTicks = 5000;  // time spent in a menu
    restartClock();
    fakeTicks = 5020;
    updateClock();
    EXPECT_EQ(game.now, before + 20);
}

