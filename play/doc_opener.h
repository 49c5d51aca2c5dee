// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a document of the doc folder in the desktop's default viewer, without waiting
// for it: the game goes on drawing while the viewer starts, and finished openers are
// reaped each frame so none is left a zombie.
#pragma once

constexpr const char* DocumentOpener = "xdg-open";
constexpr int OpenerSlots = 8;  // openers running at once; more are not started

// Starts the opener on `path` with an argument vector (no shell reads the path) and returns
// its process id at once, or -1 when it could not be started (not on PATH, no process, all
// slots taken). A failure shows the notice naming the file to open by hand.
int openDocument(const char* path, const char* opener = DocumentOpener);
// Collects the openers that have ended, without blocking; one that ended with a failure
// shows the same notice. Returns how many are still running.
int reapDocumentOpeners();
