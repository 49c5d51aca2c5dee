// SPDX-License-Identifier: GPL-3.0-or-later
// A 16-bit mono RIFF WAVE writer, shared by the sample generator and the sound tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

constexpr int WavSampleRate = 22050;

inline void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The complete file image: RIFF header, "fmt " chunk for PCM, "data" chunk.
inline std::vector<uint8_t> wavImage(const std::vector<int16_t>& samples, int rate = WavSampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : {'R', 'I', 'F', 'F'}) out.push_back(static_cast<uint8_t>(c));
    putLe(out, 36 + dataBytes, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(static_cast<uint8_t>(c));
    putLe(out, 16, 4);                          // fmt chunk size
    putLe(out, 1, 2);                           // PCM
    putLe(out, 1, 2);                           // mono
    putLe(out, static_cast<uint32_t>(rate), 4);
    putLe(out, static_cast<uint32_t>(rate * 2), 4);  // bytes per second
    putLe(out, 2, 2);                           // bytes per frame
    putLe(out, 16, 2);                          // bits per sample
    for (char c : {'d', 'a', 't', 'a'}) out.push_back(static_cast<uint8_t>(c));
    putLe(out, dataBytes, 4);
    for (int16_t s : samples) putLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

inline bool writeWav(const char* path, const std::vector<int16_t>& samples, int rate = WavSampleRate) {
    std::vector<uint8_t> image = wavImage(samples, rate);
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    return std::fclose(f) == 0 && ok;
}
