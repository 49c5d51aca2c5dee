// The hook between the game and its recordings: the frame loop steps the cave through
// here, so every play is recorded, a best run can be watched through the same world
// step, and a play can be taken back by replaying its recording from where it began.
#pragma once
#include <cstdint>

struct Recording;

constexpr int64_t RewindSteps = 100;       // 2 seconds of play
constexpr uint32_t RewindRepeatWait = 200;  // ms between two rewinds of a held Backspace
constexpr uint32_t WatchLinger = 1000;      // ms the end of a watched run stays on screen

// Instead of updateLevel while a cave is played: runs the due 20 ms steps one at a time,
// each with the arrow keys held now (recorded) or with the watched run's keys. A freshly
// loaded level starts a new recording first. False while a watched run is shown: its end
// is no completion and no death of the player's own.
bool runPlaySteps();
// The recording of the play in progress (empty before the first level is played).
const Recording& currentRecording();

// Takes the play back by `steps` (to its start at most): the cave is loaded again from
// the state the play began in and the recording replayed, silently, up to that step.
// False when there is nothing to rewind (no play, a watched run, a start not kept).
bool rewindPlay(int64_t steps);
// Backspace during play, repeating while held.
void rewindOnBackspace();

// Ctrl+N completed the level: the play is no run to keep.
void markPlayUnfair();
// The level is completed: keeps the play as the level's best run when it is the first or
// takes fewer steps than the kept one. True when it beat an earlier best run.
bool keepBestRun();

// Level selection: the next level started plays entry `index`'s best run instead of
// taking keys. False (with a notice) when there is no readable best run to watch.
bool prepareWatch(int index);
bool watchingRun();
// Any key or click while a run is watched ends it and returns to the level selection.
void stopWatchingOnKey();

// The steps of the best run just kept and of the one it beat, for the new-record screen.
int64_t newBestSteps();
int64_t previousBestSteps();
// The play's time in steps from its first move (a key held), -1 before it or when no play
// of the player's own runs (a watched run, the backdrop cave).
int64_t playClockSteps();
// The steps of the completion just kept when it was the level's first; 0 otherwise.
int64_t firstSolveSteps();
