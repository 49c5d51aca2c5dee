// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/current_level.h"

#include <array>
#include <cstdio>

#include "gfx/effects.h"
#include "level/cave_context.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/monsters.h"
#include "music/music_player.h"
#include "play/game_state.h"
#include "play/test_events.h"
#include "sim/cave.h"

namespace {
std::array<char, LoadedPathSize> loadedPath{};

// The game's level is read with a fresh monster set, the game's player and counters, and
// a fresh effect list to show on it.
CaveContext freshGameContext(Level& level) {
    game.cave->monsters = MonsterSet{};
    createEffectList();
    CaveContext context = caveContext();
    context.level = &level;
    context.monsters = &game.cave->monsters;
    return context;
}

void startLevelMusic(const Level& level) {
    if (game.musicOn && level.hasMusic) playMusic(level.musicName.data());  // starts at once, from the disk
}
}  // namespace

int loadGameLevel(const char* path) {
    if (!game.level()) return 1;
    int result = 0;
    {
        UseCave use(freshGameContext(*game.level()));
        result = readLevelFile(*game.level(), path);
    }
    startLevelMusic(*game.level());
    return result;
}

int loadLevelFromText(const char* text, std::size_t size, int32_t keptGraphicSet) {
    if (!game.level()) return 1;
    int result = 0;
    {
        UseCave use(freshGameContext(*game.level()));
        result = readLevelText(*game.level(), text, size, keptGraphicSet);
    }
    startLevelMusic(*game.level());
    return result;
}

void releaseCurrentLevel() {
    if (!game.level()) return;
    if (game.musicOn && game.level()->hasMusic == 1) stopMusic();  // with music off, the player is not ours to touch
    game.closeLevel();
    destroyEffectList();
}

int replaceCurrentLevel(const char* path) {
    std::snprintf(loadedPath.data(), loadedPath.size(), "%s", path ? path : "");
    releaseCurrentLevel();
    game.openLevel();
    int result = loadGameLevel(path);
    testEvent("level %s %d", path, result);
    return result;
}

const char* loadedLevelPath() { return loadedPath.data(); }
