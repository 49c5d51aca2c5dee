// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a RIFF WAVE file image before the decoder sees it. The decoder trusts the
// chunk lengths it reads and can run past the end of a cut-short file, so it is only
// ever handed a clean image rebuilt from chunks that were found whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t WavFormatBytes = 16;  // the common part of every "fmt " chunk

struct WavChunks {
    size_t formatAt = 0;   // offset of the "fmt " chunk's body
    size_t dataAt = 0;     // offset of the first "data" chunk's body
    size_t dataBytes = 0;
};

// Walks the chunks; false unless the file is RIFF WAVE with a "fmt " chunk of at least
// 16 bytes and a non-empty "data" chunk, each lying wholly inside the file.
bool findWavChunks(const uint8_t* bytes, size_t size, WavChunks& chunks);

// The 44-byte header of a plain file followed by the data, from chunks found above.
std::vector<uint8_t> cleanWavImage(const uint8_t* bytes, const WavChunks& chunks);

// The PCM samples of a clean image, for builds without a WAV loader of the audio library's.
struct WavPcm {
    int channels = 0;        // 1 or 2
    int bitsPerSample = 0;   // 8 or 16
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t bytes = 0;        // whole sample frames only
};
// False unless the image is uncompressed PCM of 8 or 16 bits, mono or stereo, at a rate above 0.
bool readWavPcm(const std::vector<uint8_t>& image, WavPcm& pcm);
