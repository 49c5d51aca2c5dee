// SPDX-License-Identifier: GPL-3.0-or-later
// What the measuring subcommands share: a fresh level, a solution read from a file, and
// random walks that every machine walks the same way.
#pragma once
#include <cstdint>

struct Cave;
struct Solution;

// Loads `levelPath` afresh into the cave, quietly, at time 0.
void loadFresh(Cave& cave, const char* levelPath);
// Mounts the game data and checks the level can be read; on failure prints the one-line
// answer and answers false (the game data is then closed again).
bool openGameDataFor(const char* levelPath);
// Reads and parses a solution file; null when read, else what was wrong as the tools print
// it (unreadable, over 4 MiB as replay refuses it, or a malformed line).
const char* readSolutionFile(const char* path, Solution& solution);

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
WalkEnd randomWalk(Cave& cave, const char* levelPath, WalkRandom& random);
