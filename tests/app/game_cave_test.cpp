// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own cave: one record for the program's life whose level, monsters and player
// count only while the game has them, and which a step changes in place.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "level/level.h"
#include "level/monsters.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "sim/cave.h"
#include "sim/solution_file.h"
#include "tests/support/cave_fixture.h"

namespace {
struct GameCaveTest : ::testing::Test {
    void TearDown() override {
        releaseCurrentLevel();
        game.dropPlayer();
    }
};
}  // namespace

TEST_F(GameCaveTest, ItsPartsCountOnlyWhileTheGameHasThem) {
    releaseCurrentLevel();
    game.dropPlayer();
    EXPECT_EQ(game.level(), nullptr);
    EXPECT_EQ(game.monsters(), nullptr);
    EXPECT_EQ(game.player(), nullptr);

    game.cave->monsters.count = 3;
    Level& level = game.openLevel();
    EXPECT_EQ(&level, &game.cave->level);
    EXPECT_EQ(game.level(), &game.cave->level);
    ASSERT_EQ(game.monsters(), &game.cave->monsters);
    EXPECT_EQ(game.monsters()->count, 0) << "a fresh level has no monsters of the one before";
    EXPECT_EQ(game.player(), nullptr) << "a level alone brings no player";

    Player& player = game.givePlayer();
    player.placeAt(5, 6);
    releaseCurrentLevel();
    EXPECT_EQ(game.level(), nullptr);
    ASSERT_EQ(game.player(), &player) << "the player outlives the level, as the menus start one before loading";
    EXPECT_EQ(game.player()->col, 5);
    game.dropPlayer();
    EXPECT_EQ(game.player(), nullptr);
    EXPECT_EQ(game.cave->player.col, Player{}.col) << "a dropped player leaves no trace in the record";
}

// The game's cave is stepped where it lies: the frame loop's step and a copy stepped by
// stepCave end with the same grid, monsters, player and crystals, and no part moves.
TEST_F(GameCaveTest, AStepChangesTheGamesOwnRecordAsItChangesACopy) {
    game.givePlayer();
    game.openLevel();
    std::string text = caveText({"S-1 1", "XXXXXX"}, "", 3);
    loadLevelFromText(text.data(), text.size());
    game.now = 1000;
    beginReplay();
    auto copy = std::make_unique<Cave>();
    copyGameCave(*copy);
    const Level* level = game.level();
    for (int i = 0; i < 120; ++i) {
        uint8_t keys = i < 100 ? HeldKey::Right : HeldKey::Down;
        stepGameCave(keys);
        stepCave(*copy, keys);
    }
    EXPECT_EQ(game.level(), level);
    EXPECT_EQ(std::memcmp(&game.cave->level, &copy->level, sizeof(Level)), 0);
    EXPECT_EQ(std::memcmp(&game.cave->monsters, &copy->monsters, sizeof(MonsterSet)), 0);
    EXPECT_EQ(std::memcmp(&game.cave->player, &copy->player, sizeof(Player)), 0);
    EXPECT_EQ(game.cave->crystalsCollected, copy->crystalsCollected);
    EXPECT_EQ(game.cave->crystalsCollected, 2) << "the walk collects both crystals, so the steps did something";
}
