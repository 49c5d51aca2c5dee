// SPDX-License-Identifier: GPL-3.0-or-later
// The one way from the main menu into the level editor, which lives outside the game's
// core: the program sets the entry at start; without one the EDITOR item does nothing.
#pragma once

// Runs the editor and answers the menu result the main menu gives next.
using EditorEntry = int (*)();
void setEditorEntry(EditorEntry entry);
int openEditor();
