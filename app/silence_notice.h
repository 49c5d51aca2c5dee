// SPDX-License-Identifier: GPL-3.0-or-later
// Telling the player once, on screen, that the game is silent and why: no audio device
// (the notice line), or music without a SoundFont or an output for it (a line over the
// cave's top row, where it hides no cell and no other notice). Standard output alone,
// where these were said before, goes unseen.
#pragma once
#include <string>

// Once a frame: notices a silence not yet told.
void tellWhatIsSilent();
// Draws the music line while it shows, over the top row of the screen.
void drawSilenceLine();
// "No SoundFont at PATH" (the path cut at its front to fit), or, with the file there, that
// no audio output took the music.
std::string musicSilenceText(const char* soundFont, bool soundFontReadable);
// Forgets what was told (tests).
void forgetSilenceTold();
