// SPDX-License-Identifier: GPL-3.0-or-later
// Telling the player what went wrong with recordings: a line on standard output, as every
// message of the game, and the same text on the notice line.
#pragma once

void recordNotice(const char* text);
