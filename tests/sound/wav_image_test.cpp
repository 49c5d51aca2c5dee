// SPDX-License-Identifier: GPL-3.0-or-later
// The check every WAV passes before the decoder sees it: chunks found whole or not at
// all, and a clean image rebuilt from them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/wav_image.h"
#include "tools/gen_sounds/wav_writer.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Builds WAV images in memory, damages them one field or one cut at a time, and checks which ones
// findWavChunks accepts. The cases start from Plain, whose fixed layout lets the helpers address
// header fields by offset. The last test passes found chunks on to cleanWavImage and expects Plain
// back. This helper overwrites four existing bytes, low byte first, so the image must already
// reach at + 4.
void putLe32(Bytes& image, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The stored length leaves out the padding byte that follows an odd body. Five bytes of "LIST"
// thus take 8 + 5 + 1 = 14, and a reader that skips only 13 misses the next chunk.
void appendChunk(Bytes& image, const char* id, const Bytes& body) {
    image.insert(image.end(), id, id + 4);
    image.resize(image.size() + 4);
    putLe32(image, image.size() - 4, static_cast<uint32_t>(body.size()));
    image.insert(image.end(), body.begin(), body.end());
    if (body.size() % 2) image.push_back(0);
}

const Bytes Plain = wavImage(std::vector<int16_t>{100, -200, 300, -400});  // 44-byte header, 8 data bytes

// The plain file with a "LIST" chunk of odd length between "fmt " and "data".
Bytes withOddChunkBeforeData() {
    // The first 36 bytes are the 12-byte RIFF header and the 24-byte "fmt " chunk. The RIFF length
    // is copied unchanged, although the file grows by 14 bytes.
    Bytes image(Plain.begin(), Plain.begin() + 36);
    appendChunk(image, "LIST", Bytes(5, 'x'));
    appendChunk(image, "data", Bytes(Plain.begin() + 44, Plain.end()));
    return image;
}

struct WavCase {
    const char* what;
    Bytes image;
    bool accepted;
};

// Takes the image by value, so the shared Plain stays intact for the other cases.
Bytes changed(Bytes image, size_t at, uint32_t value) {
    putLe32(image, at, value);
    return image;
}

Bytes cut(Bytes image, size_t size) {
    image.resize(size);
    return image;
}

TEST(WavImage, AcceptsOnlyFilesWhoseChunksLieWhollyInside) {
    // The wrapping case needs care: the data starts at 44, and 44 + 0xfffffff8 is 36 in 32-bit
    // arithmetic, which would seem to lie inside the 52-byte file.
    const WavCase cases[] = {
        {"a plain file", Plain, true},
        {"an odd chunk before the data", withOddChunkBeforeData(), true},
        {"empty", {}, false},
        {"RIFF header only", cut(Plain, 12), false},
        {"cut inside the fmt chunk", cut(Plain, 30), false},
        {"cut inside a chunk header", cut(Plain, 40), false},
        {"cut inside the data", cut(Plain, 48), false},
        {"data length claims 2 GB", changed(Plain, 40, 0x7fffffff), false},
        {"data length wraps past the end", changed(Plain, 40, 0xfffffff8), false},
        {"fmt length claims more than there is", changed(Plain, 16, 0xfffffff0), false},
        {"fmt shorter than 16 bytes", changed(Plain, 16, 8), false},
        {"no data", cut(Plain, 36), false},
        {"empty data", cut(changed(Plain, 40, 0), 44), false},
        {"not RIFF", changed(Plain, 0, 0x58464952), false},
        {"not WAVE", changed(Plain, 8, 0x45564157 + 1), false},
    };
    for (const WavCase& c : cases) {
        WavChunks chunks;
        EXPECT_EQ(findWavChunks(c.image.data(), c.image.size(), chunks), c.accepted) << c.what;
    }
}

TEST(WavImage, TheCleanImageKeepsTheFormatAndTheSamples) {
    Bytes source = withOddChunkBeforeData();
    WavChunks chunks;
    ASSERT_TRUE(findWavChunks(source.data(), source.size(), chunks));
    // Compares whole images, so the extra chunk must be gone and the header lengths must be those
    // of the plain file.
    EXPECT_EQ(cleanWavImage(source.data(), chunks), Plain);
}
}  // namespace
