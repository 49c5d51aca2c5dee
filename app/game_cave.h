// SPDX-License-Identifier: GPL-3.0-or-later
// The running game's cave as the rules see it outside a step of a Cave record, and the
// presenting of what a step reports: samples played, effects shown.
#pragma once

struct CaveContext;
struct StepEvent;
struct StepEvents;

// The game's current level, player, monsters and counters, at the game clock with the
// arrow keys held now.
CaveContext gameCaveContext();
// Plays or shows one event; mechanisms have nothing to present.
void presentEvent(const StepEvent& event);
void presentStepEvents(const StepEvents& events);
// Makes the two above the rules' defaults (done once, as the program starts).
bool installGameCave();
