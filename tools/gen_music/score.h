// SPDX-License-Identifier: GPL-3.0-or-later
// The tunes' note data and how it becomes MIDI tracks: melodies written as note text,
// accompaniments spelled out from chord progressions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "music/midi_writer.h"

constexpr uint8_t DrumChannel = 9;

struct Note {
    uint32_t start;   // ticks
    uint32_t length;  // ticks
    std::vector<uint8_t> keys;
    uint8_t velocity;
};

struct Voice {
    std::string name;
    uint8_t channel;
    uint8_t program;
    uint8_t volume;
    uint8_t pan;
    int gatePercent;  // how much of each note's length it sounds
    std::vector<Note> notes;
};

struct TempoMark {
    uint32_t bar;  // 4/4 bars from the start
    uint32_t beatsPerMinute;
};

struct Tune {
    std::string file;
    uint16_t division;
    std::vector<TempoMark> tempos;
    std::vector<Voice> voices;
    // How much louder (+) or quieter (-) than written the whole tune plays, in dB, so that
    // no tune is much louder than the next one the player hears; applied to channel volumes.
    int levelDb = 0;
};

// Note text: tokens separated by spaces. "C4q" is middle C for a quarter note; accidentals
// '#' and 'b' follow the letter; durations w h q e s (whole .. sixteenth), 't' an eighth
// triplet, a trailing '.' dots it; "Rq" rests; "[C4E4G4]h" is a chord; a leading '>'
// accents the note. "|" is a bar line, checked to fall on a bar.
struct NoteText {
    std::string text;
    uint8_t velocity;
};
bool parseNotes(const NoteText& source, uint16_t division, std::vector<Note>& out, std::string& error);
std::string repeatText(const std::string& text, int times);

// A chord progression, one chord name per bar or half bar ("C Am F G", "-" holds).
struct Progression {
    std::string chords;
    int beatsPerChord;
};
std::vector<Note> padFrom(const Progression& progression, uint16_t division, uint8_t velocity);
std::vector<Note> bassFrom(const Progression& progression, uint16_t division, uint8_t velocity, bool driving);
std::vector<Note> arpeggioFrom(const Progression& progression, uint16_t division, uint8_t velocity, int octaveUp);

uint32_t voiceEnd(const Voice& voice);
bool levelFits(const Tune& tune);
std::vector<MidiTrackWriter> tuneTracks(const Tune& tune);

std::vector<Tune> allTunes();
