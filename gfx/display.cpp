// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/display.h"

namespace {
// Drawing goes through one pointer to a caller-owned record that must outlive its use.
Display ownDisplay;
Display* inForce = &ownDisplay;
}  // namespace

Display& display() { return *inForce; }
void useDisplay(Display& shown) { inForce = &shown; }
