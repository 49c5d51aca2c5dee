// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the level reader as a level file, with a player present,
// then saves and frees the cave the way the game would.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "level/cave_object.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_state.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Player& player = game.givePlayer();
    game.openLevel();
    loadLevelFromText(reinterpret_cast<const char*>(data), size);
    // Whatever was read must stay inside the grid and its tables.
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* object = game.level()->objectOfCell(i);
        if (object && (object->col != i % GridColumns || object->row != i / GridColumns)) __builtin_trap();
    }
    if (game.level()->decorationCount > MaxDecorations || game.level()->helpLineCount > MaxHelpLines) __builtin_trap();
    static const char* savePath = makeScratchPath(".dat");
    if (savePath) game.level()->saveLevel(savePath);
    releaseCurrentLevel();
    game.dropPlayer();
    return 0;
}
