// SPDX-License-Identifier: GPL-3.0-or-later
// The bounded walk over the chunks of a WAV file and the clean image rebuilt from them.
#include "sound/wav_image.h"

#include <cstring>

namespace {
// Smallest size a file must have before its ids can be compared; the chunk walk starts at this
// offset.
constexpr size_t RiffHeaderBytes = 12;  // "RIFF", its length, "WAVE"
constexpr size_t ChunkHeaderBytes = 8;  // four-letter id, 32-bit little-endian length

// Each byte is widened to 32 bits before the shift, so a top byte of 0x80 or more cannot overflow
// a signed int. The result is the same on any host byte order.
uint32_t readLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void putLe32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool isId(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }
}  // namespace

// The offsets are filled in as chunks turn up, so after a false return they may be half set and
// must not be used.
bool findWavChunks(const uint8_t* bytes, size_t size, WavChunks& chunks) {
    if (size < RiffHeaderBytes || !isId(bytes, "RIFF") || !isId(bytes + 8, "WAVE")) return false;
    bool haveFormat = false, haveData = false;
    size_t at = RiffHeaderBytes;
    // `at` never passes `size`, so the subtraction cannot wrap. The walk ends once both chunks are
    // found, and damage after them goes unnoticed.
    while (!(haveFormat && haveData) && size - at >= ChunkHeaderBytes) {
        const uint8_t* header = bytes + at;
        size_t body = at + ChunkHeaderBytes;
        size_t length = readLe32(header + 4);
        // Subtracting keeps a huge length from wrapping a sum; `body` is at most `size` by the
        // loop condition.
        if (length > size - body) return false;  // a chunk cut short: the file is broken
        // A "fmt " chunk that is too short is stepped over, leaving a later one to serve.
        if (!haveFormat && isId(header, "fmt ") && length >= WavFormatBytes) {
            chunks.formatAt = body;
            haveFormat = true;
        } else if (!haveData && isId(header, "data") && length > 0) {
            chunks.dataAt = body;
            chunks.dataBytes = length;
            haveData = true;
        }
        at = body + length;
        // A 5-byte body at 44 ends at 49, so the next header is at 50. A missing pad byte at the
        // end of the file is accepted.
        if (length % 2 && at < size) ++at;  // chunks are padded to an even length
    }
    return haveFormat && haveData;
}

std::vector<uint8_t> cleanWavImage(const uint8_t* bytes, const WavChunks& chunks) {
    // The 44-byte layout of a plain file: RIFF header, "fmt " chunk, "data" chunk header.
    constexpr size_t HeaderBytes = RiffHeaderBytes + 2 * ChunkHeaderBytes + WavFormatBytes;
    std::vector<uint8_t> out(HeaderBytes + chunks.dataBytes);
    uint8_t* p = out.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF length leaves out its own first 8 bytes: 100 data bytes make a 144-byte image and a
    // length of 136.
    putLe32(p + 4, static_cast<uint32_t>(out.size() - 8));
    std::memcpy(p + 8, "WAVEfmt ", 8);
    // Written as 16 even if the source chunk was longer, because just its first 16 bytes are
    // copied.
    putLe32(p + 16, WavFormatBytes);
    std::memcpy(p + 20, bytes + chunks.formatAt, WavFormatBytes);
    std::memcpy(p + 36, "data", 4);
    putLe32(p + 40, static_cast<uint32_t>(chunks.dataBytes));
    std::memcpy(p + HeaderBytes, bytes + chunks.dataAt, chunks.dataBytes);
    return out;
}

// `pcm.data` points into `image`, so the vector must outlive it unchanged.
bool readWavPcm(const std::vector<uint8_t>& image, WavPcm& pcm) {
    constexpr size_t HeaderBytes = 44;
    constexpr size_t FormatAt = 20, ChannelsAt = 22, RateAt = 24, BitsAt = 34;
    constexpr uint32_t PlainPcm = 1;
    if (image.size() <= HeaderBytes) return false;
    const uint8_t* p = image.data();
    auto u16 = [p](size_t at) { return static_cast<uint32_t>(p[at] | (p[at + 1] << 8)); };
    uint32_t rate = readLe32(p + RateAt);
    uint32_t channels = u16(ChannelsAt), bits = u16(BitsAt);
    if (u16(FormatAt) != PlainPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0)
        return false;
    size_t frame = channels * bits / 8;
    // Rounds down to whole frames: 16-bit stereo has 4-byte frames, so 10 data bytes count as 8.
    // Less than one frame gives 0 and a false return.
    pcm = WavPcm{static_cast<int>(channels), static_cast<int>(bits), rate, p + HeaderBytes,
                 (image.size() - HeaderBytes) / frame * frame};
    return pcm.bytes > 0;
}
