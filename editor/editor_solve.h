// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's SOLVE key: the route search on the cave being edited, with a progress bar
// and Escape to stop. A route found proves the cave as a test-play does.
#pragma once
#include <string>

struct EditorSession;

void solveEditedCave(EditorSession& s);
// Where the search runs beside the frames (the browser), the editor's frames are the
// solver's until its verdict comes: the bar, Escape, then the verdict.
bool solveRunning();
void solveFrame(EditorSession& s);

#ifdef __EMSCRIPTEN__
// The page's search worker (web/search_worker.cpp): a cave's text posted there, its verdict
// once it came (else the progress so far), and a search given up.
struct CaveVerdict;
struct SolveProgress;
void postVerdictSearch(const std::string& text, double seconds, double bypassSeconds);
bool takeVerdict(CaveVerdict& verdict, SolveProgress& progress);
void stopVerdictSearch();
#endif
