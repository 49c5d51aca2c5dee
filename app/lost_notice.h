// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the player at once when the cave can no longer give the crystals it asks for,
// instead of leaving them to search an empty cave.
#pragma once

// Once per frame of play: shows the notice the first frame the level is beyond completion.
void warnWhenBeyondCompletion();
