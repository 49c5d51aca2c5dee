// SPDX-License-Identifier: GPL-3.0-or-later
// The one record of the running game, apart from the clock so that the headless tools,
// which have no SDL clock, share it too.
#include "play/game_state.h"

#include "play/game_cave.h"
#include "sim/cave.h"

Cave* gameCaveRecord() {
    // 45 KB, so on the heap, and never destroyed: whatever runs as the program ends still
    // finds it. It starts with no player, as the game does.
    static Cave* const cave = [] {
        auto* made = new Cave();
        made->hasPlayer = 0;
        return made;
    }();
    return cave;
}

GameState game;
// The rules work on the game's cave unless a step of a Cave record says otherwise.
namespace {
[[maybe_unused]] const bool gameCaveInstalled = installGameCave();
[[maybe_unused]] const bool gameDisplayInForce = (useDisplay(game), true);
}  // namespace

Level* GameState::level() const { return levelLoaded ? &cave->level : nullptr; }
MonsterSet* GameState::monsters() const { return levelLoaded ? &cave->monsters : nullptr; }
Player* GameState::player() const { return cave->hasPlayer ? &cave->player : nullptr; }

Level& GameState::openLevel() {
    cave->level = Level{};
    cave->monsters = MonsterSet{};
    levelLoaded = 1;
    return cave->level;
}

void GameState::closeLevel() {
    cave->level = Level{};
    cave->monsters = MonsterSet{};
    levelLoaded = 0;
}

Player& GameState::givePlayer() {
    cave->player = Player{};
    cave->hasPlayer = 1;
    return cave->player;
}

void GameState::dropPlayer() {
    cave->player = Player{};
    cave->hasPlayer = 0;
}
