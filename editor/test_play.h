// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's test-play: the cave as it stands becomes the game's cave and is played by
// the game's one step and verdict, recorded as every play is, so its keys replay exactly.
#pragma once
#include <cstdint>
#include <string>

#include "sim/cave.h"

struct Recording;

// Loads the cave's level text as the game's cave with a fresh player; its clock starts at 0.
void startTestPlay(const std::string& text);
// One step with `keys` held (HeldKey bits), recorded; the verdict after it.
PlayOutcome testPlayStep(Recording& recording, uint8_t keys);
