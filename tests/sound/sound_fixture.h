// SPDX-License-Identifier: GPL-3.0-or-later
// Test support for the sound system: OpenAL Soft is pointed at its wave-file backend
// before any device opens, so tests run against the real mixer without a sound card
// and can read back what came out. Each test process gets its own folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <AL/al.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sound/sound_system.h"
#include "tools/gen_sounds/wav_writer.h"

namespace fs = std::filesystem;

inline fs::path soundTestFolder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("qz_sound_" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

inline fs::path waveOutputPath() { return soundTestFolder() / "mixed.wav"; }

inline void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Must run before the first OpenAL call of the process: the library reads its configuration once.
inline void useOpenAlConfig(const std::string& text) {
    fs::path config = soundTestFolder() / "alsoft.conf";
    writeText(config, text);
    setenv("ALSOFT_CONF", config.c_str(), 1);
}

inline void useWaveBackend() {
    useOpenAlConfig("drivers=wave\nsample-type=int16\nchannels=mono\nfrequency=22050\ndither=false\n[wave]\nfile=" +
                    waveOutputPath().string() + "\n");
}

// No backend by that name exists, so the driver list is empty and no device can open.
inline void useNoAudioDevice() { useOpenAlConfig("drivers=none\n"); }

// A tone of the given length as a WAV file; long ones are still sounding when a test looks.
inline fs::path writeTone(const std::string& name, double seconds, double hz = 440) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * WavSampleRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(12000 * ((i * static_cast<size_t>(hz) * 2 / WavSampleRate) % 2 ? 1 : -1));
    fs::path path = soundTestFolder() / (name + ".wav");
    writeWav(path.c_str(), samples);
    return path;
}

// A sample list naming the given files, one line each, numbered as the game's list is.
inline fs::path writeSampleList(const std::vector<std::string>& paths, const std::string& name = "sound.txt") {
    std::string text = "SAMPLES " + std::to_string(paths.size()) + "\n";
    for (size_t i = 0; i < paths.size(); ++i) text += std::to_string(i) + " " + paths[i] + " 0\n";
    fs::path list = soundTestFolder() / name;
    writeText(list, text);
    return list;
}

// Polls until the voice has stopped; false if it is still playing after `limit`.
inline bool waitUntilStopped(const SoundSystem& sound, int voice, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (sound.isVoicePlaying(voice)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The loudest 16-bit value of a WAV file's data chunk (0 when there is none).
inline int peakOfWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text(bytes.begin(), bytes.end());
    size_t data = text.find("data");
    if (data == std::string::npos) return 0;
    int peak = 0;
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        int value = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(value));
    }
    return peak;
}

struct WaveBackendEnvironment : ::testing::Environment {
    void SetUp() override { useWaveBackend(); }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(soundTestFolder(), ignored);
    }
};
