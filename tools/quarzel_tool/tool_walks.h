// SPDX-License-Identifier: GPL-3.0-or-later
// What the measuring subcommands share: a fresh level, a solution read from a file, and
// random walks that every machine walks the same way.
#pragma once
#include <cstdint>

struct Solution;

// Replaces the current level and player with a new load of `levelPath`, at time 0.
void loadFresh(const char* levelPath);
// Frees the level and player loadFresh made.
void releaseFresh();
// Mounts the game data and checks the level can be read; on failure prints the one-line
// answer and answers false (the game data is then closed again).
bool openGameDataFor(const char* levelPath);
// Reads and parses a solution file; false when it cannot be read or a line is malformed.
bool readSolutionFile(const char* path, Solution& solution);

// A small generator of its own, so every machine walks the same walks.
struct WalkRandom {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

constexpr int MostWalks = 10000;  // per level and command: beyond it a run takes minutes

enum class WalkEnd { Alive, Dead, Solved };

// A minute of random play from the start: each choice of one arrow key (or none) is held
// for a short random while.
WalkEnd randomWalk(const char* levelPath, WalkRandom& random);
