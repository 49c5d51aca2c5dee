// SPDX-License-Identifier: GPL-3.0-or-later
// Building the stream buffer from a merged event list, and sending it in chunks.
#include <gtest/gtest.h>

#include <thread>

#include "music/music_player.h"
#include "tests/music/music_fixtures.h"

namespace {
// Builds a list from rows; meta rows may carry a payload.
struct ListRow {
    // Absolute time in ticks from the start of the piece; the stream buffer turns it into deltas.
    uint32_t time;
    uint8_t status;
    // For a meta row, whose status is 0xFF, this is the meta type, such as 0x51 for a tempo.
    uint8_t data1;
    uint8_t data2;
    Bytes payload;
};

// Links the rows in the order given without sorting, so they must be written in rising time.
MidiEvent* listOf(const std::vector<ListRow>& rows) {
    MidiEvent* head = nullptr;
    // Points at the link to fill next, first the head itself, so the first event needs no special
    // case.
    MidiEvent** tail = &head;
    for (const ListRow& r : rows) {
        MidiEvent* e = newMidiEvent(r.time, r.status, r.data1, r.data2);
        if (!r.payload.empty()) {
            e->data = new uint8_t[r.payload.size()];
            std::copy(r.payload.begin(), r.payload.end(), e->data);
            e->length = static_cast<uint32_t>(r.payload.size());
        }
        *tail = e;
        tail = &e->next;
    }
    return head;
}

std::vector<MIDIEVENT> eventsOf(const MusicPiece& piece) {
    // Every stream event takes 12 bytes: delta time, stream id and event word.
    return std::vector<MIDIEVENT>(piece.events.get(), piece.events.get() + piece.totalBytes / 12);
}

TEST(MusicStreamBuffer, KeepsChannelMessagesAndTempoWithDeltaTimes) {
    MidiEventList list(listOf({
        {0, 0xFF, 0x03, 0, {'a'}},              // track name: left out
        {0, 0xC1, 0x05, 0, {}},                 // program change
        {0, 0x91, 60, 100, {}},                 // same tick: delta 0
        {10, 0xF0, 0, 0, {0x7E, 0xF7}},         // system exclusive: left out
        {12, 0xFF, 0x51, 0, {0x07, 0xA1, 0x20}},  // 500000 microseconds per quarter
        {12, 0xFF, 0x51, 0, {0x07, 0xA1}},      // tempo payload too short: left out
        {30, 0x81, 60, 0, {}},
        {30, 0xFF, 0x2F, 0, {}},                // end of track: left out
    }));
    MusicPiece piece;
    buildStreamBuffer(piece, list.head);
    ASSERT_EQ(piece.ready, 1);
    EXPECT_EQ(piece.totalBytes, 4 * 12);
    EXPECT_EQ(piece.sentBytes, 0);
    std::vector<MIDIEVENT> events = eventsOf(piece);
    // Each row is a delta and an event word. The status is the lowest byte, then data1, then
    // data2: 0x91, 60, 100 gives 0x00643C91. Deltas count from the last event kept, so the tempo
    // at 12 follows the note at 0 by 12 despite the event dropped at 10, and the last row gets 30
    // - 12 = 18.
    const uint32_t expected[][2] = {
        {0, 0x000005C1},
        {0, 0x00643C91},
        {12, 0x0107A120},
        {18, 0x00003C81 | MEVT_F_CALLBACK},
    };
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].dwDeltaTime, expected[i][0]) << i;
        EXPECT_EQ(events[i].dwStreamID, 0u) << i;
        EXPECT_EQ(events[i].dwEvent, expected[i][1]) << i;
    }
}

TEST(MusicStreamBuffer, CallbackFlagGoesOnTheLastEventWhateverItIs) {
    MidiEventList list(listOf({{0, 0x90, 60, 100, {}}, {96, 0xFF, 0x51, 0, {0x03, 0x0D, 0x40}}, {200, 0xFF, 0x2F, 0, {}}}));
    MusicPiece piece;
    buildStreamBuffer(piece, list.head);
    std::vector<MIDIEVENT> events = eventsOf(piece);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].dwEvent & MEVT_F_CALLBACK, 0u);
    // The end of track is left out, so the tempo is the last event and carries the flag. Its
    // payload 0x030D40 is 200000, and the three parts share no bits.
    EXPECT_EQ(events[1].dwEvent, MEVT_TEMPO_WORD + 200000 + MEVT_F_CALLBACK);
}

TEST(MusicStreamBuffer, NothingPlayableStillMakesAReadyPiece) {
    MidiEventList list(listOf({{0, 0xFF, 0x2F, 0, {}}}));
    MusicPiece piece;
    buildStreamBuffer(piece, list.head);
    EXPECT_EQ(piece.ready, 1);
    // No event means nowhere to put the callback flag, yet the piece must still count as built.
    EXPECT_EQ(piece.totalBytes, 0);
}

// Plays a piece through a stream whose callback notes every finished chunk before the
// player's own callback sends the next one, the way startStream does.
struct ChunkSpy {
    // The callback is a plain function with no object behind it, so what it gathers has to be
    // static. The mutex guards the list between the callback and the test.
    static inline std::mutex mutex;
    static inline std::vector<uint32_t> chunkBytes;
    static void callback(HMIDISTRM stream, uint32_t message, uintptr_t instance, uintptr_t header, uintptr_t p2) {
        if (message == MOM_DONE) {
            std::lock_guard<std::mutex> lock(mutex);
            // The size is read before the player's callback runs, since sending the next chunk may
            // change the header.
            chunkBytes.push_back(reinterpret_cast<MIDIHDR*>(header)->dwBytesRecorded);
        }
        musicStreamCallback(stream, message, instance, header, p2);
    }
};

TEST(MusicStreamBuffer, LongPieceGoesOutInChunksThatAddUpToTheWhole) {
    constexpr int EventCount = 7001;
    // The list is static and would otherwise keep sizes from an earlier run in the same process.
    ChunkSpy::chunkBytes.clear();
    RecordingOutput recorder;
    setMidiOutput(recorder.output());
    MidiEvent* head = nullptr;
    // Counts down because each event is put in front of the head, which leaves the list running
    // from 0 up to 7000.
    for (int i = EventCount - 1; i >= 0; --i) {
        MidiEvent* e = newMidiEvent(0, 0x90, static_cast<uint8_t>(i % 128), 100);  // all at once: plays at once
        e->next = head;
        head = e;
    }
    MidiEventList list(head);
    MusicPiece piece;
    piece.timeDivision = 96;
    buildStreamBuffer(piece, list.head);
    ASSERT_EQ(piece.totalBytes, EventCount * 12);

    uint32_t mapper = MIDI_MAPPER;
    ASSERT_EQ(midiStreamOpen(&musicPlayer.stream, &mapper, 1, reinterpret_cast<uintptr_t>(&ChunkSpy::callback), 0,
                             CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // The test opens the stream itself instead of calling playMusic, so it must set the player's
    // piece and the playing mark before the first chunk goes out.
    musicPlayer.streamPiece = &piece;
    piece.playing = 1;
    sendNextChunk(piece);
    // A stream opens paused, so no chunk can finish and trigger another send before the restart
    // below; exactly one chunk has gone out.
    EXPECT_EQ(piece.sentBytes, MusicChunkBytes);
    midiStreamRestart(musicPlayer.stream);
    // Waits about five seconds at most for the playing mark to clear after the last chunk.
    for (int i = 0; i < 500 && piece.playing; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(piece.playing, 0);
    // The player still points at this local piece, so the stream is closed before the piece and
    // the recorder go out of scope.
    closeStream();

    std::lock_guard<std::mutex> lock(ChunkSpy::mutex);
    // 7001 events of 12 bytes are 84012 bytes: two full chunks of 3000 events, then 1001 events in
    // 12012 bytes.
    EXPECT_EQ(ChunkSpy::chunkBytes, (std::vector<uint32_t>{36000, 36000, 12012}));
    std::vector<RecordingOutput::Received> notes = recorder.notes();
    ASSERT_EQ(notes.size(), static_cast<size_t>(EventCount));
    // The keys must run on across chunk borders: event 3000, the first of the second chunk, has
    // key 3000 % 128 = 56. A lost, doubled or swapped event would break the sequence.
    for (int i = 0; i < EventCount; ++i) ASSERT_EQ(shortData1(notes[i].message), i % 128) << i;
    setMidiOutput(silentMidiOutput());
}
}  // namespace
