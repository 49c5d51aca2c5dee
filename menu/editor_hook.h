// SPDX-License-Identifier: GPL-3.0-or-later
// The one way from the main menu into the level editor, which lives outside the game's
// core: the program sets the entry at start; without one the EDITOR item does nothing.
// The editor is a state of the frame loop: once asked for, it takes the frames until it
// is left, and the menus then do what it answers.
#pragma once
#include <cstdint>

struct EditorEntry {
    void (*start)() = nullptr;
    bool (*frame)(int& result) = nullptr;  // one frame; false once left, with the menu result
    uint32_t (*rest)() = nullptr;          // ms the desktop loop may sleep before the next frame
};
void setEditorEntry(const EditorEntry& entry);
// The EDITOR item: the editor starts when the frame that chose it has ended; the main
// menu stays open beneath it.
int openEditor();
// One frame of the editor, started first if it was asked for; true while it takes the
// frames. The frame after which it is left hands its result to the menus.
bool runEditorFrame();
bool editorOpen();
uint32_t editorRest();
