// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool shot LEVEL OUT.bmp: draws the first frame of a level as the game shows it,
// on SDL's dummy screen, and writes it as a BMP picture for a designer to look at.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "gfx/font.h"
#include "level/level.h"
#include "level/player.h"
#include "play/cave_screen.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_support.h"

namespace {
constexpr int ExitDrawn = 0;
constexpr int ExitNotDrawn = 1;
constexpr int ExitBadInput = 2;
constexpr int ShotDepth = 16;

bool openScreen() {
    // SDL_Init reads this variable, so it is set first; the final 0 keeps a driver already chosen
    // in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
    game.screen = SDL_SetVideoMode(game.screenWidth, game.screenHeight, ShotDepth, SDL_SWSURFACE);
    return game.screen != nullptr;
}

int drawFirstFrame(const char* levelPath, const char* out) {
    game.givePlayer();
    game.openLevel();
    {
        QuietOutput quiet;
        loadFonts();
        loadGameLevel(levelPath);
    }
    beginReplay();
    drawGameCave();
    int status = SDL_SaveBMP(game.screen, out) == 0 ? ExitDrawn : ExitNotDrawn;
    if (status != ExitDrawn) std::printf("%s: cannot write\n", out);
    releaseCurrentLevel();
    game.dropPlayer();
    return status;
}
}  // namespace

int toolShot(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: quarzel-tool shot LEVEL OUT.bmp\n");
        return ExitBadInput;
    }
    if (!openScreen()) {
        std::printf("cannot open a screen: %s\n", SDL_GetError());
        return ExitNotDrawn;
    }
    int status = ExitBadInput;
    // The level may lie in an archive, so openGameData goes first. Both failures here keep status
    // 2, while a missing screen or a failed write gives 1.
    if (openGameData() != 0) std::printf("cannot read the cell table\n");
    else if (!levelReadable(argv[0])) std::printf("%s: cannot read level\n", argv[0]);
    else status = drawFirstFrame(argv[0], argv[1]);
    // Bitmaps are freed while SDL is still up; SDL_Quit then takes the screen surface with it.
    closeGameData();
    SDL_Quit();
    return status;
}
