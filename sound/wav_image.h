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
