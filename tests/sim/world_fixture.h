// SPDX-License-Identifier: GPL-3.0-or-later
// A cave built from level-file text that runs one world step per 20 ms frame with
// the given arrow keys held, as the game runs it; plus the samples the rules asked for.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "gfx/animation.h"
#include "gfx/effects.h"
#include "play/game_cave.h"
#include "sim/monster_rules.h"
#include "sim/player_rules.h"
#include "sim/replay.h"
#include "sim/solution_file.h"
#include "sim/world_step.h"
#include "tests/support/cave_fixture.h"
#include "tests/support/frame_timings.h"

// "UDLR" letters (or "" for none) as held-key bits.
inline uint8_t keysFrom(const std::string& letters) {
    uint8_t keys = HeldKey::None;
    for (char c : letters) {
        if (c == 'U') keys |= HeldKey::Up;
        if (c == 'D') keys |= HeldKey::Down;
        if (c == 'L') keys |= HeldKey::Left;
        if (c == 'R') keys |= HeldKey::Right;
    }
    return keys;
}

// One per test or per row of a table of cases: it owns the current level and player.
class World {
public:
    World() : savedAnimations(animations) {
        // Timings the rules take from the cell table, so that tests see real delays.
        setAnimation(Kind::BreakAnim, 4, 100);
        setAnimation(Kind::CrackAnim, 4, 100);
        setAnimation(Kind::ShatterAnim, 4, 100);
        setAnimation(Kind::Puff, 5, 60);
        setAnimation(Kind::LiftRising, 5, 100);
        setAnimation(Kind::LiftLowering, 5, 100);
    }
    ~World() {
        animations = savedAnimations;
        game.keys.fill(0);
    }

    static void setAnimation(int record, int frames, int delay) {
        animations[record].frameCount = frames;
        animations[record].frameDelay = delay;
        setFrameTiming(record, frames, delay);
    }

    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Loads the rows (padded to 20 by 15) and runs the level's first frame.
    void load(std::initializer_list<const char*> rows, const std::string& keywords = "", int crystals = 5) {
        cave.load(rows, keywords, crystals);
        beginReplay();
    }

    void load(const std::string& text) {
        cave.load(text);
        beginReplay();
    }

    void step(int steps = 1, const std::string& keys = "") {
        for (int i = 0; i < steps; ++i) replayStep(keysFrom(keys));
    }
    // Steps until `done` holds, at most `limit` steps; the number of steps taken, or -1.
    template <class Done>
    int stepUntil(Done done, int limit = 500, const std::string& keys = "") {
        for (int i = 1; i <= limit; ++i) {
            step(1, keys);
            if (done()) return i;
        }
        return -1;
    }

    int kind(int col, int row) { return objectAt(col, row) ? objectAt(col, row)->kind : -1; }  // -1 = empty
    bool isEmpty(int col, int row) { return isCellFree(col, row) == 1; }
    Player& player() { return cave.player(); }
    Monster& monster(int i) { return cave.monsters().slots[i]; }
    int count(int sample) {
        return static_cast<int>(std::count_if(SampleLog::entries.begin(), SampleLog::entries.end(),
                                              [&](const SampleLog::Entry& e) { return e.sample == sample; }));
    }

    TestCave cave;
    SampleLog samples;

private:
    std::array<Animation, AnimationCount> savedAnimations;
    SavedFrameTimings savedTimings;
};
