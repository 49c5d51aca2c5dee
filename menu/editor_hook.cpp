// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu's hook into the level editor.
#include "menu/editor_hook.h"

#include "menu/menu.h"
#include "menu/menu_control.h"

namespace {
// Drives the editor through the program's callbacks: a request moves the stage from Closed to
// Asked, the next frame starts it, and a false answer closes it.
EditorEntry editorEntry;
enum class EditorStage { Closed, Asked, Open } stage = EditorStage::Closed;
}  // namespace

void setEditorEntry(const EditorEntry& entry) {
    editorEntry = entry;
    stage = EditorStage::Closed;
}

int openEditor() {
    // Without both callbacks the stage stays as it was; rest is optional.
    if (editorEntry.start && editorEntry.frame) stage = EditorStage::Asked;
    return MenuResult::Stay;
}

bool runEditorFrame() {
    if (stage == EditorStage::Closed) return false;
    if (stage == EditorStage::Asked) {
        editorEntry.start();
        stage = EditorStage::Open;
    }
    int result = MenuResult::Stay;
    if (editorEntry.frame(result)) return true;
    // Closed first, so editorOpen() is already false while the menus act on the result.
    stage = EditorStage::Closed;
    applyMenuResult(result);
    return false;
}

bool editorOpen() { return stage != EditorStage::Closed; }

uint32_t editorRest() { return stage == EditorStage::Open && editorEntry.rest ? editorEntry.rest() : 0; }
