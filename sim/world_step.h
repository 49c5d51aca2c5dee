// SPDX-License-Identifier: GPL-3.0-or-later
// The world step: the cave advances in fixed 20 ms steps of the game clock, objects
// first (rows from the bottom, columns from the left), then the monsters, then the player.
#pragma once

struct Level;

// One 20 ms step of the cave in force (level/cave_context.h), at its time with its keys.
void runWorldStep();
// Each object's own animation steps once it is due; a step's time runs them first.
void advanceObjectFrames(Level& level);

// A bomb's blast centred on (col, row): its own cell is only shown; the neighbours are hit.
void blast(int col, int row);

// What the frame loop asks after every world step, completion first.
bool levelCompleted();  // the crystals collected have reached the level's need
bool playerDied();      // a player exists and has been killed
