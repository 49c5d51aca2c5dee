// SPDX-License-Identifier: GPL-3.0-or-later
// Writes standard MIDI files: events are collected per track in any order and encoded
// sorted by tick, with running status. Used by the tune generator, the tests and the
// benchmarks; the game itself only reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MidiTrackWriter {
    struct Timed {
        uint32_t tick;
        uint32_t order;  // keeps events of the same tick in the order they were added
        std::vector<uint8_t> bytes;
    };
    std::vector<Timed> events;

    void channelMessage(uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2);
    void noteOn(uint32_t tick, uint8_t channel, uint8_t key, uint8_t velocity);
    // Written as note-on with velocity 0, which running status turns into two bytes.
    void noteOff(uint32_t tick, uint8_t channel, uint8_t key);
    void programChange(uint32_t tick, uint8_t channel, uint8_t program);
    void controlChange(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value);
    void meta(uint32_t tick, uint8_t type, const std::vector<uint8_t>& payload);
    void tempo(uint32_t tick, uint32_t microsPerQuarter);
    void trackName(const std::string& name);
    // The track's chunk body: sorted events, running status, end of track after the last.
    std::vector<uint8_t> encode() const;
};

// A whole format 0 (one track) or format 1 file.
std::vector<uint8_t> encodeMidiFile(uint16_t division, const std::vector<MidiTrackWriter>& tracks);
bool saveMidiFile(const std::string& path, const std::vector<uint8_t>& bytes);
void appendVarLen(std::vector<uint8_t>& out, uint32_t value);
