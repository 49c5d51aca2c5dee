// SPDX-License-Identifier: GPL-3.0-or-later
// A cave's text loaded as the current level with a player of its own, for a replay or a
// judgement without a screen. The level there before is released (its owner draws it
// afresh); the player, the clock, the keys and the progress counters come back as they were.
#pragma once
#include <cstddef>
#include <cstdint>

#include "app/game_state.h"

class HeadlessLevel {
public:
    HeadlessLevel(const char* text, size_t size);
    ~HeadlessLevel();
    HeadlessLevel(const HeadlessLevel&) = delete;
    HeadlessLevel& operator=(const HeadlessLevel&) = delete;

private:
    Player* player = game.player;
    uint32_t now = game.now;
    int32_t crystals = game.crystalsCollected;
    int32_t levelIndex = game.levelIndex;
    int32_t scenario = game.scenario;
    int musicOn = game.musicOn;
    decltype(game.keys) keys = game.keys;
};
