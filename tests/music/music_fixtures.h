// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the music tests: raw MIDI file images, an output that records what it
// receives and when, and files written for the player to load.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "music/midi_file.h"
#include "music/midi_output.h"
#include "music/midi_writer.h"

using Bytes = std::vector<uint8_t>;

inline void appendBigEndian(Bytes& out, uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A file image with the given header words and raw track bodies.
inline Bytes smfImage(uint16_t format, uint16_t division, const std::vector<Bytes>& tracks,
                      uint32_t headerLength = 6) {
    Bytes out{'M', 'T', 'h', 'd'};
    appendBigEndian(out, headerLength, 4);
    appendBigEndian(out, format, 2);
    appendBigEndian(out, static_cast<uint32_t>(tracks.size()), 2);
    appendBigEndian(out, division, 2);
    for (uint32_t i = 6; i < headerLength; ++i) out.push_back(0);
    for (const Bytes& body : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        appendBigEndian(out, static_cast<uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

// What the merged list holds, flattened for comparison.
struct EventRow {
    uint32_t time;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    bool operator==(const EventRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const EventRow& row) {
    return out << "{" << row.time << ", 0x" << std::hex << int(row.status) << std::dec << ", " << int(row.data1) << ", "
               << int(row.data2) << "}";
}

inline std::vector<EventRow> rowsOf(const MidiEvent* list) {
    std::vector<EventRow> rows;
    for (const MidiEvent* e = list; e; e = e->next) rows.push_back({e->time, e->status, e->data1, e->data2});
    return rows;
}

// Reads an image through the same path as a file on disk; empty list when refused.
struct ParsedImage {
    bool read = false;
    uint16_t division = 0;
    MidiEventList events;
};

inline void parseImage(const Bytes& image, ParsedImage& parsed) {
    MidiFile file;
    parsed.read = readMidiBytes(file, image.data(), image.size());
    if (!parsed.read) return;
    parsed.division = file.division;
    parsed.events.head = mergeTracks(file);
}

// Files the tests wrote, removed when the test program ends.
struct TempFiles {
    std::vector<std::string> paths;
    ~TempFiles() {
        for (const std::string& path : paths) std::remove(path.c_str());
    }
};
inline TempFiles tempFiles;

// Named after the process too, since tests run side by side in separate processes. Kept
// short: a level's MUSIC line holds at most 79 characters.
inline std::string writeTempFile(const std::string& name, const Bytes& bytes) {
    std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
    EXPECT_TRUE(saveMidiFile(path, bytes));
    tempFiles.paths.push_back(path);
    return path;
}

// Records every short message with the time it was due and the time it arrived.
struct RecordingOutput {
    struct Received {
        uint32_t message;
        MusicClock::time_point due;
        MusicClock::time_point arrived;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Received> received;

    static void record(void* context, uint32_t message, MusicClock::time_point due) {
        auto* self = static_cast<RecordingOutput*>(context);
        auto now = MusicClock::now();
        std::lock_guard<std::mutex> lock(self->mutex);
        self->received.push_back({message, due, now});
        self->changed.notify_all();
    }

    MidiOutput output() { return MidiOutput{this, record, nullptr}; }

    // The messages so far that are not the all-notes-off and all-sound-off of a stop.
    std::vector<Received> notes() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Received> out;
        for (const Received& r : received)
            if (!isSilencer(r.message)) out.push_back(r);
        return out;
    }

    std::vector<Received> all() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

    bool waitForNotes(size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [&] {
            size_t n = 0;
            for (const Received& r : received) n += isSilencer(r.message) ? 0 : 1;
            return n >= count;
        });
    }

    static bool isSilencer(uint32_t message) {
        bool controller = (shortStatus(message) >> 4) == MidiCommand::ControlChange;
        return controller && (shortData1(message) == 123 || shortData1(message) == 120);
    }
};

constexpr uint8_t NoteOnStatus = 0x90;

// A one-track file of notes at the given ticks (keys 60, 61, ...), with optional tempo events.
struct TimedNote {
    uint32_t tick;
    uint8_t key;
};
struct TimedTempo {
    uint32_t tick;
    uint32_t microsPerQuarter;
};
inline Bytes pieceImage(uint16_t division, const std::vector<TimedNote>& notes, const std::vector<TimedTempo>& tempos = {}) {
    MidiTrackWriter track;
    for (const TimedTempo& t : tempos) track.tempo(t.tick, t.microsPerQuarter);
    for (const TimedNote& n : notes) track.noteOn(n.tick, 0, n.key, 100);
    return encodeMidiFile(division, {track});
}

inline double millisBetween(MusicClock::time_point from, MusicClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
