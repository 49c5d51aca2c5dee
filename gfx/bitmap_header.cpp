// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds a BMP header must keep before it reaches SDL's decoder.
#include "gfx/bitmap_header.h"

#include <array>

namespace {
constexpr size_t FileHeaderSize = 14;
constexpr size_t PixelOffsetAt = 10;
constexpr size_t InfoSizeAt = 14;
constexpr uint32_t CoreInfoSize = 12;  // the old header with 16-bit sides
constexpr uint32_t MinInfoSize = 40;
constexpr uint32_t CompressionPlain = 0;
constexpr uint32_t CompressionBitFields = 3;
constexpr std::array<int, 6> Depths = {1, 4, 8, 16, 24, 32};

uint32_t u16(const uint8_t* p) { return p[0] | (p[1] << 8); }
// The top byte is widened to unsigned first: shifted as an int, a value of 128 or more would run
// into the sign bit.
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// The sides are 64-bit so that negating a height of -2147483648 and multiplying the sides cannot
// overflow.
struct Header {
    int64_t width = 0, height = 0;
    int depth = 0;
    uint32_t compression = CompressionPlain;
};

// Fills `h` from either header layout, checking before each group of reads that the bytes are
// there: 26 for the old header, 54 for the newer ones.
bool readHeader(const uint8_t* bytes, size_t size, Header& h) {
    if (size < FileHeaderSize + CoreInfoSize || bytes[0] != 'B' || bytes[1] != 'M') return false;
    uint32_t infoSize = u32(bytes + InfoSizeAt);
    const uint8_t* info = bytes + InfoSizeAt;
    // The old header has unsigned 16-bit sides and no compression field, so `h` keeps its plain
    // default.
    if (infoSize == CoreInfoSize) {
        h.width = u16(info + 4);
        h.height = u16(info + 6);
        h.depth = static_cast<int>(u16(info + 10));
        return true;
    }
    if (infoSize < MinInfoSize || size < FileHeaderSize + MinInfoSize) return false;
    h.width = static_cast<int32_t>(u32(info + 4));
    h.height = static_cast<int32_t>(u32(info + 8));  // negative: rows stored top down
    h.depth = static_cast<int>(u16(info + 14));
    h.compression = u32(info + 16);
    return true;
}

bool knownDepth(int depth) {
    for (int d : Depths)
        if (d == depth) return true;
    return false;
}
}  // namespace

bool bitmapHeaderFits(const uint8_t* bytes, size_t size) {
    Header h;
    if (!bytes || !readHeader(bytes, size, h)) return false;
    int64_t rows = h.height < 0 ? -h.height : h.height;
    if (h.width <= 0 || rows == 0 || h.width > MaxBitmapSide || rows > MaxBitmapSide) return false;
    // Both sides are already bounded here; this limits their product, since two permitted sides
    // can still make too large a picture.
    if (h.width * rows > MaxBitmapPixels || !knownDepth(h.depth)) return false;
    if (h.compression != CompressionPlain && h.compression != CompressionBitFields) return true;  // run-length: bounded by the sides
    // Rows are padded to whole 4-byte units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes.
    int64_t stride = (h.width * h.depth + 31) / 32 * 4;
    int64_t pixelsAt = u32(bytes + PixelOffsetAt);
    // All rows must lie between the pixel offset and the end of the data. Two such rows of 12
    // bytes at offset 54 need at least 78 bytes.
    return pixelsAt <= static_cast<int64_t>(size) && stride * rows <= static_cast<int64_t>(size) - pixelsAt;
}
