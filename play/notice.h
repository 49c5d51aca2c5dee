// SPDX-License-Identifier: GPL-3.0-or-later
// The notice line: one short message drawn over the game for a few seconds, for what the
// player has to know at once (a save that failed, a document to open by hand). Callers keep
// their standard-output line; the notice is the player's copy of it.
#pragma once
#include <cstdint>

struct GameState;

constexpr uint32_t NoticeShownFor = 3000;  // ms of the tick source, so menu time counts too
constexpr int NoticeTextSize = 96;

// Shows `text` from now on, replacing the notice on screen (the newest one matters most).
void showNotice(GameState& state, const char* text);
// The notice on screen now, or nullptr once its time is over.
const char* currentNotice(const GameState& state);
// Draws the current notice centred near the top of the screen; nothing when there is none.
void drawNotice(GameState& state);
// "Could not <what> in <folder>": the folder the file `path` (a game-folder path, mapped to
// the player's folder where one is in use) lives in, home as "~", cut at its front to fit.
void showWriteFailure(GameState& state, const char* what, const char* path);
// Drops the notice at once (a new session, a test).
void clearNotice();
