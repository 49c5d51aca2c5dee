// Telling the player what went wrong with recordings, in one place, so it moves onto the
// screen with a one-line change once the game has an on-screen notice line.
#pragma once

void recordNotice(const char* text);
