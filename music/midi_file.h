// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI file reader: reads a format 0 or 1 file from the disk, parses each
// track into timed events and merges the tracks into one list ordered by time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace MidiStatus {
constexpr uint8_t NoteOff = 0x80;
constexpr uint8_t ChannelMessageEnd = 0xEF;  // last status of a channel message
constexpr uint8_t Meta = 0xFF;
}  // namespace MidiStatus

namespace MidiMeta {
constexpr uint8_t EndOfTrack = 0x2F;
constexpr uint8_t SetTempo = 0x51;
}  // namespace MidiMeta

// Channel message commands (the status byte's top nibble).
namespace MidiCommand {
constexpr uint8_t NoteOff = 0x8;
constexpr uint8_t NoteOn = 0x9;
constexpr uint8_t KeyPressure = 0xA;
constexpr uint8_t ControlChange = 0xB;
constexpr uint8_t ProgramChange = 0xC;
constexpr uint8_t ChannelPressure = 0xD;
constexpr uint8_t PitchBend = 0xE;
}  // namespace MidiCommand

struct MidiTrack {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t length = 0;
};

// Held only while a file is read.
struct MidiFile {
    uint16_t division = 0;
    int32_t trackCount = 0;
    std::unique_ptr<MidiTrack[]> tracks;
};

// One node of a singly linked list; owns its payload.
struct MidiEvent {
    uint32_t time = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint32_t length = 0;
    uint8_t* data = nullptr;
    MidiEvent* next = nullptr;
};

// The merged event list of a piece, or null; `division` is stored only when the file was read.
MidiEvent* loadMidiEvents(const char* path, uint16_t* division);
bool readMidiFile(MidiFile& file, std::FILE* stream);
// The same read from a file image already in memory; never reads outside [bytes, bytes + size).
bool readMidiBytes(MidiFile& file, const uint8_t* bytes, size_t size);
MidiEvent* parseTrack(const MidiTrack& track);
MidiEvent* mergeTracks(const MidiFile& file);
// The variable-length quantity at `position`; sets `ok` false when the track ends inside it.
uint32_t readVarLen(const MidiTrack& track, uint32_t& position, bool& ok);
MidiEvent* newMidiEvent(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2);
void freeMidiEvents(MidiEvent* list);

// Owns a list for callers that hold one for a while (the player, tests, tools).
struct MidiEventList {
    MidiEvent* head = nullptr;
    MidiEventList() = default;
    explicit MidiEventList(MidiEvent* list) : head(list) {}
    MidiEventList(const MidiEventList&) = delete;
    MidiEventList& operator=(const MidiEventList&) = delete;
    ~MidiEventList() { freeMidiEvents(head); }
};
