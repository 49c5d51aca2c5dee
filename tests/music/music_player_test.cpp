// SPDX-License-Identifier: GPL-3.0-or-later
// The music player as the level loader, the world step and the options menu use it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <thread>

#include "music/midi_output.h"
#include "music/music_player.h"
#include "tests/music/music_fixtures.h"
#include "tests/support/scratch_folder.h"

namespace {
using namespace std::chrono_literals;

struct MusicPlayerTest : ::testing::Test {
    RecordingOutput recorder;

    void SetUp() override { setMidiOutput(recorder.output()); }
    // Stopping comes first, so the silencing messages still reach the recorder and nothing is
    // playing when the output changes.
    void TearDown() override {
        stopMusic();
        setMidiOutput(silentMidiOutput());
    }

    // Polls against a deadline rather than a count of sleeps, and reports the state at the end, so
    // a timeout comes back as false.
    static bool waitUntilEnded(std::chrono::milliseconds timeout) {
        auto until = MusicClock::now() + timeout;
        while (isMusicPlaying() && MusicClock::now() < until) std::this_thread::sleep_for(1ms);
        return !isMusicPlaying();
    }
};

TEST_F(MusicPlayerTest, NothingPlaysBeforeAnythingAndAfterStop) {
    EXPECT_FALSE(isMusicPlaying());
    playMusic(nullptr);  // no piece yet: nothing to restart
    EXPECT_FALSE(isMusicPlaying());
    std::string path = writeTempFile("player_long.mid", pieceImage(96, {{0, 60}, {96 * 40, 61}}));
    playMusic(path.c_str());
    EXPECT_TRUE(isMusicPlaying());
    stopMusic();
    EXPECT_FALSE(isMusicPlaying());
    // A stop must clear both the piece and the stream, not merely fall silent; a piece left here
    // could be restarted by a later null path.
    EXPECT_EQ(musicPlayer.piece, nullptr);
    EXPECT_EQ(musicPlayer.stream, nullptr);
}

TEST_F(MusicPlayerTest, MissingFileReleasesThePreviousPieceAndPlaysNothing) {
    std::string path = writeTempFile("player_first.mid", pieceImage(96, {{0, 60}, {96 * 40, 61}}));
    playMusic(path.c_str());
    ASSERT_TRUE(isMusicPlaying());
    // The path names no file, so the load fails after a piece was already playing. The old piece
    // must not play on, nor stay behind as something to restart.
    playMusic("data/music/no_such_piece.mid");
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_EQ(musicPlayer.piece, nullptr);
    // A null path asks for the current piece again. The failed load left none, so this must do
    // nothing.
    playMusic(nullptr);
    EXPECT_FALSE(isMusicPlaying());
}

TEST_F(MusicPlayerTest, EndedPieceRestartsFromItsFirstEvent) {
    // With 96 ticks a quarter and 100000 microseconds a quarter, ticks 24 and 48 fall 25 ms and 50
    // ms after the first note.
    std::string path = writeTempFile("player_short.mid", pieceImage(96, {{0, 60}, {24, 61}, {48, 62}}, {{0, 100000}}));
    playMusic(path.c_str());
    ASSERT_TRUE(recorder.waitForNotes(3, 2s));
    ASSERT_TRUE(waitUntilEnded(2s)) << "the last event was never reported";
    // The piece has ended but is still held, so a null path plays it again without reading the
    // file.
    playMusic(nullptr);
    EXPECT_TRUE(isMusicPlaying());
    // The count includes the first run, so six notes means the second run has sent its three as
    // well.
    ASSERT_TRUE(recorder.waitForNotes(6, 2s));
    std::vector<RecordingOutput::Received> notes = recorder.notes();
    std::vector<int> keys;
    for (const auto& r : notes) keys.push_back(shortData1(r.message));
    EXPECT_EQ(keys, (std::vector<int>{60, 61, 62, 60, 61, 62}));
    // The second run keeps the same spacing as the first: its clock started afresh.
    EXPECT_NEAR(millisBetween(notes[3].due, notes[5].due), 50.0, 0.01);
    EXPECT_TRUE(waitUntilEnded(2s));
}

TEST_F(MusicPlayerTest, StopInTheMiddleReturnsAtOnceAndNothingMoreSounds) {
    std::vector<TimedNote> notes;
    // The keys cycle through 40 to 79. At 12 bytes an event the 4000 notes alone need 48000 bytes,
    // more than the 36000 of one chunk, so the stop falls while part of the piece is still unsent.
    for (uint32_t i = 0; i < 4000; ++i) notes.push_back({i * 96, static_cast<uint8_t>(40 + i % 40)});  // more than one chunk
    std::string path = writeTempFile("player_stop.mid", pieceImage(96, notes, {{0, 20000}}));  // 20 ms a note
    playMusic(path.c_str());
    // Five notes show that playback is well under way; the whole piece would last about 80
    // seconds.
    ASSERT_TRUE(recorder.waitForNotes(5, 2s));
    auto before = MusicClock::now();
    stopMusic();
    // The bound is generous for a busy machine yet far below the time left in the piece, so a stop
    // that waited for the music to finish would fail here.
    EXPECT_LT(millisBetween(before, MusicClock::now()), 500.0);
    // Counts all messages, not just notes, and only after the stop has returned, so the silencing
    // messages it sends are already included. At 20 ms a note, a stream still running would add
    // about five notes during the sleep below.
    size_t heard = recorder.all().size();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(recorder.all().size(), heard) << "something sounded after the stop";
    // Note 100 would be due about two seconds in, so a smaller count shows that the queued
    // remainder was dropped and not flushed to the output.
    EXPECT_LT(recorder.notes().size(), 100u);
    EXPECT_FALSE(isMusicPlaying());
}

TEST_F(MusicPlayerTest, ReplacingAPieceStopsTheOldOneFirst) {
    // Different keys tell the pieces apart. Each has its second note 40 quarters away, so only the
    // first note of each is heard during the test.
    std::string first = writeTempFile("player_a.mid", pieceImage(96, {{0, 60}, {96 * 40, 61}}));
    std::string second = writeTempFile("player_b.mid", pieceImage(96, {{0, 70}, {96 * 40, 71}}));
    playMusic(first.c_str());
    ASSERT_TRUE(recorder.waitForNotes(1, 2s));
    playMusic(second.c_str());
    // The second note counted can only be key 70, since key 61 of the first piece is still far
    // off.
    ASSERT_TRUE(recorder.waitForNotes(2, 2s));
    std::vector<RecordingOutput::Received> all = recorder.all();
    // Between the two pieces' first notes lie the stop's all-notes-off messages.
    ASSERT_GT(all.size(), 2u);
    EXPECT_EQ(shortData1(all.front().message), 60);
    // The silencer must come straight after the first piece's note. If the new piece started
    // before the old one was stopped, key 70 could stand here instead.
    EXPECT_TRUE(RecordingOutput::isSilencer(all[1].message));
    EXPECT_EQ(shortData1(all.back().message), 70);
    EXPECT_TRUE(isMusicPlaying());
}

TEST(MusicTunes, EveryTuneLoadsWithSeveralVoicesAndATempoChange) {
    const char* tunes[] = {"calm", "caverns", "pressure", "descent", "collapse", "title"};
    for (const char* name : tunes) {
        SCOPED_TRACE(name);
        std::string path = std::string(QZ_GAME_DIR) + "/data/music/" + name + ".mid";
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        uint8_t header[14] = {};
        EXPECT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
        std::fclose(file);
        // A MIDI file header stores its numbers with the high byte first: the format in bytes 8
        // and 9, the track count in bytes 10 and 11.
        EXPECT_EQ((header[8] << 8) | header[9], 1) << "not format 1";
        EXPECT_GE((header[10] << 8) | header[11], 4) << "a conductor track and at least three voices";
        uint16_t division = 0;
        MidiEventList list(loadMidiEvents(path.c_str(), &division));
        ASSERT_NE(list.head, nullptr);
        EXPECT_GT(division, 0);
        std::vector<uint32_t> tempos;
        uint32_t channels = 0, programs = 0, notes = 0;
        for (const MidiEvent* e = list.head; e; e = e->next) {
            // The tempo is three payload bytes, high byte first, in microseconds a quarter note;
            // the length is checked before they are read.
            if (e->status == MidiStatus::Meta && e->data1 == MidiMeta::SetTempo && e->length == 3)
                tempos.push_back((e->data[0] << 16) | (e->data[1] << 8) | e->data[2]);
            if ((e->status >> 4) == MidiCommand::ProgramChange) ++programs;
            // A note-on with velocity 0 means note-off in MIDI, so it is not counted as a note.
            if ((e->status >> 4) == MidiCommand::NoteOn && e->data2 > 0) {
                // One bit for each of the 16 channels, taken from the low four bits of the status,
                // so a channel with many notes still counts once.
                channels |= 1u << (e->status & 0x0F);
                ++notes;
            }
        }
        EXPECT_GE(tempos.size(), 2u);
        // The expectation above does not end the test when it fails, so this guard keeps the
        // indexing within the vector.
        if (tempos.size() >= 2) {
            EXPECT_NE(tempos[0], tempos[1]);
        }
        EXPECT_GE(programs, 2u);
        EXPECT_GE(__builtin_popcount(channels), 3);
        EXPECT_GT(notes, 50u);
        MusicPiece piece;
        buildStreamBuffer(piece, list.head);
        EXPECT_GT(piece.totalBytes, 0);
    }
}
}  // namespace

// A SOUNDFONT naming a pipe once blocked the music set-up in open() for ever: only a plain
// file is taken, and asking never waits.
TEST(SoundFontFile, OnlyAPlainFileIsTakenAndNoPipeBlocks) {
    ScratchFolder folder("qz_soundfont_");
    // Nothing ever opens the other end, so a plain blocking open for reading would wait here
    // without end.
    ASSERT_EQ(mkfifo("font.pipe", 0600), 0);
    std::FILE* f = std::fopen("font.sf2", "wb");
    ASSERT_NE(f, nullptr);
    // Four bytes are no usable sound font; the file is accepted for being a plain file, not for
    // its contents.
    std::fputs("RIFF", f);
    std::fclose(f);
    struct Case {
        const char* path;
        bool plain;
    } cases[] = {{"font.sf2", true}, {"font.pipe", false}, {"/dev/zero", false}, {"data", false}, {"missing.sf2", false}, {"", false}};
    // There is no timeout, so a check that blocks on the pipe would hang the test here.
    for (const Case& c : cases) EXPECT_EQ(isPlainSoundFontFile(c.path), c.plain) << c.path;
}
