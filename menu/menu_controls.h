// SPDX-License-Identifier: GPL-3.0-or-later
// The controls page of the options menu: one item per action showing its keys; confirming
// one waits for the key to give it (Escape cancels), and BACK returns to the options.
#pragma once

struct Menu;

constexpr int ControlsBackItem = 9;

// The item of an action on the page (items 1 to 6 in the order of key_bindings.h).
constexpr int controlItemFor(int action) { return action + 1; }

// Writes each action's name and keys into its item's text.
void showControlTexts(Menu& menu);
// The confirmation of the selected item; returns the menu result.
int confirmControl(Menu& menu);
// The line under the items: what to do now, or which key the page waits for.
void drawControlsPrompt(const Menu& menu);
