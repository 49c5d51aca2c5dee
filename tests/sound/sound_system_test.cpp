// SPDX-License-Identifier: GPL-3.0-or-later
// The voice pool, the sample numbering and the volume, against real OpenAL Soft
// mixing into a wave file.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "play/game_state.h"
#include "sound/samples.h"
#include "sound/sound_play.h"
#include "tests/sound/sound_fixture.h"

namespace {
// Plays generated tones through a real SoundSystem and checks which voice each call gets, what the
// OpenAL sources and buffers then hold, and what reaches the mixed wave file. Registering the
// environment during static initialisation lets its SetUp write the OpenAL configuration before a
// test opens a device. SoundPool tests start with a freshly loaded system; the loading tests build
// their own lists, some with bad files. The test without an audio device runs in a child process,
// because the configuration is read once per process.
const auto* const waveBackend = ::testing::AddGlobalTestEnvironment(new WaveBackendEnvironment);

// A system loaded with nine long samples (0..8) and one short one (9).
struct SoundPool : ::testing::Test {
    // Both the number of long samples and the index of the short one: numbers 0 to 8 fill the list
    // first, so the next path gets 9.
    static constexpr int Short = 9;
    std::unique_ptr<SoundSystem> sound;

    // The nine long entries name the same file but are separate sample numbers. Three seconds
    // keeps them sounding while a test fills the pool; 0.05 seconds lets a test wait for an end.
    void SetUp() override {
        std::string tone = writeTone("long", 3.0).string();
        std::vector<std::string> paths(Short, tone);
        paths.push_back(writeTone("short", 0.05).string());
        sound = std::make_unique<SoundSystem>();
        ASSERT_TRUE(sound->deviceOpen) << "the wave backend should give a device";
        sound->loadSampleList(writeSampleList(paths).c_str());
    }
};

ALint sourceInt(ALuint source, ALenum what) {
    ALint value = 0;
    alGetSourcei(source, what, &value);
    return value;
}

// Runs silence first, then the tone. The tone swings between -12000 and 12000, and full volume is
// a listener gain of 0.25, so about 3000 is expected, well above the limit of 1000. The exact zero
// for silence relies on dithering being switched off in the configuration.
TEST(SoundOutput, APlayedSampleReachesTheMixedOutputAndSilenceStaysSilent) {
    fs::path tone = writeTone("audible", 0.2);
    for (bool playIt : {false, true}) {
        {
            // The inner block destroys the system, and with it the output device, before the wave
            // file is read back.
            SoundSystem sound;
            ASSERT_TRUE(sound.deviceOpen);
            sound.loadSampleList(writeSampleList({tone.string()}).c_str());
            sound.setVolume(1.0f);
            if (playIt) {
                int voice = sound.play(0, 0);
                ASSERT_EQ(voice, 0);
                ASSERT_TRUE(waitUntilStopped(sound, voice));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the mixer write its last periods
        }
        int peak = peakOfWav(waveOutputPath());
        if (playIt) {
            EXPECT_GT(peak, 1000) << "the tone should be heard";
        } else {
            EXPECT_EQ(peak, 0) << "nothing was played";
        }
    }
}

TEST_F(SoundPool, NinePlaysInOneFrameUseVoicesZeroToSevenAndDropTheNinth) {
    for (int i = 0; i < VoiceCapacity; ++i) EXPECT_EQ(sound->play(i, 0), i);
    // Sample 8 is loaded and long, so only the lack of a free voice can refuse it. The loop below
    // then shows that the refused call left the other eight voices as they were.
    EXPECT_EQ(sound->play(8, 0), NoVoice);
    for (int i = 0; i < VoiceCapacity; ++i) {
        EXPECT_TRUE(sound->isVoicePlaying(i)) << "no voice is cut short, voice " << i;
        EXPECT_EQ(sound->voiceSample[i], i);
    }
}

enum class Call { Play, UnlessPlaying };

// Two calls in a row on an empty pool. The first must get voice 0; secondVoice is what the second
// must return, with NoVoice meaning that it was refused.
struct RepeatCase {
    const char* what;
    Call first;
    int firstSample;
    Call second;
    int secondSample;
    int secondVoice;
};

TEST_F(SoundPool, PlayStacksASampleWhilePlayUnlessPlayingDoesNot) {
    // Sample 0 has a case of its own because a voice that has played nothing must not be mistaken
    // for one playing sample 0.
    const RepeatCase cases[] = {
        {"play twice", Call::Play, Sample::Walk, Call::Play, Sample::Walk, 1},
        {"unless-playing twice", Call::UnlessPlaying, Sample::Walk, Call::UnlessPlaying, Sample::Walk, NoVoice},
        {"unless-playing over play", Call::Play, Sample::Walk, Call::UnlessPlaying, Sample::Walk, NoVoice},
        {"play over unless-playing", Call::UnlessPlaying, Sample::Walk, Call::Play, Sample::Walk, 1},
        {"unless-playing another sample", Call::UnlessPlaying, Sample::Walk, Call::UnlessPlaying, Sample::Push, 1},
        {"unless-playing sample 0 twice", Call::UnlessPlaying, 0, Call::UnlessPlaying, 0, NoVoice},
    };
    // Captures the fixture's pointer by reference, so it follows the new system that each case
    // puts there.
    auto call = [&](Call c, int sample) {
        return c == Call::Play ? sound->play(sample, 0) : sound->playUnlessPlaying(sample, 0);
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning the new system directly would construct it while the old one still held its
        // device.
        sound.reset();  // one audio device at a time
        sound = std::make_unique<SoundSystem>();
        // Reuses the list that SetUp wrote under the default name.
        sound->loadSampleList((soundTestFolder() / "sound.txt").c_str());
        ASSERT_EQ(call(c.first, c.firstSample), 0);
        EXPECT_EQ(call(c.second, c.secondSample), c.secondVoice);
        int sounding = 0;
        for (int v = 0; v < VoiceCapacity; ++v) sounding += sound->isVoicePlaying(v);
        EXPECT_EQ(sounding, c.secondVoice == NoVoice ? 1 : 2);
    }
}

TEST_F(SoundPool, AFinishedVoiceIsReusedLowestFirst) {
    // Voices 1 and 3 get the short sample and voices 0, 2 and 4 long ones. Once the short ones
    // end, the next three plays must take 1, then 3, then the unused 5.
    const int order[] = {0, Short, 1, Short, 2};
    for (int i = 0; i < 5; ++i) ASSERT_EQ(sound->play(order[i], 0), i);
    ASSERT_TRUE(waitUntilStopped(*sound, 1));
    ASSERT_TRUE(waitUntilStopped(*sound, 3));
    EXPECT_EQ(sound->play(3, 0), 1);
    EXPECT_EQ(sound->play(4, 0), 3);
    EXPECT_EQ(sound->play(5, 0), 5);
    EXPECT_EQ(sound->voiceSample[1], 3) << "the new sample replaces the finished one";
    // Asks OpenAL itself, since voiceSample is only the system's own record of what the voice
    // plays.
    EXPECT_EQ(sourceInt(sound->voices[1], AL_BUFFER), static_cast<ALint>(sound->buffers[3]));
}

TEST_F(SoundPool, SamplesPlayOnceUnlessTheCallAsksForLooping) {
    int once = sound->play(Short, 0);
    int looped = sound->play(Short, 1);
    EXPECT_EQ(sourceInt(sound->voices[once], AL_LOOPING), AL_FALSE);
    EXPECT_EQ(sourceInt(sound->voices[looped], AL_LOOPING), AL_TRUE);
    EXPECT_TRUE(waitUntilStopped(*sound, once));
    // Three times the sample's 0.05 seconds, so a voice that did not loop would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(sound->isVoicePlaying(looped));
}

TEST_F(SoundPool, TheVolumeSetsTheListenerGainWithFullVolumeAtAQuarter) {
    const struct {
        float volume;
        float gain;
    } cases[] = {{1.0f, 0.25f}, {0.5f, 0.125f}, {0.0f, 0.0f}, {0.01f, 0.0025f}};
    for (const auto& c : cases) {
        sound->setVolume(c.volume);
        // No expected gain is negative, so a query that wrote nothing cannot pass for volume 0.
        ALfloat gain = -1;
        alGetListenerf(AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, c.gain) << "volume " << c.volume;
    }
}

TEST_F(SoundPool, SampleNumbersOutsideTheListPlayNothing) {
    // Covers both sides of each limit: 10 is the first number past the list, 31 is the last slot
    // but holds no sample here, and 32 is the first number outside the slots.
    for (int sample : {-1, -2, Short + 1, SampleCapacity - 1, SampleCapacity, 1000}) {
        EXPECT_EQ(sound->play(sample, 0), NoVoice) << sample;
        EXPECT_EQ(sound->playUnlessPlaying(sample, 0), NoVoice) << sample;
    }
    for (int v = 0; v < VoiceCapacity; ++v) EXPECT_FALSE(sound->isVoicePlaying(v));
}

TEST_F(SoundPool, TheGamesPlayCallsReachTheSoundSystemWhenItExists) {
    gameSound = nullptr;
    playSample(Sample::Walk);  // no sound system: nothing to reach, nothing breaks
    gameSound = sound.get();
    playSample(Sample::Walk);
    playSample(Sample::Walk);
    playSampleUnlessPlaying(Sample::Push);
    playSampleUnlessPlaying(Sample::Push);
    // gameSound does not own the system, so it must be cleared before the fixture destroys it.
    gameSound = nullptr;
    EXPECT_EQ(sound->voiceSample[0], Sample::Walk);
    EXPECT_EQ(sound->voiceSample[1], Sample::Walk);
    EXPECT_EQ(sound->voiceSample[2], Sample::Push);
    EXPECT_FALSE(sound->isVoicePlaying(3));
}

// Loads a list and tells which of its numbers hold data.
struct LoadedList {
    int sampleCount = 0;
    std::vector<bool> loaded;
    std::vector<ALint> bytes;
};

// Copies the results out, because the system and its buffers are gone when this returns.
LoadedList loadList(const fs::path& list) {
    SoundSystem sound;
    sound.loadSampleList(list.c_str());
    LoadedList result;
    result.sampleCount = sound.sampleCount;
    for (int s = 0; s < sound.sampleCount; ++s) {
        result.loaded.push_back(sound.loaded[s]);
        ALint size = 0;
        alGetBufferi(sound.buffers[s], AL_SIZE, &size);
        result.bytes.push_back(size);
    }
    return result;
}

// Bad files of the kinds a designer meets: cut short, lying about their length, empty.
fs::path writeBadWav(const std::string& name, size_t keepBytes, uint32_t claimedDataBytes) {
    // The full image is 44 header bytes and 2000 data bytes. keepBytes can only shorten it, so
    // 10000 keeps all 2044.
    std::vector<uint8_t> image = wavImage(std::vector<int16_t>(1000, 5000));
    image.resize(std::min(image.size(), keepBytes));
    // The data length sits in bytes 40 to 43, low byte first. An image cut shorter than the header
    // has no such field to overwrite.
    if (image.size() >= 44)
        for (int i = 0; i < 4; ++i) image[40 + i] = static_cast<uint8_t>(claimedDataBytes >> (8 * i));
    fs::path path = soundTestFolder() / (name + ".wav");
    writeText(path, std::string(image.begin(), image.end()));
    return path;
}

TEST(SampleLoading, EveryListLineKeepsItsNumberWhateverBecomesOfItsFile) {
    std::string shortTone = writeTone("tenth", 0.1).string();  // 2205 frames
    std::string longTone = writeTone("fifth", 0.2).string();   // 4410 frames
    std::string truncated = writeBadWav("truncated", 30, 0).string();
    std::string lying = writeBadWav("lying", 10000, 0x7fffffff).string();  // more data claimed than the file holds
    std::string empty = writeBadWav("empty", 0, 0).string();
    LoadedList got = loadList(
        writeSampleList({shortTone, "no/such/file.wav", truncated, lying, empty, longTone}, "holes.txt"));
    ASSERT_EQ(got.sampleCount, 6);
    // Numbers 1 to 4 stay as holes. If a failed file gave up its number, the tone at 5 would move
    // down and the game's sample numbers would name the wrong sounds.
    EXPECT_EQ(got.loaded, (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_EQ(got.bytes[0], 2205 * 2);
    EXPECT_EQ(got.bytes[5], 4410 * 2) << "the sample after the failures stays number 5";
}

TEST(SampleLoading, ListsThatGiveNothingLeaveASilentButUsableSystem) {
    fs::path none = soundTestFolder() / "none.txt";
    writeText(none, "SAMPLES 0\n");
    // One list exists but names nothing, the other cannot be opened; both must leave the same
    // state.
    for (const fs::path& list : {none, soundTestFolder() / "missing.txt"}) {
        SoundSystem sound;
        sound.loadSampleList(list.c_str());
        EXPECT_EQ(sound.sampleCount, 0);
        EXPECT_EQ(sound.play(0, 0), NoVoice) << "an empty buffer is never played";
        EXPECT_EQ(sound.playUnlessPlaying(Sample::Walk, 0), NoVoice);
        sound.setVolume(1.0f);
    }
}

TEST(SampleLoading, OnlyThirtyTwoOfALongerListAreLoaded) {
    std::vector<std::string> paths(40, writeTone("many", 0.05).string());
    SoundSystem sound;
    sound.loadSampleList(writeSampleList(paths, "forty.txt").c_str());
    // The count must stay at 32 after this call as well.
    sound.loadSample(paths[0].c_str());  // a 33rd sample has no buffer to go into
    EXPECT_EQ(sound.sampleCount, SampleCapacity);
    EXPECT_TRUE(sound.loaded[SampleCapacity - 1]);
    EXPECT_EQ(sound.play(SampleCapacity - 1, 0), 0);
    EXPECT_EQ(sound.play(SampleCapacity, 0), NoVoice);
}

TEST(SampleLoading, ALinesOwnNumberAndLoopFlagChangeNothing) {
    fs::path list = soundTestFolder() / "flagged.txt";
    writeText(list, "SAMPLES 1\n3 " + writeTone("flagged", 0.3).string() + " 1\n");
    SoundSystem sound;
    sound.loadSampleList(list.c_str());
    ASSERT_EQ(sound.sampleCount, 1);
    int voice = sound.play(0, 0);
    ASSERT_EQ(voice, 0) << "the first line is sample 0 whatever its number field says";
    EXPECT_EQ(sourceInt(sound.voices[voice], AL_LOOPING), AL_FALSE);
}

// Needs a process of its own: OpenAL reads its configuration once, and here it must find no backend.
void runWithoutAudioDevice() {
    // Must come before the first SoundSystem. It replaces the configuration file and variable that
    // the wave environment also sets.
    useNoAudioDevice();
    bool ok = true;
    {
        // std::exit does not destroy local objects, so this block is what makes the destructor run
        // as part of the test.
        SoundSystem sound;
        ok = ok && !sound.deviceOpen;
        sound.loadSampleList(writeSampleList({writeTone("unheard", 0.1).string()}, "unheard.txt").c_str());
        // Without a device the line still counts as a sample, but its slot stays unloaded.
        ok = ok && sound.sampleCount == 1 && !sound.loaded[0];
        ok = ok && sound.play(0, 0) == NoVoice && sound.playUnlessPlaying(0, 0) == NoVoice;
        sound.setVolume(1.0f);
        gameSound = &sound;
        playSample(0);
        gameSound = nullptr;
    }
    // Exiting here skips the environment's TearDown, so the child removes its own folder.
    std::error_code ignored;
    fs::remove_all(soundTestFolder(), ignored);
    std::exit(ok ? 0 : 1);
}

TEST(NoAudioDevice, TheSystemIsCreatedPlaysNothingAndIsDestroyedWithoutACrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, so OpenAL starts unconfigured
    // A crash ends the child by a signal and not with code 0, so it fails this check too. The
    // empty pattern puts no demand on the error output.
    EXPECT_EXIT(runWithoutAudioDevice(), ::testing::ExitedWithCode(0), "");
}
}  // namespace
