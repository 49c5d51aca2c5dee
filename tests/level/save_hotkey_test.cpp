// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+S during play writes the running cave to data/save.dat (in the working folder);
// with a menu open it saves nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/main_loop.h"
#include "menu/menu.h"
#include "play/current_level.h"
#include "play/keys.h"
#include "sim/cave.h"
#include "tests/support/cave_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {
// Presses the hot key once on a cave in memory and looks on disk for what it did. A test loads its
// cave, sets the keys in the shared game object and checks SaveFile. SetUp and TearDown bracket
// this because the keys and the tick source outlive a test.
uint32_t fakeTicks = 0;
uint32_t advancingTicks() { return fakeTicks += 10; }  // waits end without real time passing

class SaveHotKey : public CaveTest {
protected:
    std::optional<ScratchFolder> folder;

    void SetUp() override {
        folder.emplace("qz_savekey_");
        setTickSource(advancingTicks);
        game.keys.fill(0);
    }
    void TearDown() override {
        game.keys.fill(0);
        setTickSource(nullptr);
        folder.reset();
    }
    void pressControlS() {
        game.keys[Key::LeftControl] = 1;
        game.keys[Key::S] = 1;
        FrameLoopState loop;
        handleHotKeys(loop);
    }
};
}  // namespace

TEST_F(SaveHotKey, SavesTheRunningCaveWhileNoMenuIsOpen) {
    cave.load({"*1"}, "", 5);
    game.cave->crystalsCollected = 2;
    pressControlS();
    ASSERT_TRUE(std::filesystem::exists(SaveFile));
    // Emptying the cave first means the crystal found below must come from the file.
    cave.load({});
    ASSERT_EQ(loadGameLevel(SaveFile), 0);
    EXPECT_EQ(kindAt(1, 0), Kind::CrystalOne);
    EXPECT_EQ(cave.level().crystalsNeeded, 5);
    EXPECT_EQ(game.cave->crystalsCollected, 2);
}

TEST_F(SaveHotKey, SavesNothingBehindAMenu) {
    cave.load({"*"});
    Menu menu;
    game.menu = &menu;
    pressControlS();
    // The Menu is a local, so the shared pointer must be cleared before it goes out of scope.
    game.menu = nullptr;
    EXPECT_FALSE(std::filesystem::exists(SaveFile));
}
