// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu's hook into the level editor.
#include "menu/editor_hook.h"

#include "menu/menu.h"

namespace {
EditorEntry editorEntry = nullptr;
}

void setEditorEntry(EditorEntry entry) { editorEntry = entry; }

int openEditor() { return editorEntry ? editorEntry() : MenuResult::Stay; }
