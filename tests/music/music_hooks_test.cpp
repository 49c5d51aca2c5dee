// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game meets the player: a level's MUSIC line, the world step's keep-alive and
// freeing the level, each honouring the music option.
#include <gtest/gtest.h>

#include <thread>

#include "music/music_player.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "tests/music/music_fixtures.h"
#include "tests/support/cave_fixture.h"

namespace {
using namespace std::chrono_literals;

// The recorder takes the place of the MIDI output, so a test can count the notes that were sent.
struct MusicHooks : ::testing::Test {
    RecordingOutput recorder;
    std::string tune;

    void SetUp() override {
        setMidiOutput(recorder.output());
        tune = writeTempFile("hooks_short.mid", pieceImage(96, {{0, 60}, {24, 61}}, {{0, 100000}}));  // 25 ms long
    }
    void TearDown() override {
        // The piece is stopped before the output is swapped, and both happen while the recorder, a
        // member of the fixture, still exists.
        game.musicOn = 0;
        stopMusic();
        setMidiOutput(silentMidiOutput());
    }
    static bool waitUntilEnded() {
        // Gives up after 2000 sleeps of at least 1 ms, so a piece that never ends yields false
        // instead of a hang.
        for (int i = 0; i < 2000 && isMusicPlaying(); ++i) std::this_thread::sleep_for(1ms);
        return !isMusicPlaying();
    }
};

TEST_F(MusicHooks, MusicLineStartsThePieceTheWorldStepRepeatsItAndFreeingStopsIt) {
    TestCave cave;
    game.musicOn = 1;
    cave.load({"X"}, "MUSIC " + tune + "\n");
    EXPECT_TRUE(isMusicPlaying());
    ASSERT_TRUE(recorder.waitForNotes(2, 2s));
    ASSERT_TRUE(waitUntilEnded());
    upkeepCaveScreen();
    EXPECT_TRUE(isMusicPlaying()) << "the keep-alive did not start the ended piece again";
    // The recorder counts across both runs: two notes from the first and two from the repeat make
    // four.
    EXPECT_TRUE(recorder.waitForNotes(4, 2s));
    releaseCurrentLevel();
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_EQ(musicPlayer.piece, nullptr);
}

TEST_F(MusicHooks, WithMusicOffTheLevelNeitherStartsNorStopsAnything) {
    TestCave cave;
    cave.load({"X"}, "MUSIC " + tune + "\n");
    // The level still remembers its MUSIC line with the option off; only the playing is held back.
    EXPECT_EQ(cave.level().hasMusic, 1);
    EXPECT_FALSE(isMusicPlaying());
    upkeepCaveScreen();
    EXPECT_FALSE(isMusicPlaying());
    // A piece playing for another reason goes on when this level is freed.
    std::string longTune = writeTempFile("hooks_long.mid", pieceImage(96, {{0, 60}, {96 * 40, 61}}));
    // The second note lies 40 quarter notes after the first, so the piece is still running when
    // the level is freed.
    playMusic(longTune.c_str());
    releaseCurrentLevel();
    EXPECT_TRUE(isMusicPlaying());
}

TEST_F(MusicHooks, LevelWithoutMusicLeavesAnEndedPieceAlone) {
    TestCave cave;
    game.musicOn = 1;
    playMusic(tune.c_str());
    ASSERT_TRUE(waitUntilEnded());
    // No MUSIC line here, so the option alone must not make the world step repeat the piece that
    // ended above.
    cave.load({"X"});
    upkeepCaveScreen();
    EXPECT_FALSE(isMusicPlaying());
}
}  // namespace
