// The world step: the cave advances in fixed 20 ms steps of the game clock, objects
// first (rows from the bottom, columns from the left), then the monsters, then the player.
#pragma once

// Once per drawn frame: frame-level upkeep, then as many steps as the clock has made due.
void updateLevel();
// One 20 ms step of the current cave, whatever the clock says.
void runWorldStep();

// A bomb's blast centred on (col, row): its own cell is only shown; the neighbours are hit.
void blast(int col, int row);

// What the frame loop asks after every world step, completion first.
bool levelCompleted();  // the crystals collected have reached the level's need
bool playerDied();      // a player exists and has been killed
