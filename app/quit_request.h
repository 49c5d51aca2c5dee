// Requests from outside the game to end it: the window's close button, and the signals
// of a logout, `kill` or Ctrl+C in a terminal. Either ends the game the way F10 does,
// through the shut-down order that writes game.cfg.
#pragma once

// Catches SIGTERM, SIGINT and SIGHUP from now on. Called once SDL has started, so these
// replace the handlers the SDL layer put in.
void catchQuitSignals();
void requestQuit();
bool quitRequested();
// Forgets a request (for tests, and for a game started again in the same process).
void clearQuitRequest();
