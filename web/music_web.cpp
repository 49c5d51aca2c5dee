// SPDX-License-Identifier: GPL-3.0-or-later
// No synthesizer in the browser build: the tunes keep their time on the silent output.
#include <cstdio>

#include "music/midi_output.h"

void setSoundFont(const char*) {}

MidiOutput fluidSynthOutput() {
    static bool told = false;
    if (!told) std::printf("Music plays silently in the browser\n");
    told = true;
    return silentMidiOutput();
}

// Silent by design here, not for want of a SoundFont: nothing to tell the player.
bool musicSilenced() { return false; }
const char* soundFontTried() { return ""; }
