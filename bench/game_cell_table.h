// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own cell table for a benchmark: it gives the objects their frame counts and the
// reactions their times, as in play. The loader's chatter on standard output is dropped.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "gfx/animation.h"

// Moves into the game folder and loads its cell table once; false when there is no game folder.
inline bool loadGameCellTable() {
    static bool loaded = false;
    if (loaded) return true;
    if (chdir(QZ_GAME_DIR) != 0) return false;
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    loadCellTable(CellTableFile);
    std::fflush(stdout);
    if (saved >= 0) dup2(saved, STDOUT_FILENO);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    loaded = true;
    return true;
}
