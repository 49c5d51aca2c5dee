// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI file reader: which files it refuses, how it decodes a track, how it merges.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "music/midi_file.h"
#include "tests/music/music_fixtures.h"

namespace {
// Delta time 0, status FF, meta type 2F, length 0. It closes a track body and also serves alone as
// the body of a track without notes.
const Bytes EndOfTrack{0x00, 0xFF, 0x2F, 0x00};

// The body comes in by value, so the append changes a copy. Cases about a missing or early
// end-of-track pass their raw bytes without this helper.
Bytes withEnd(Bytes body) {
    body.insert(body.end(), EndOfTrack.begin(), EndOfTrack.end());
    return body;
}

struct RefusedCase {
    const char* what;
    Bytes image;
};

// Each image departs from a readable one in a single respect, so a refusal points at that respect.
// For header length 7 smfImage adds one padding byte, while for length 5 it still writes all six
// bytes and just announces fewer.
TEST(MusicReader, RefusesWhatIsNotAFormat0Or1File) {
    const Bytes track = withEnd({0x00, 0x90, 0x3C, 0x40});
    Bytes notMThd = smfImage(0, 96, {track});
    notMThd[3] = 'x';
    Bytes cut = smfImage(1, 96, {track});
    // The header chunk takes 14 bytes: four letters, a four-byte length and three two-byte words.
    // Twelve bytes keep the track count and lose the division.
    cut.resize(12);  // ends inside the header
    Bytes manyTracks = smfImage(1, 96, {track});
    // The track count sits after 4 + 4 + 2 bytes, high byte first, so 0x03 and 0xE8 make 0x03E8.
    manyTracks[10] = 0x03;  // 1000 tracks announced in a file that holds one
    manyTracks[11] = 0xE8;
    const RefusedCase cases[] = {
        {"format 2", smfImage(2, 96, {track})},
        {"header length 7", smfImage(0, 96, {track}, 7)},
        {"header length 5", smfImage(0, 96, {track}, 5)},
        {"no MThd", notMThd},
        {"file ends in the header", cut},
        {"track count the file cannot hold", manyTracks},
        {"empty file", {}},
    };
    for (const RefusedCase& c : cases) {
        ParsedImage parsed;
        parseImage(c.image, parsed);
        EXPECT_FALSE(parsed.read) << c.what;
    }
}

TEST(MusicReader, LoadsFromDiskAndKeepsDivisionOnlyWhenRead) {
    std::string good = writeTempFile("reader_good.mid", smfImage(1, 384, {withEnd({0x00, 0x90, 0x3C, 0x40})}));
    // It carries the same division as the good file, so a loader that stored the division before
    // refusing format 2 would fail the check for 7 below.
    std::string bad = writeTempFile("reader_bad.mid", smfImage(2, 384, {EndOfTrack}));
    // Neither file holds 7. Finding it unchanged after the four failed loads shows that a failure
    // leaves the caller's variable alone.
    uint16_t division = 7;
    MidiEventList none(loadMidiEvents(bad.c_str(), &division));
    EXPECT_EQ(none.head, nullptr);
    MidiEventList missing(loadMidiEvents("no/such/piece.mid", &division));
    EXPECT_EQ(missing.head, nullptr);
    // Neither a folder nor a pipe is a piece; opening the pipe would wait for a writer forever.
    std::string pipe = ::testing::TempDir() + std::to_string(getpid()) + "_reader_pipe.mid";
    // mkfifo fails when the path already exists, so a leftover pipe has to go first.
    std::remove(pipe.c_str());
    // Without a pipe in place the next load would fail as a missing file and prove nothing about
    // pipes.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    MidiEventList fromPipe(loadMidiEvents(pipe.c_str(), &division));
    EXPECT_EQ(fromPipe.head, nullptr);
    std::remove(pipe.c_str());
    MidiEventList fromFolder(loadMidiEvents(::testing::TempDir().c_str(), &division));
    EXPECT_EQ(fromFolder.head, nullptr);
    EXPECT_EQ(division, 7);
    MidiEventList list(loadMidiEvents(good.c_str(), &division));
    EXPECT_EQ(division, 384);
    // A meta event's type lands in data1, so the end-of-track shows as 0xFF, 0x2F.
    EXPECT_EQ(rowsOf(list.head), (std::vector<EventRow>{{0, 0x90, 60, 64}, {0, 0xFF, 0x2F, 0}}));
}

// Each case: the raw track bodies of one file and the merged events they must give.
struct DecodeCase {
    const char* what;
    std::vector<Bytes> tracks;
    std::vector<EventRow> expected;
};

// Files hold delta times, while the expected rows hold running sums: in the first case 0, 5 and
// 0x10 give ticks 0, 5 and 21. In the merge case both tracks have events at tick 10, and the first
// track's note and end-of-track come before anything of the second's.
TEST(MusicReader, DecodesTracksAndMergesThemByTime) {
    const DecodeCase cases[] = {
        {"running status carries across meta and system exclusive events",
         {withEnd({
             0x00, 0x91, 0x3C, 0x40,            // note on, channel 1
             0x05, 0xFF, 0x01, 0x02, 'h', 'i',  // text meta event
             0x10, 0x3E, 0x50,                  // running status
             0x00, 0xF0, 0x01, 0xF7,            // system exclusive
             0x00, 0x40, 0x00,                  // running status again
         })},
         {{0, 0x91, 60, 64}, {5, 0xFF, 0x01, 0}, {21, 0x91, 62, 80}, {21, 0xF0, 0, 0}, {21, 0x91, 64, 0}, {21, 0xFF, 0x2F, 0}}},
        {"program change and channel pressure take one data byte, the others two",
         {withEnd({
             0x00, 0xC2, 0x05,        // program change
             0x00, 0xD2, 0x40,        // channel pressure
             0x00, 0xB2, 0x07, 0x64,  // controller
             0x00, 0xE2, 0x00, 0x40,  // pitch bend
             0x00, 0xC3, 0x06,        // program change, then one in running status
             0x01, 0x07,
         })},
         {{0, 0xC2, 5, 0}, {0, 0xD2, 0x40, 0}, {0, 0xB2, 7, 100}, {0, 0xE2, 0, 0x40}, {0, 0xC3, 6, 0}, {1, 0xC3, 7, 0},
          {1, 0xFF, 0x2F, 0}}},
        {"equal ticks merge in track order",
         {withEnd({0x00, 0x90, 0x3C, 0x40, 0x0A, 0x3D, 0x40}),
          withEnd({0x00, 0x91, 0x46, 0x40, 0x05, 0x47, 0x40, 0x05, 0x48, 0x40})},
         {{0, 0x90, 60, 64}, {0, 0x91, 70, 64}, {5, 0x91, 71, 64}, {10, 0x90, 61, 64}, {10, 0xFF, 0x2F, 0},
          {10, 0x91, 72, 64}, {10, 0xFF, 0x2F, 0}}},
        {"no end-of-track", {{0x00, 0x90, 0x3C, 0x40, 0x60, 0x3E, 0x40}}, {{0, 0x90, 60, 64}, {96, 0x90, 62, 64}}},
        {"note cut after its key", {{0x00, 0x90, 0x3C, 0x40, 0x00, 0x90, 0x3E}}, {{0, 0x90, 60, 64}}},
        {"delta time cut", {{0x00, 0x90, 0x3C, 0x40, 0x81}}, {{0, 0x90, 60, 64}}},
        {"meta payload longer than the track", {{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x01, 0x7F, 'x'}}, {{0, 0x90, 60, 64}}},
        {"events after end-of-track", {{0x00, 0xFF, 0x2F, 0x00, 0x00, 0x90, 0x3C, 0x40}}, {{0, 0xFF, 0x2F, 0}}},
        {"running status before any status byte", {{0x00, 0x3C, 0x00, 0x90, 0x3C, 0x40}}, {{0, 0x90, 60, 64}}},
        {"empty tracks", {{}, {}}, {}},
    };
    for (const DecodeCase& c : cases) {
        ParsedImage parsed;
        // Format 0 is for a single track, so cases with two go out as format 1.
        parseImage(smfImage(c.tracks.size() == 1 ? 0 : 1, 96, c.tracks), parsed);
        // Damage inside a track does not refuse the file. The cut cases must still read and keep
        // the events decoded before the cut.
        ASSERT_TRUE(parsed.read) << c.what;
        EXPECT_EQ(rowsOf(parsed.events.head), c.expected) << c.what;
    }
}

TEST(MusicReader, MetaEventOwnsACopyOfItsPayload) {
    ParsedImage parsed;
    parseImage(smfImage(0, 96, {withEnd({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})}), parsed);
    ASSERT_TRUE(parsed.read);
    const MidiEvent* tempo = parsed.events.head;
    ASSERT_EQ(tempo->length, 3u);
    // The image and the MidiFile inside parseImage are gone by now, so the event must hold these
    // bytes itself and not point into the track.
    EXPECT_EQ(Bytes(tempo->data, tempo->data + 3), (Bytes{0x07, 0xA1, 0x20}));
    // An event without payload has length 0 and a null pointer, as the end-of-track here.
    EXPECT_EQ(tempo->next->length, 0u);
    EXPECT_EQ(tempo->next->data, nullptr);
}

TEST(MusicReader, FileShorterThanItsChunkLengthEndsThere) {
    Bytes image = smfImage(1, 96, {withEnd({0x00, 0x90, 0x3C, 0x40, 0x10, 0x3E, 0x40}), withEnd({0x00, 0x91, 0x50, 0x40})});
    image.resize(image.size() - 10);  // cuts the second track's chunk inside its events
    // Byte 18 follows the 14-byte header chunk and the letters MTrk. It is the top byte of the
    // first length, which goes from 0x0000000B to 0x7F00000B.
    image[18] = 0x7F;                 // and the first claims far more bytes than there are
    ParsedImage parsed;
    parseImage(image, parsed);
    ASSERT_TRUE(parsed.read);
    // The first track swallows the rest of the file as its own bytes and stops at its end-of-track.
    EXPECT_EQ(rowsOf(parsed.events.head), (std::vector<EventRow>{{0, 0x90, 60, 64}, {16, 0x90, 62, 64}, {16, 0xFF, 0x2F, 0}}));
}

// Every byte gives seven bits, and a set high bit says that another follows: 81 00 is 1 * 128 + 0
// = 128. Four bytes give 28 bits, hence the largest value 0x0FFFFFFF.
TEST(MusicReader, ReadsVariableLengthQuantities) {
    struct Case {
        Bytes bytes;
        uint32_t value;
        // Where position must stand afterwards. The cut quantity still uses up its one byte.
        uint32_t consumed;
        bool ok;
    };
    const Case cases[] = {
        {{0x00}, 0, 1, true},
        {{0x7F}, 127, 1, true},
        {{0x81, 0x00}, 128, 2, true},
        {{0xFF, 0x7F}, 16383, 2, true},
        {{0x81, 0x80, 0x80, 0x00}, 0x200000, 4, true},
        {{0xFF, 0xFF, 0xFF, 0x7F}, 0x0FFFFFFF, 4, true},
        {{0x81}, 0, 1, false},
    };
    for (const Case& c : cases) {
        MidiTrack track;
        // The array is exactly as long as the input, so the cut case has nothing after its last
        // byte.
        track.bytes.reset(new uint8_t[c.bytes.size()]);
        std::memcpy(track.bytes.get(), c.bytes.data(), c.bytes.size());
        track.length = static_cast<uint32_t>(c.bytes.size());
        uint32_t position = 0;
        // Starts true, so the cut case passes only if readVarLen clears it.
        bool ok = true;
        uint32_t value = readVarLen(track, position, ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(position, c.consumed);
        // After a failure the returned value is not checked, and the 0 in the table is a filler.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(MusicWriter, UsesRunningStatusAndRestatesItAfterAMetaEvent) {
    MidiTrackWriter track;
    track.noteOn(0, 0, 60, 100);
    // Written as a note on with velocity 0, which keeps status 0x90 and so lets running status go
    // on. Ticks passed to the writer are absolute: 96 after 0 becomes delta 0x60, and the tempo at
    // 96 becomes delta 0.
    track.noteOff(96, 0, 60);
    track.tempo(96, 400000);
    track.noteOn(96, 0, 62, 100);
    // The tempo 400000 is 0x061A80, written in three bytes. The end-of-track comes from encode, as
    // the test never adds one.
    EXPECT_EQ(track.encode(), (Bytes{0x00, 0x90, 60, 100,  // status written once
                                     0x60, 60, 0,           // running status
                                     0x00, 0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80,
                                     0x00, 0x90, 62, 100,   // restated after the meta event
                                     0x00, 0xFF, 0x2F, 0x00}));
}
}  // namespace
