// SPDX-License-Identifier: GPL-3.0-or-later
// The sound effects: opening the device, loading the sample list into buffers, and
// starting samples on the first free of eight voices.
#include "sound/sound_system.h"

#ifdef __EMSCRIPTEN__
#include <AL/al.h>
#include <AL/alc.h>
#else
#include <AL/alut.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "archive/file_functions.h"
#include "music/music_player.h"
#include "sound/sound_play.h"
#include "sound/wav_image.h"

namespace {
// Larger than any sound effect could reasonably be; a size past it is a broken file.
constexpr long MaxSampleFileBytes = 16L * 1024 * 1024;

// Reads the audio library's error state and prints it with the step's label.
bool reportAlError(const char* label) {
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return false;
    std::printf("%s: %d\n", label, error);
    return true;
}

constexpr const char* SampleLoadLabel = "loading a sound";

// The library's error number: ALUT's, or the browser build's own of the same meaning.
void reportSampleFailure(const char* wavPath, int error) {
    std::printf("I cannot load the sound %s: error %d\n", wavPath, error);
}

#ifdef __EMSCRIPTEN__
// No ALUT in the browser: the device and context by hand, the samples by our own reader.
constexpr int IoError = 1, CorruptData = 2, UnsupportedFormat = 3;  // as printed, like ALUT's codes

bool openAudioDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context && alcMakeContextCurrent(context)) return true;
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
}

void closeAudioDevice() {
    ALCcontext* context = alcGetCurrentContext();
    if (!context) return;
    ALCdevice* device = alcGetContextsDevice(context);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    if (device) alcCloseDevice(device);
}

ALenum alFormatOf(const WavPcm& pcm) {
    if (pcm.channels == 1) return pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}
int audioError() { return alGetError(); }
#else
constexpr int IoError = ALUT_ERROR_IO_ERROR, CorruptData = ALUT_ERROR_CORRUPT_OR_TRUNCATED_DATA;
bool openAudioDevice() { return alutInit(nullptr, nullptr); }
void closeAudioDevice() { alutExit(); }
int audioError() { return alutGetError(); }
#endif


void playOnSoundSystem(SoundSystem& sound, int sample, bool unlessPlaying) {
    if (unlessPlaying) sound.playUnlessPlaying(sample, 0);
    else sound.play(sample, 0);
}
const bool samplePlayerInPlace = (setSamplePlayer(playOnSoundSystem), true);
}  // namespace

SoundSystem::SoundSystem() {
    voiceSample.fill(NoSample);
    if (!openAudioDevice()) {
        // No audio device: the game runs on silently.
        std::printf("%s: %d\n", "alutInit", audioError());
        return;
    }
    alGetError();  // start from a clean error state
    alGenBuffers(bufferCount, buffers.data());
    bool buffersMade = !reportAlError("alGenBuffers :");
    alGenSources(voiceCount, voices.data());
    bool voicesMade = !reportAlError("alGenSources 1 : ");
    if (buffersMade && voicesMade) {
        deviceOpen = true;
        return;
    }
    if (voicesMade) alDeleteSources(voiceCount, voices.data());
    if (buffersMade) alDeleteBuffers(bufferCount, buffers.data());
    closeAudioDevice();
}

SoundSystem::~SoundSystem() {
    if (deviceOpen) releaseVoicesAndBuffers();
    stopMusic();  // the music ends with the sound system
    if (deviceOpen) closeAudioDevice();
}

void SoundSystem::releaseVoicesAndBuffers() {
    // Voices first: a buffer still attached to a voice cannot be deleted.
#ifdef __EMSCRIPTEN__
    for (ALuint voice : voices) alSourceStop(voice);  // the browser's alSourceStopv takes ids for sources
#else
    alSourceStopv(voiceCount, voices.data());
#endif
    alDeleteSources(voiceCount, voices.data());
    reportAlError("alDeleteSources : ");
    alDeleteBuffers(bufferCount, buffers.data());
    reportAlError("alDeleteBuffers : ");
}

void SoundSystem::loadSampleList(const char* listPath) {
    SampleList list;
    if (!readSampleList(listPath, list)) {
        std::printf("cannot open sample list %s\n", listPath);
        return;
    }
    for (int sample = 0; sample < list.count; ++sample) loadSample(list.path(sample));
}

void SoundSystem::loadSample(const char* wavPath) {
    if (sampleCount >= bufferCount) return;  // every buffer is taken
    if (deviceOpen) loaded[sampleCount] = fillBuffer(sampleCount, wavPath);
    ++sampleCount;  // a sample that failed still takes its number
}

bool SoundSystem::fillBuffer(int sample, const char* wavPath) {
    std::vector<uint8_t> file = readWholeFile(wavPath, MaxSampleFileBytes);
    if (file.empty()) {
        reportSampleFailure(wavPath, IoError);
        return false;
    }
    WavChunks chunks;
    if (!findWavChunks(file.data(), file.size(), chunks)) {
        reportSampleFailure(wavPath, CorruptData);
        return false;
    }
    std::vector<uint8_t> image = cleanWavImage(file.data(), chunks);
#ifdef __EMSCRIPTEN__
    WavPcm pcm;
    if (!readWavPcm(image, pcm)) {
        reportSampleFailure(wavPath, UnsupportedFormat);
        return false;
    }
    alBufferData(buffers[sample], alFormatOf(pcm), pcm.data, static_cast<ALsizei>(pcm.bytes),
                 static_cast<ALsizei>(pcm.rate));
    return !reportAlError(SampleLoadLabel);
#else
    ALenum format = 0;
    ALsizei size = 0;
    ALfloat frequency = 0;
    void* data = alutLoadMemoryFromFileImage(image.data(), static_cast<ALsizei>(image.size()), &format, &size,
                                             &frequency);
    if (!data) {
        reportSampleFailure(wavPath, alutGetError());
        return false;
    }
    reportAlError(SampleLoadLabel);
    alBufferData(buffers[sample], format, data, size, static_cast<ALsizei>(frequency));
    bool filled = !reportAlError("alBufferData buffer 0 : ");
    std::free(data);
    return filled;
#endif
}

bool SoundSystem::isPlayable(int sample) const {
    return deviceOpen && sample >= 0 && sample < sampleCount && loaded[sample];
}

bool SoundSystem::isVoicePlaying(int voice) const {
    if (!deviceOpen || voice < 0 || voice >= voiceCount) return false;
    ALint state = AL_INITIAL;
    alGetSourcei(voices[voice], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

int SoundSystem::findFreeVoice(int sample) const {
    if (!deviceOpen) return NoVoice;
    if (sample != NoSample) {
        for (int voice = 0; voice < voiceCount; ++voice)
            if (isVoicePlaying(voice) && voiceSample[voice] == sample) return NoVoice;
    }
    for (int voice = 0; voice < voiceCount; ++voice)
        if (!isVoicePlaying(voice)) return voice;
    return NoVoice;  // all busy: no voice is ever cut short to make room
}

int SoundSystem::play(int sample, int loop) {
    if (!isPlayable(sample)) return NoVoice;
    return startVoice(findFreeVoice(NoSample), sample, loop);
}

int SoundSystem::playUnlessPlaying(int sample, int loop) {
    if (!isPlayable(sample)) return NoVoice;
    return startVoice(findFreeVoice(sample), sample, loop);
}

int SoundSystem::startVoice(int voice, int sample, int loop) {
    if (voice == NoVoice) return NoVoice;
    ALuint source = voices[voice];
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers[sample]));
    voiceSample[voice] = sample;
    reportAlError("alSourcei AL_BUFFER 0 : ");
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcePlay(source);
    return voice;
}

void SoundSystem::setVolume(float gain) {
    if (!deviceOpen) return;
    if (gain < 0.0f) gain = 0.0f;
    alListenerf(AL_GAIN, gain * FullVolumeGain);
}
