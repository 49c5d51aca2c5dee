// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's SOLVE key: the route search on the cave being edited, with a progress bar
// and Escape to stop. A route found proves the cave as a test-play does.
#pragma once

struct EditorSession;

void solveEditedCave(EditorSession& s);
