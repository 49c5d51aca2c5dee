// SPDX-License-Identifier: GPL-3.0-or-later
// Requests from outside the game to end it: the window's close button, and the signals
// of a logout, `kill` or Ctrl+C in a terminal. Either ends the game the way F10 does,
// through the shut-down order that writes game.cfg.
#pragma once

// Catches SIGTERM, SIGINT and SIGHUP from now on, except those the starting process left
// ignored, which stay ignored as shells expect. Called first thing, so a signal in the
// first milliseconds still ends the game through its shut-down, and again once SDL has
// started, so these replace the handlers the SDL layer put in.
void catchQuitSignals();
void requestQuit();
bool quitRequested();
// Forgets a request (for tests, and for a game started again in the same process).
void clearQuitRequest();
