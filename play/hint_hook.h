// SPDX-License-Identifier: GPL-3.0-or-later
// The way from play to the route search for a hint, which lives outside the game's core:
// the program sets the hooks at start; without them HINT does nothing.
#pragma once

struct HintHooks {
    void (*request)() = nullptr;  // start a search from the cave as it stands
    void (*frame)() = nullptr;    // once a frame, over the cave: take a finished search, show it
};
void setHintHooks(const HintHooks& hooks);
// HINT in the game menu and the hint key.
void requestHint();
// After the cave is drawn, while it is played.
void showHint();
