// SPDX-License-Identifier: GPL-3.0-or-later
// A scratch game folder per test with a small cave of its own, played frame by frame
// through the recording hook as the frame loop plays it: 20 ms of game clock, then the
// due steps, with the arrow keys held that the test gives.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "level/level.h"
#include "level/player.h"
#include "menu/level_list.h"
#include "menu/menu_control.h"
#include "play/current_level.h"
#include "play/game_state.h"
#include "play/keys.h"
#include "record/recording.h"
#include "record/rewind.h"
#include "record/run_control.h"
#include "record/watch.h"
#include "sim/solution_file.h"
#include "sim/world_step.h"
#include "tests/support/cave_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_files.h"

namespace recordtest {
namespace fs = std::filesystem;

inline uint32_t fakeTicks = 0;
inline uint32_t stepTicks() { return fakeTicks++; }  // waits end without real time

using qztest::readFile;
using qztest::writeFile;

// Boulders over earth, crystals, a rolling boulder and three monsters: enough that a
// wrong step anywhere shows in the cave. It needs more crystals than it holds.
inline std::string smallCave() {
    return caveText({"XXXXXXXXXXXXXXXXXXXX", "XS---*--*---1-----mX", "X-----1--*-----   -X", "X---------*--------X",
                     "X--1-----------N---X", "X        *         X", "X  m     1      n  X", "XXXXXXXXXXXXXXXXXXXX"},
                    "", 20, "Small cave");
}

// The player digs down from under a resting boulder and stops: the boulder follows.
inline std::string fatalCave() {
    return caveText({"XXXXXXXXXXXXXXXXXXXX", "X*XXXXXXXXXXXXXXXXXX", "XSX", "X-X", "X-X", "XXX"}, "", 5, "Fatal cave");
}

// Keys that change every few steps in a fixed pseudo-random way.
inline uint8_t keysAt(int64_t step) {
    uint32_t run = static_cast<uint32_t>(step / 13) * 2654435761u;
    constexpr uint8_t Choices[] = {HeldKey::Right, HeldKey::Down, HeldKey::None, HeldKey::Left,
                                   HeldKey::Up,    HeldKey::Right, HeldKey::Down | HeldKey::Right};
    return Choices[(run >> 24) % (sizeof Choices)];
}

struct RecordTest : ::testing::Test {
    std::optional<ScratchFolder> folder;

    void SetUp() override {
        folder.emplace("qz_record_");
        closeAllMenus();
        game = GameState{};
        game.now = 1000;
        levelList = LevelList{};
        menuControl = MenuControl{};
        fakeTicks = 0;
        setTickSource(stepTicks);
    }
    void TearDown() override {
        closeAllMenus();
        releaseCurrentLevel();
        game.dropPlayer();
        setTickSource(nullptr);
        folder.reset();
    }

    // Starts a play of `path` as the level selection does: a new player, the level loaded,
    // and its first frame, which starts the recording.
    void start(const std::string& path) {
        game.givePlayer();
        testing::internal::CaptureStdout();
        replaceCurrentLevel(path.c_str());
        testing::internal::GetCapturedStdout();
        runPlaySteps();
    }

    void hold(uint8_t keys) {
        game.keys[Key::Up] = (keys & HeldKey::Up) ? 1 : 0;
        game.keys[Key::Down] = (keys & HeldKey::Down) ? 1 : 0;
        game.keys[Key::Left] = (keys & HeldKey::Left) ? 1 : 0;
        game.keys[Key::Right] = (keys & HeldKey::Right) ? 1 : 0;
    }

    // One frame of 20 ms: one step with keysAt(step) held.
    void playTo(int64_t steps) {
        while (currentRecording().steps < steps && !playerDied()) {
            hold(keysAt(currentRecording().steps));
            game.now += StepLength;
            runPlaySteps();
        }
        hold(HeldKey::None);
    }

    // The cave as the saved-game writer puts it.
    std::string savedCave() {
        testing::internal::CaptureStdout();
        game.level()->saveLevel("cave.sav");
        testing::internal::GetCapturedStdout();
        return readFile("cave.sav");
    }
};
}  // namespace recordtest
