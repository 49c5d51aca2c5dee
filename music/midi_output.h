// SPDX-License-Identifier: GPL-3.0-or-later
// Where the stream layer's short messages end up: the FluidSynth synthesizer, a silent
// output that only keeps time, or whatever a test or benchmark puts in place.
#pragma once
#include <chrono>
#include <cstdint>

using MusicClock = std::chrono::steady_clock;

// A plain record of two calls; `send` runs on the playback thread, at the time the
// message is due (`due` says when that was, so late delivery can be measured).
struct MidiOutput {
    void* context = nullptr;
    void (*send)(void* context, uint32_t shortMessage, MusicClock::time_point due) = nullptr;
    void (*setVolume)(void* context, uint16_t left, uint16_t right) = nullptr;
    // Null, or false while the output is still being set up: a piece starts once it is true.
    // Until then `send` and `setVolume` must return at once (they may drop what they get).
    bool (*ready)(void* context) = nullptr;
};

MidiOutput silentMidiOutput();
// The FluidSynth output, set up on a thread of its own from the first use; the silent
// output once it is known there is no SoundFont or no audio output to be had.
MidiOutput fluidSynthOutput();
// The output streams open on when nothing else was put in place: FluidSynth's, wherever it
// is part of the program (it puts itself here); the silent output without it.
void setDefaultMidiOutput(MidiOutput (*make)());
// The SoundFont the synthesizer loads; the Debian General MIDI one unless set before the first piece.
void setSoundFont(const char* path);
// True once the synth's set-up has ended without a synth (no SoundFont, no audio output):
// the music plays silently. The SoundFont it tried, for telling the player.
bool musicSilenced();
const char* soundFontTried();
// True when `path` names a plain file: a pipe, device or folder would never load or block.
bool isPlainSoundFontFile(const char* path);

// The output new streams open on: FluidSynth-or-silent unless a test or benchmark put
// another in place.
MidiOutput currentMidiOutput();
void setMidiOutput(const MidiOutput& output);

// Short-message helpers shared by the outputs and the layer.
constexpr uint8_t shortStatus(uint32_t message) { return static_cast<uint8_t>(message & 0xFF); }
constexpr uint8_t shortData1(uint32_t message) { return static_cast<uint8_t>((message >> 8) & 0x7F); }
constexpr uint8_t shortData2(uint32_t message) { return static_cast<uint8_t>((message >> 16) & 0x7F); }
constexpr uint32_t makeShortMessage(uint8_t status, uint8_t data1, uint8_t data2) {
    return static_cast<uint32_t>(status) | (static_cast<uint32_t>(data1) << 8) | (static_cast<uint32_t>(data2) << 16);
}
