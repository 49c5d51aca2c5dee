// SPDX-License-Identifier: GPL-3.0-or-later
// The one global record of the running game, shared by every subsystem,
// and the game clock that all timing of the game runs on.
#pragma once
#include <array>
#include <cstdint>

#include "gfx/display.h"
#include "gfx/ticks.h"

struct Cave;
struct Level;
struct Menu;
struct MonsterSet;
struct Player;

constexpr int KeyTableSize = 324;
constexpr int SoundFontPathSize = 256;
constexpr const char* DefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
constexpr int32_t DefaultFramesPerSecond = 60;

// The game's own cave, one record for the program's life (play/game_state.cpp).
Cave* gameCaveRecord();

// The screen, fonts and game clock are the Display part, which drawing reads.
struct GameState : Display {
    // The cave the game shows, plays and steps in place. Its level counts only while one
    // is loaded; its player only while the game has one (not in the editor or a menu).
    Cave* cave = gameCaveRecord();
    int32_t levelLoaded = 0;
    Menu* menu = nullptr;
    std::array<uint8_t, KeyTableSize> keys{};
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t quit = 0;
    int32_t fps = 0;
    int32_t showFps = 0;
    int32_t levelIndex = 0;
    int32_t musicOn = 0;
    int32_t playDemo = 0;
    int32_t scenario = 0;
    int32_t volume = 0;
    uint32_t lastTicks = 0;
    uint32_t waitAsked = 0;  // ms the frame loop holds the next frame back, see waitMs
    int32_t mouseLeftDown = 0;
    int32_t fpsLimit = DefaultFramesPerSecond;  // 0: as many frames as the machine draws
    int32_t showClock = 0;                      // 1: the status line shows the play's time
    std::array<char, SoundFontPathSize> soundFont = defaultSoundFont();

    // The cave's level while one is loaded, its monsters likewise, its player while the
    // game has one; null otherwise.
    Level* level() const;
    MonsterSet* monsters() const;
    Player* player() const;
    // An empty level, loaded from now on, for a reader to fill; its monsters go too.
    Level& openLevel();
    // No level any more: the grid, objects and monsters are emptied.
    void closeLevel();
    // A fresh player, placed by the next level read; and none.
    Player& givePlayer();
    void dropPlayer();

    static std::array<char, SoundFontPathSize> defaultSoundFont() {
        std::array<char, SoundFontPathSize> path{};
        for (int i = 0; DefaultSoundFont[i] && i < SoundFontPathSize - 1; ++i) path[i] = DefaultSoundFont[i];
        return path;
    }
};

extern GameState game;

// Game clock. `now` advances only by the ticks that pass between two updateClock
// calls, so waits and time spent in menus never reach the cave.
void updateClock();
void restartClock();
// A pause after an action, so a key still held does not act again at once: the frame
// goes on to the end, and the frame loop starts the next one once the time is over,
// without polling input or moving the game clock meanwhile. Waits asked in one frame add up.
void waitMs(uint32_t ms);
// The tick the clock reads and the program's sleep are the SDL layer's (gfx/ticks.h).
