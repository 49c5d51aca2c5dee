// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI file writer.
#include "music/midi_writer.h"

#include <algorithm>
#include <cstdio>

#include "music/midi_file.h"

namespace {
// Gathers a track's events as ready-made message bytes with their ticks and turns the tracks into
// one MIDI file in memory. The adders only append to the track, and nothing is ordered or
// shortened until encode. That works through pointers, so the track stays as it was and can be
// extended and encoded again. encodeMidiFile builds each chunk body before its length is written,
// and saving is a separate step.
constexpr uint8_t DataMask = 0x7F;

// Highest byte first, so 480 in two bytes gives 01 E0; bits above the requested width are dropped.
void appendBig(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The type must supply four characters, since exactly that many are copied.
void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    out.insert(out.end(), type, type + 4);
    appendBig(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
}

uint8_t channelStatus(uint8_t command, uint8_t channel) { return static_cast<uint8_t>((command << 4) | (channel & 0x0F)); }
}  // namespace

// Groups of seven bits are split off lowest first and written in reverse, with the top bit set on
// each but the last: 200 becomes 81 48. Zero still passes the loop once and gives one byte, and
// five groups are enough for 32 bits.
void appendVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = value & DataMask;
        value >>= 7;
    } while (value != 0);
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(groups[i] | (i > 0 ? 0x80 : 0)));
}

void MidiTrackWriter::channelMessage(uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2) {
    // Masking keeps a data byte below 0x80, where a reader would take it for a status byte.
    std::vector<uint8_t> bytes{status, static_cast<uint8_t>(data1 & DataMask)};
    // These two commands carry a single data byte, so data2 is ignored for them.
    uint8_t command = status >> 4;
    if (command != MidiCommand::ProgramChange && command != MidiCommand::ChannelPressure)
        bytes.push_back(data2 & DataMask);
    events.push_back(Timed{tick, static_cast<uint32_t>(events.size()), std::move(bytes)});
}

void MidiTrackWriter::noteOn(uint32_t tick, uint8_t channel, uint8_t key, uint8_t velocity) {
    channelMessage(tick, channelStatus(MidiCommand::NoteOn, channel), key, velocity);
}

void MidiTrackWriter::noteOff(uint32_t tick, uint8_t channel, uint8_t key) { noteOn(tick, channel, key, 0); }

void MidiTrackWriter::programChange(uint32_t tick, uint8_t channel, uint8_t program) {
    channelMessage(tick, channelStatus(MidiCommand::ProgramChange, channel), program, 0);
}

void MidiTrackWriter::controlChange(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value) {
    channelMessage(tick, channelStatus(MidiCommand::ControlChange, channel), controller, value);
}

void MidiTrackWriter::meta(uint32_t tick, uint8_t type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes{MidiStatus::Meta, type};
    appendVarLen(bytes, static_cast<uint32_t>(payload.size()));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    events.push_back(Timed{tick, static_cast<uint32_t>(events.size()), std::move(bytes)});
}

// Three bytes, highest first: 500000 is stored as 07 A1 20.
void MidiTrackWriter::tempo(uint32_t tick, uint32_t microsPerQuarter) {
    meta(tick, MidiMeta::SetTempo,
         {static_cast<uint8_t>(microsPerQuarter >> 16), static_cast<uint8_t>(microsPerQuarter >> 8),
          static_cast<uint8_t>(microsPerQuarter)});
}

void MidiTrackWriter::trackName(const std::string& name) {
    constexpr uint8_t TrackNameMeta = 0x03;
    meta(0, TrackNameMeta, std::vector<uint8_t>(name.begin(), name.end()));
}

std::vector<uint8_t> MidiTrackWriter::encode() const {
    std::vector<const Timed*> sorted;
    for (const Timed& e : events) sorted.push_back(&e);
    // The stable sort matters at equal ticks: a program change added before a note must still
    // precede it.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Timed* a, const Timed* b) { return a->tick < b->tick; });
    std::vector<uint8_t> body;
    uint32_t previous = 0;
    uint8_t running = 0;
    for (const Timed* e : sorted) {
        // Sorting keeps this difference from wrapping below zero; the first delta counts from tick
        // 0.
        appendVarLen(body, e->tick - previous);
        previous = e->tick;
        uint8_t status = e->bytes[0];
        bool isChannel = status < 0xF0;
        // Other readers drop running status after a meta event, so we restate it there.
        size_t skip = isChannel && status == running ? 1 : 0;
        // A repeated channel status is left out: after 90 3C 64, the release 90 3C 00 is written
        // as 3C 00.
        body.insert(body.end(), e->bytes.begin() + static_cast<long>(skip), e->bytes.end());
        running = isChannel ? status : 0;
    }
    // The end marker has delta 0, so the track ends at its last event's tick, and an empty track
    // is just this marker.
    appendVarLen(body, 0);
    body.insert(body.end(), {MidiStatus::Meta, MidiMeta::EndOfTrack, 0});
    return body;
}

std::vector<uint8_t> encodeMidiFile(uint16_t division, const std::vector<MidiTrackWriter>& tracks) {
    std::vector<uint8_t> header;
    // An empty list also gets format 1, with a track count of 0.
    appendBig(header, tracks.size() == 1 ? 0 : 1, 2);
    appendBig(header, static_cast<uint32_t>(tracks.size()), 2);
    appendBig(header, division, 2);
    std::vector<uint8_t> out;
    appendChunk(out, "MThd", header);
    for (const MidiTrackWriter& track : tracks) appendChunk(out, "MTrk", track.encode());
    return out;
}

bool saveMidiFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the expression so that it also happens after a short write, and a
    // failure while flushing counts too.
    return std::fclose(file) == 0 && written;
}
