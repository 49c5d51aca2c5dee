// SPDX-License-Identifier: GPL-3.0-or-later
// The FluidSynth output: a General MIDI synthesizer playing through FluidSynth's own
// audio driver. Made once, on the first piece, and kept for the whole run: it is never
// torn down, so a stream still stopping during the program's exit cannot reach a freed synth.
//
// Loading a General MIDI SoundFont takes about half a second, so it is set up on a thread
// of its own: the game thread only starts that thread, and a stream's playback thread
// waits for it before its piece begins. The audio driver is opened first, and the
// SoundFont is loaded only when there is an output to play it.
#include <fcntl.h>
#include <fluidsynth.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <mutex>
#include <thread>

#include "music/midi_file.h"
#include "music/midi_output.h"

namespace {
// Tried in this order; naming the driver keeps FluidSynth from probing devices that may hang.
constexpr const char* AudioDrivers[] = {"pulseaudio", "alsa"};
// QUARZEL_MUSIC_DRIVER=paced renders the music and drops it, at the pace of play: for
// machines without sound (CI, benchmarks). ALSA's null device never blocks, nor does
// FluidSynth's file driver, and either spins the synthesizer's thread on a whole core, so
// CPU figures with music on would mean nothing. Any other value names the one FluidSynth
// driver to try.
constexpr const char* MusicDriverVariable = "QUARZEL_MUSIC_DRIVER";
constexpr const char* PacedDriver = "paced";
constexpr int PacedFrames = 512;  // one period: 11.6 ms at 44.1 kHz
constexpr double PacedRate = 44100.0;
constexpr double FullVolume = 0xFFFF;
// FluidSynth's own default leaves the General MIDI set far quieter than the game's samples.
constexpr double SynthGain = 0.5;
constexpr int SoundFontPathSize = 256;
constexpr const char* DefaultSoundFontPath = "/usr/share/sounds/sf2/default-GM.sf2";

struct FluidSynthOutput {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    float baseGain = static_cast<float>(SynthGain);
    std::array<char, SoundFontPathSize> soundFont{};
    bool started = false;                     // game thread only
    std::atomic<bool> settled{false};         // the set-up is over, with a synth or without
    std::atomic<uint16_t> volume{0xFFFF};     // the latest volume asked for
    std::mutex volumeLock;  // reading the latest volume and applying it is one act, on either thread

    void close() {
        if (driver) delete_fluid_audio_driver(driver);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
        driver = nullptr;
        synth = nullptr;
        settings = nullptr;
    }

    // Renders a period, drops it and sleeps until the next is due; runs for the whole game.
    static void* renderPaced(void* synthesizer) {
        auto* s = static_cast<fluid_synth_t*>(synthesizer);
        std::array<int16_t, 2 * PacedFrames> samples{};
        const auto period = std::chrono::duration_cast<MusicClock::duration>(
            std::chrono::duration<double>(PacedFrames / PacedRate));
        for (auto due = MusicClock::now();; due += period) {
            fluid_synth_write_s16(s, PacedFrames, samples.data(), 0, 2, samples.data(), 1, 2);
            std::this_thread::sleep_until(due + period);
        }
        return nullptr;
    }

    bool openPaced() {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, renderPaced, synth) != 0) return false;
        pthread_detach(thread);
        return true;
    }

    bool openDriver() {
        if (const char* chosen = std::getenv(MusicDriverVariable); chosen && chosen[0]) {
            if (std::strcmp(chosen, PacedDriver) == 0) return openPaced();
            fluid_settings_setstr(settings, "audio.driver", chosen);
            driver = new_fluid_audio_driver(settings, synth);
            return driver != nullptr;
        }
        for (const char* name : AudioDrivers) {
            fluid_settings_setstr(settings, "audio.driver", name);
            driver = new_fluid_audio_driver(settings, synth);
            if (driver) return true;
        }
        return false;
    }

    bool open() {
        settings = new_fluid_settings();
        if (!settings) return false;
        fluid_settings_setnum(settings, "synth.gain", SynthGain);
        synth = new_fluid_synth(settings);
        if (!synth || !openDriver() || !isPlainSoundFontFile(soundFont.data()) ||
            fluid_synth_sfload(synth, soundFont.data(), 1) == FLUID_FAILED) {
            close();
            return false;
        }
        baseGain = fluid_synth_get_gain(synth);
        return true;
    }

    // Under the lock, so a volume read before a newer one was set is never applied after it.
    void applyLatestVolume() {
        std::lock_guard<std::mutex> lock(volumeLock);
        if (synth) fluid_synth_set_gain(synth, static_cast<float>(baseGain * (volume.load() / FullVolume)));
    }

    void setUp() {
        if (!open()) std::printf("Music plays silently: no SoundFont or audio output\n");
        settled.store(true, std::memory_order_release);
        applyLatestVolume();  // a volume set while loading
    }
};

FluidSynthOutput& fluid = *new FluidSynthOutput;

void quietFluidSynth() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
}

void* setUpFluidSynth(void*) {
    fluid.setUp();
    return nullptr;
}

bool fluidSettled(void*) { return fluid.settled.load(std::memory_order_acquire); }

// Until the set-up is over nothing reaches the synth; the playback thread holds the piece back till then.
void sendToSynth(void*, uint32_t message, MusicClock::time_point) {
    if (!fluidSettled(nullptr) || !fluid.synth) return;
    fluid_synth_t* synth = fluid.synth;
    int channel = shortStatus(message) & 0x0F;
    int data1 = shortData1(message);
    int data2 = shortData2(message);
    switch (shortStatus(message) >> 4) {
        case MidiCommand::NoteOff: fluid_synth_noteoff(synth, channel, data1); break;
        case MidiCommand::NoteOn: fluid_synth_noteon(synth, channel, data1, data2); break;
        case MidiCommand::KeyPressure: fluid_synth_key_pressure(synth, channel, data1, data2); break;
        case MidiCommand::ControlChange: fluid_synth_cc(synth, channel, data1, data2); break;
        case MidiCommand::ProgramChange: fluid_synth_program_change(synth, channel, data1); break;
        case MidiCommand::ChannelPressure: fluid_synth_channel_pressure(synth, channel, data1); break;
        case MidiCommand::PitchBend: fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7)); break;
        default: break;
    }
}

void setSynthVolume(void*, uint16_t left, uint16_t right) {
    uint16_t louder = left > right ? left : right;
    fluid.volume.store(louder);
    if (fluidSettled(nullptr)) fluid.applyLatestVolume();
}

// A thread that cannot be made leaves the music silent; the game goes on.
void startSetUp() {
    fluid.started = true;
    if (!fluid.soundFont[0]) setSoundFont(DefaultSoundFontPath);
    quietFluidSynth();
    pthread_t thread;
    if (pthread_create(&thread, nullptr, setUpFluidSynth, nullptr) != 0) {
        std::printf("Music plays silently: no thread to set it up\n");
        fluid.settled.store(true, std::memory_order_release);
        return;
    }
    pthread_detach(thread);  // it ends by itself; nothing waits for it
}
}  // namespace

bool isPlainSoundFontFile(const char* path) {
    // Opened without waiting, as the music files are: a pipe or device never blocks the set-up.
    int fd = path && path[0] ? ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0) return false;
    struct stat st {};
    bool plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!plain) std::printf("Music plays silently: the SoundFont %s is no plain file\n", path);
    return plain;
}

void setSoundFont(const char* path) {
    if (fluid.started || !path) return;  // the synth loads one SoundFont, once
    std::snprintf(fluid.soundFont.data(), fluid.soundFont.size(), "%s", path);
}

bool musicSilenced() { return fluid.started && fluidSettled(nullptr) && !fluid.synth; }

const char* soundFontTried() { return fluid.soundFont.data(); }

MidiOutput fluidSynthOutput() {
    if (!fluid.started) startSetUp();
    if (fluidSettled(nullptr) && !fluid.synth) return silentMidiOutput();
    return MidiOutput{&fluid, sendToSynth, setSynthVolume, fluidSettled};
}

namespace {
const bool fluidSynthInPlace = (setDefaultMidiOutput(fluidSynthOutput), true);
}  // namespace
