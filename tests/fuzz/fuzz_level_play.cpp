// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as a level file or saved game and does what the game does with it:
// draws its first frame, plays it for a while with keys the input chooses, judges whether
// it can still be won, saves it, loads the save and plays that on. Whatever a file says,
// nothing may be drawn, moved or counted outside the screen, the grid or int.
#include <cstddef>
#include <cstdint>

#include "gfx/animation.h"
#include "gfx/effects.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/player.h"
#include "play/cave_screen.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "sim/crystal_supply.h"
#include "sim/world_step.h"
#include "tests/support/dummy_screen.h"
#include "tests/support/fuzz_scratch_file.h"

namespace {
constexpr int StepsPerPart = 40;
constexpr int DrawEvery = 8;

// The game's own cell table: the fuzzers run in the game folder.
bool gameReady() {
    static bool ready = [] {
        if (!openDummyScreen()) return false;
        installGameCave();
        loadCellTable("data/cells.txt");
        return true;
    }();
    return ready;
}

void play(const uint8_t* keys, size_t size) {
    drawGameCave();
    for (int i = 0; i < StepsPerPart; ++i) {
        replayStep(size ? keys[i % size] & 0x0F : 0);
        levelBeyondCompletion();
        if (i % DrawEvery == 0) drawGameCave();
        if (levelCompleted() || playerDied()) break;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!gameReady()) return 0;
    static const char* savePath = makeScratchPath(".dat");
    Player& player = game.givePlayer();
    game.musicOn = 0;
    game.openLevel();
    loadLevelFromText(reinterpret_cast<const char*>(data), size);
    beginReplay();
    play(data, size);
    if (savePath && game.level()->saveLevel(savePath)) {
        player = Player{};
        loadGameLevel(savePath);
        beginReplay();
        play(data + size / 2, size - size / 2);
    }
    releaseCurrentLevel();
    game.dropPlayer();
    return 0;
}
