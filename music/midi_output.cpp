// SPDX-License-Identifier: GPL-3.0-or-later
// The silent output and the choice of output that new streams open on.
#include "music/midi_output.h"

namespace {
void discardMessage(void*, uint32_t, MusicClock::time_point) {}
void ignoreVolume(void*, uint16_t, uint16_t) {}

MidiOutput chosenOutput;
bool outputChosen = false;
MidiOutput (*makeDefaultOutput)() = nullptr;
}  // namespace

void setDefaultMidiOutput(MidiOutput (*make)()) { makeDefaultOutput = make; }

MidiOutput silentMidiOutput() { return MidiOutput{nullptr, discardMessage, ignoreVolume}; }

MidiOutput currentMidiOutput() {
    if (!outputChosen) {
        chosenOutput = makeDefaultOutput ? makeDefaultOutput() : silentMidiOutput();
        outputChosen = true;
    }
    return chosenOutput;
}

void setMidiOutput(const MidiOutput& output) {
    chosenOutput = output;
    outputChosen = true;
}
