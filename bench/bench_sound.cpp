// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of starting a sample on the voice pool, and of loading the game's sample list,
// against OpenAL Soft mixing into a wave file that nobody keeps.
#include <AL/al.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "sound/samples.h"
#include "sound/sound_system.h"

namespace {
// Before the first OpenAL call: the library reads its configuration once.
std::unique_ptr<SoundSystem> openGameSound() {
    static const char* config = "/tmp/qz_bench_sound.conf";
    if (FILE* f = std::fopen(config, "w")) {
        std::fputs("drivers=wave\n[wave]\nfile=/dev/null\n", f);
        std::fclose(f);
    }
    setenv("ALSOFT_CONF", config, 1);
    if (chdir(QZ_GAME_DIR) != 0) return nullptr;
    auto sound = std::make_unique<SoundSystem>();
    sound->loadSampleList("data/sound.txt");
    return sound;
}

SoundSystem& gameSound() {
    static std::unique_ptr<SoundSystem> sound = openGameSound();
    return *sound;
}

void stopAll(SoundSystem& sound) { alSourceStopv(sound.voiceCount, sound.voices.data()); }

void fillAllVoices(SoundSystem& sound) {
    stopAll(sound);
    for (int v = 0; v < VoiceCapacity; ++v) sound.play(Sample::BombBlasts, 1);
}

void BM_PlayOnAFreeVoiceAndStopIt(benchmark::State& state) {
    SoundSystem& sound = gameSound();
    stopAll(sound);
    for (auto _ : state) {
        int voice = sound.play(Sample::CrystalCollected, 0);
        benchmark::DoNotOptimize(voice);
        alSourceStop(sound.voices[voice]);
    }
}
BENCHMARK(BM_PlayOnAFreeVoiceAndStopIt);

// Eight state queries and no voice: the busiest frame of a big blast.
void BM_PlayWithAllVoicesBusy(benchmark::State& state) {
    SoundSystem& sound = gameSound();
    fillAllVoices(sound);
    for (auto _ : state) benchmark::DoNotOptimize(sound.play(Sample::Crack, 0));
    stopAll(sound);
}
BENCHMARK(BM_PlayWithAllVoicesBusy);

// The longest search: sixteen state queries before giving up.
void BM_PlayUnlessPlayingWithAllVoicesBusy(benchmark::State& state) {
    SoundSystem& sound = gameSound();
    fillAllVoices(sound);
    for (auto _ : state) benchmark::DoNotOptimize(sound.playUnlessPlaying(Sample::Walk, 0));
    stopAll(sound);
}
BENCHMARK(BM_PlayUnlessPlayingWithAllVoicesBusy);

void BM_LoadTheGamesSampleList(benchmark::State& state) {
    SoundSystem& sound = gameSound();
    stopAll(sound);
    for (int v = 0; v < VoiceCapacity; ++v) alSourcei(sound.voices[v], AL_BUFFER, 0);  // free the buffers for refilling
    for (auto _ : state) {
        sound.sampleCount = 0;
        sound.loadSampleList("data/sound.txt");
    }
    state.counters["samples"] = sound.sampleCount;
}
BENCHMARK(BM_LoadTheGamesSampleList)->Unit(benchmark::kMillisecond);
}  // namespace
