// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's test-play: the cave as it stands becomes the game's cave and is played by
// the game's one step and verdict, recorded as every play is, so its keys replay exactly,
// and taken back with Backspace by the game's own rewind.
#pragma once
#include <cstdint>
#include <string>

#include "sim/cave.h"

struct Recording;

// Loads the cave's level text as the game's cave with a fresh player; its clock starts at 0.
// The play's recording names `file`.
void startTestPlay(const std::string& text, const char* file = "");
// One step with `keys` held (HeldKey bits), recorded; the verdict after it.
PlayOutcome testPlayStep(uint8_t keys);
// The keys played so far, less those rewound.
const Recording& testPlayRecording();
// Once a frame: a press of Backspace takes the play back by the game's rewind, and while it
// is held again every RewindRepeatWait ms, as in the game. True when it went back this frame.
bool rewindTestPlayOnBackspace(uint32_t now);
// The test-play is over: the game's play driver holds no play of it any more.
void endTestPlay();
