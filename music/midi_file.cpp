// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI file reader. Every count and length the file announces is checked
// against the bytes really there, so no file can make the reader step outside them.
#include "music/midi_file.h"

#include <cstring>
#include <filesystem>
#include <new>

namespace {
constexpr uint32_t HeaderLength = 6;
constexpr uint32_t ChunkHeaderSize = 8;  // four type bytes and a four-byte length
constexpr uint16_t FormatSingleTrack = 0;
constexpr uint16_t FormatMultiTrack = 1;
// A piece is kilobytes; anything this large is not music we could ever want to hold.
constexpr long MaxFileSize = 16L * 1024 * 1024;
// Merging never takes an event at or after this tick.
constexpr uint32_t MergeTimeLimit = 0x7FFFFFFF;
constexpr uint8_t DataByteMask = 0x7F;

void printOutOfMemory() { std::printf("Out of memory"); }

// Big-endian reads from a file image that stop at its end.
struct ByteReader {
    const uint8_t* bytes;
    size_t size;
    size_t position = 0;

    size_t remaining() const { return size - position; }
    bool take(size_t count, const uint8_t*& start) {
        if (count > remaining()) return false;
        start = bytes + position;
        position += count;
        return true;
    }
    bool readBig(int count, uint32_t& value) {
        const uint8_t* start = nullptr;
        if (!take(static_cast<size_t>(count), start)) return false;
        value = 0;
        for (int i = 0; i < count; ++i) value = (value << 8) | start[i];
        return true;
    }
};

bool isSupportedFormat(uint32_t format) { return format == FormatSingleTrack || format == FormatMultiTrack; }

// Reads one chunk into a new buffer. A chunk announcing more bytes than the file holds
// keeps what is there; a missing chunk header leaves the track empty.
bool readTrackChunk(ByteReader& reader, MidiTrack& track) {
    uint32_t type = 0;
    uint32_t length = 0;
    if (!reader.readBig(4, type) || !reader.readBig(4, length)) return true;
    if (length > reader.remaining()) length = static_cast<uint32_t>(reader.remaining());
    track.bytes.reset(new (std::nothrow) uint8_t[length == 0 ? 1 : length]);
    if (!track.bytes) {
        printOutOfMemory();
        return false;
    }
    const uint8_t* start = nullptr;
    reader.take(length, start);
    if (length != 0) std::memcpy(track.bytes.get(), start, length);
    track.length = length;
    return true;
}

bool hasTwoDataBytes(uint8_t command) {
    return command == MidiCommand::NoteOff || command == MidiCommand::NoteOn || command == MidiCommand::KeyPressure ||
           command == MidiCommand::ControlChange || command == MidiCommand::PitchBend;
}

bool hasOneDataByte(uint8_t command) {
    return command == MidiCommand::ProgramChange || command == MidiCommand::ChannelPressure;
}

// Head and tail of a list being built, so appending costs nothing.
struct EventChain {
    MidiEvent* head = nullptr;
    MidiEvent* tail = nullptr;

    void append(MidiEvent* event) {
        if (tail) tail->next = event; else head = event;
        tail = event;
    }
    MidiEvent* takeFirst() {
        MidiEvent* first = head;
        head = first->next;
        if (!head) tail = nullptr;
        first->next = nullptr;
        return first;
    }
};

// A meta or system exclusive event with its payload; null when the track ends inside it
// (`failed` stays false) or memory runs out (`failed` set).
MidiEvent* parseSystemEvent(const MidiTrack& track, uint32_t& position, uint32_t time, uint8_t status, bool& failed) {
    uint8_t type = 0;
    if (status == MidiStatus::Meta) {
        if (position >= track.length) return nullptr;
        type = track.bytes[position++];
    }
    bool ok = true;
    uint32_t length = readVarLen(track, position, ok);
    if (!ok || length > track.length - position) return nullptr;
    MidiEvent* event = newMidiEvent(time, status, type, 0);
    if (!event) {
        failed = true;
        return nullptr;
    }
    if (length != 0) {
        event->data = new (std::nothrow) uint8_t[length];
        if (!event->data) {
            printOutOfMemory();
            delete event;
            failed = true;
            return nullptr;
        }
        std::memcpy(event->data, &track.bytes[position], length);
        event->length = length;
        position += length;
    }
    return event;
}
}  // namespace

uint32_t readVarLen(const MidiTrack& track, uint32_t& position, bool& ok) {
    uint32_t value = 0;
    while (position < track.length) {
        uint8_t byte = track.bytes[position++];
        value += byte & DataByteMask;
        if ((byte & 0x80) == 0) return value;
        value <<= 7;
    }
    ok = false;
    return value;
}

MidiEvent* newMidiEvent(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2) {
    MidiEvent* event = new (std::nothrow) MidiEvent{};
    if (!event) {
        printOutOfMemory();
        return nullptr;
    }
    event->time = time;
    event->status = status;
    event->data1 = data1;
    event->data2 = data2;
    return event;
}

void freeMidiEvents(MidiEvent* list) {
    while (list) {
        MidiEvent* next = list->next;
        delete[] list->data;
        delete list;
        list = next;
    }
}

bool readMidiBytes(MidiFile& file, const uint8_t* bytes, size_t size) {
    ByteReader reader{bytes, size};
    const uint8_t* magic = nullptr;
    if (!reader.take(4, magic) || std::memcmp(magic, "MThd", 4) != 0) return false;
    uint32_t headerLength = 0, format = 0, trackCount = 0, division = 0;
    if (!reader.readBig(4, headerLength) || headerLength != HeaderLength) return false;
    if (!reader.readBig(2, format) || !isSupportedFormat(format)) return false;
    if (!reader.readBig(2, trackCount) || !reader.readBig(2, division)) return false;
    // Every track needs at least its chunk header: a count the file cannot hold is refused
    // before anything is allocated for it.
    if (trackCount > reader.remaining() / ChunkHeaderSize) return false;
    file.tracks.reset(new (std::nothrow) MidiTrack[trackCount == 0 ? 1 : trackCount]);
    if (!file.tracks) {
        printOutOfMemory();
        return false;
    }
    file.trackCount = static_cast<int32_t>(trackCount);
    file.division = static_cast<uint16_t>(division);
    for (uint32_t t = 0; t < trackCount; ++t) {
        if (!readTrackChunk(reader, file.tracks[t])) {
            file.tracks.reset();
            file.trackCount = 0;
            return false;
        }
    }
    return true;
}

bool readMidiFile(MidiFile& file, std::FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) return false;
    long size = std::ftell(stream);
    if (size < 0 || size > MaxFileSize || std::fseek(stream, 0, SEEK_SET) != 0) return false;
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
    if (!image) {
        printOutOfMemory();
        return false;
    }
    size_t got = std::fread(image.get(), 1, static_cast<size_t>(size), stream);
    return readMidiBytes(file, image.get(), got);
}

MidiEvent* parseTrack(const MidiTrack& track) {
    EventChain events;
    uint32_t position = 0;
    uint32_t time = 0;
    uint8_t command = 0;  // running status, kept across meta and system events
    uint8_t channel = 0;
    bool ended = false;
    while (!ended && position < track.length) {
        bool ok = true;
        time += readVarLen(track, position, ok);
        if (!ok || position >= track.length) break;
        uint8_t b = track.bytes[position++];
        MidiEvent* event = nullptr;
        if ((b & 0xF0) == 0xF0) {
            bool failed = false;
            event = parseSystemEvent(track, position, time, b, failed);
            if (failed) {
                freeMidiEvents(events.head);
                return nullptr;
            }
            if (!event) break;
            ended = b == MidiStatus::Meta && event->data1 == MidiMeta::EndOfTrack;
        } else {
            uint8_t first = b;
            if (b & 0x80) {
                command = b >> 4;
                channel = b & 0x0F;
                if (position >= track.length) break;
                first = track.bytes[position++] & DataByteMask;
            }
            uint8_t status = static_cast<uint8_t>(command * 16 + channel);
            if (hasTwoDataBytes(command)) {
                if (position >= track.length) break;
                uint8_t second = track.bytes[position++] & DataByteMask;
                event = newMidiEvent(time, status, first, second);
            } else if (hasOneDataByte(command)) {
                event = newMidiEvent(time, status, first, 0);
            } else {
                continue;  // running status before any status byte: nothing to play
            }
            if (!event) {
                freeMidiEvents(events.head);
                return nullptr;
            }
        }
        events.append(event);
    }
    return events.head;
}

MidiEvent* mergeTracks(const MidiFile& file) {
    if (file.trackCount <= 0 || !file.tracks) return nullptr;
    auto count = static_cast<uint32_t>(file.trackCount);
    std::unique_ptr<EventChain[]> lists(new (std::nothrow) EventChain[count]);
    if (!lists) {
        printOutOfMemory();
        return nullptr;
    }
    // Only tracks with events left take part; they stay in track order so ties go to the lower track.
    uint32_t active = 0;
    for (uint32_t t = 0; t < count; ++t) {
        MidiEvent* head = parseTrack(file.tracks[t]);
        if (!head) continue;
        lists[active].head = head;
        ++active;
    }
    EventChain merged;
    while (active > 0) {
        uint32_t best = active;
        uint32_t bestTime = MergeTimeLimit;
        for (uint32_t i = 0; i < active; ++i) {
            if (lists[i].head->time < bestTime) {
                bestTime = lists[i].head->time;
                best = i;
            }
        }
        if (best == active) break;
        merged.append(lists[best].takeFirst());
        if (!lists[best].head) {
            for (uint32_t i = best + 1; i < active; ++i) lists[i - 1] = lists[i];
            --active;
        }
    }
    for (uint32_t i = 0; i < active; ++i) freeMidiEvents(lists[i].head);
    return merged.head;
}

MidiEvent* loadMidiEvents(const char* path, uint16_t* division) {
    MidiFile file;
    // Only a plain file: a level naming a pipe or a device must not stall or feed the game.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    // Music is read straight from the disk, never from the archives.
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) return nullptr;
    bool read = readMidiFile(file, stream);
    std::fclose(stream);
    if (!read) return nullptr;
    if (division) *division = file.division;
    return mergeTracks(file);
}
