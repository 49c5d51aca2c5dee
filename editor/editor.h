// SPDX-License-Identifier: GPL-3.0-or-later
// The level editor, reached from the main menu's EDITOR item. Once started it takes the
// frame loop's frames until the player leaves it, and answers what the main menu should
// do next.
#pragma once
#include <cstdint>

// Opens MY CAVES.
void startEditor();
// One frame of the editor (of its test-play while one runs). False once it is left, with
// the menu result for the main menu in `result`: the main menu again, or CloseAll or the
// cave's help when a cave of MY CAVES was started in the game.
bool editorFrame(int& result);
// ms the desktop loop may sleep before the editor's next frame.
uint32_t restBeforeEditorFrame();
