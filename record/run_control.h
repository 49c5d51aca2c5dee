// SPDX-License-Identifier: GPL-3.0-or-later
// The hook between the game and its recordings: the frame loop steps the cave through
// here, so every play is recorded, a best run can be watched through the same world
// step, and a play can be taken back from its history (record/rewind.h).
#pragma once
#include <cstdint>

struct Recording;

// What a frame of play did.
enum class PlayFrame {
    Played,     // the player's own steps: completion and death are the player's
    Watched,    // a watched run's steps: its end is no completion and no death of the player's
    WatchOver,  // the watched run has ended: the caller returns to the level selection
};

// Instead of the world step while a cave is played: runs the steps the cave's clock owes
// the frame one at a time, each with the arrow keys held now (recorded) or with the
// watched run's keys. A freshly loaded level starts a new recording first. The cave keeps
// its own clock: the game clock only says how much play time has passed.
PlayFrame runPlaySteps();
// The recording of the play in progress (empty before the first level is played).
const Recording& currentRecording();

// A play of the player's own stepped outside the frame loop (the editor's test-play): it
// is recorded and can be taken back (record/rewind.h) as a play in the game is, but is never
// kept as a best run. It starts from the game's cave as it stands.
void beginPlayOfCurrentCave(const char* source);
// One step of it just taken with `keys`: recorded, and a copy of the cave kept when one is due.
void recordPlayedStep(uint8_t keys);
// It is over: nothing steps or rewinds it any more.
void endPlayOfCurrentCave();

// Ctrl+N completed the level: the play is no run to keep.
void markPlayUnfair();
// The player asked for a hint: a best run kept from this play says so.
void markPlayHinted();
// The level is completed: keeps the play as the level's best run when it is the first or
// takes fewer steps than the kept one. True when it beat an earlier best run.
bool keepBestRun();

// The steps of the best run just kept and of the one it beat, for the new-record screen.
int64_t newBestSteps();
int64_t previousBestSteps();
// The play's time in steps from its first move (a key held), -1 before it or when no play
// of the player's own runs (a watched run, the backdrop cave).
int64_t playClockSteps();
// The steps of the completion just kept when it was the level's first; 0 otherwise.
int64_t firstSolveSteps();
