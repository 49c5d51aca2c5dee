// SPDX-License-Identifier: GPL-3.0-or-later
// The running game's cave (game.cave, held in app state) as the rules see it outside a
// step of a Cave record; stepping it in place through stepCave; and
// presenting what a step reports: samples played, effects shown.
#pragma once
#include <cstdint>

struct Cave;
struct CaveContext;
struct Solution;
struct StepEvent;
struct StepEvents;
struct ReplayResult;

// The game's current level, player, monsters and counters, at the game clock with the
// arrow keys held now.
CaveContext gameCaveContext();
// Plays or shows one event; mechanisms have nothing to present.
void presentEvent(const StepEvent& event);
void presentStepEvents(const StepEvents& events);
// Makes the two above the rules' defaults (done once, as the program starts).
bool installGameCave();

// The game's cave as a record, and a record put back as the game's cave. The level's
// step clock is the cave's clock; the game's level index and scenario stay the game's.
void copyGameCave(Cave& out);
void storeGameCave(const Cave& cave);
// One step of the game's cave with `keys` held (HeldKey bits), its events presented.
StepEvents stepGameCave(uint8_t keys);
// The game's cave ended because its level's time ran out, not by a death.
bool gameCaveOutOfTime();

// Per frame while a cave is shown: old effects go, decorations move, a level's tune that
// has ended starts again.
void upkeepCaveScreen();

// The arrow keys of the held-key table as HeldKey bits: what the player reads in a step.
uint8_t heldKeyBits();
// The first frame of a freshly loaded level: it starts the step clock at the game clock
// and runs no step.
void beginReplay();
// One frame 20 ms after the last with `keys` held: the game clock moves on a step and
// the game's cave runs exactly one world step.
void replayStep(uint8_t keys);
// The game's cave plays the solution from its first frame (sim/replay.h's rule).
ReplayResult replaySolution(const Solution& solution);
