// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the editor's pages onto the screen: the cave as in play with the editor's
// marks and palette strip, the palette page, the settings page and MY CAVES.
#pragma once

struct EditorSession;

// Reads the edited cave into game.level() when it changed, so it is drawn as in play.
void refreshPreview(EditorSession& session);
void drawEditorPage(const EditorSession& session);
void drawDrawPage(const EditorSession& session);
void drawPalettePage(const EditorSession& session);

// Where the palette strip and the status text stand: along the bottom, or along the top
// while the cursor is in the lower rows, so it never hides the cell being edited.
int stripY(const EditorSession& session);
constexpr int StripCells = 10;
constexpr int StripHeight = 40;
// What the mouse points at on a page: the entry of its list under pixel row y (MY CAVES,
// the copy and import choosers), the settings field, the answer of a dialog (0 the first,
// 1 the second); -1 for nothing.
int listEntryAt(const EditorSession& session, int y);
int settingsFieldY(int field);
int settingsFieldAt(int y);
int dialogAnswerAt(int x, int y);
// The palette entry the strip shows at a pixel, or -1.
int stripEntryAt(const EditorSession& session, int x, int y);
