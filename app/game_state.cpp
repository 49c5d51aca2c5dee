// SPDX-License-Identifier: GPL-3.0-or-later
// The one record of the running game, apart from the clock so that the headless tools,
// which have no SDL clock, share it too.
#include "app/game_state.h"

#include "app/game_cave.h"

GameState game;
// The rules work on the game's cave unless a step of a Cave record says otherwise.
namespace {
[[maybe_unused]] const bool gameCaveInstalled = installGameCave();
}  // namespace
