// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a cave apart from the game's own play, and putting the game back after.
#include "editor/headless_level.h"

#include "level/level.h"
#include "level/level_file.h"
#include "sim/player.h"

HeadlessLevel::HeadlessLevel(const char* text, size_t size) {
    releaseCurrentLevel();
    game.musicOn = 0;  // never starts the cave's music
    game.player = new Player();
    game.level = new Level;
    loadLevelFromText(text, size);
}

HeadlessLevel::~HeadlessLevel() {
    releaseCurrentLevel();
    delete game.player;
    game.player = player;
    game.now = now;
    game.crystalsCollected = crystals;
    game.levelIndex = levelIndex;
    game.scenario = scenario;
    game.musicOn = musicOn;
    game.keys = keys;
}
