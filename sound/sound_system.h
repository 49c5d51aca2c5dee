// SPDX-License-Identifier: GPL-3.0-or-later
// The sound effects: the audio device, the numbered samples in OpenAL buffers, and a
// pool of eight voices that play them. Without an audio device it stays silent.
#pragma once
#include <array>
#include <cstdint>

#include "sound/sample_list.h"

constexpr int VoiceCapacity = 8;
constexpr int NoSample = -1;         // what `play` asks findFreeVoice for: no sample to avoid
constexpr int NoVoice = -1;          // a play call that found no free voice
constexpr float FullVolumeGain = 0.25f;  // the listener gain at volume 100, leaving headroom for 8 voices

struct SoundSystem {
    int32_t bufferCount = SampleCapacity;
    int32_t voiceCount = VoiceCapacity;
    std::array<uint32_t, SampleCapacity> buffers{};
    std::array<uint32_t, VoiceCapacity> voices{};
    std::array<int32_t, VoiceCapacity> voiceSample{};
    int32_t sampleCount = 0;
    bool deviceOpen = false;                       // alutInit succeeded and buffers and voices exist
    std::array<bool, SampleCapacity> loaded{};     // the buffer holds data; an empty one is never played

    SoundSystem();
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    void loadSampleList(const char* listPath);
    void loadSample(const char* wavPath);

    int play(int sample, int loop);
    int playUnlessPlaying(int sample, int loop);
    int findFreeVoice(int sample) const;
    void setVolume(float gain);

    bool isPlayable(int sample) const;
    bool isVoicePlaying(int voice) const;

private:
    int startVoice(int voice, int sample, int loop);
    bool fillBuffer(int sample, const char* wavPath);
    void releaseVoicesAndBuffers();
};
