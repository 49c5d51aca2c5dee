// SPDX-License-Identifier: GPL-3.0-or-later
// BMP headers are checked against the file before the decoder allocates what they claim.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/bitmap_header.h"

namespace {
// Low byte first, as BMP fields are stored. Bits above the sixteenth are dropped, and `b` must
// already hold at + 2 bytes.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A BMP file with a 40-byte info header and `pixelBytes` bytes after it.
std::vector<uint8_t> bmp(int32_t width, int32_t height, int depth, size_t pixelBytes, uint32_t compression = 0) {
    // 54 is the 14-byte file header plus the 40-byte info header. The vector starts zeroed, so the
    // fields not set below read as 0.
    std::vector<uint8_t> b(54 + pixelBytes);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    // A negative side wraps to its two's complement bytes: -2 is stored as FE FF FF FF.
    put32(b, 18, uint32_t(width));
    put32(b, 22, uint32_t(height));
    put16(b, 26, 1);
    put16(b, 28, uint32_t(depth));
    put32(b, 30, compression);
    return b;
}
}  // namespace

TEST(BitmapHeader, SizeAndDepthMustFitTheFileAndASaneMaximum) {
    // Two 24-bit pixels take 6 bytes, padded to 8, so two rows need 16 and 8 bytes leave one row
    // short. The side-past-maximum case carries enough bytes for its single padded row, so missing
    // pixels are not what refuses it. Compression 1 is 8-bit run-length coding, where 10 bytes may
    // stand for 64 x 64 pixels.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool fits;
    } cases[] = {
        {"2x2 at 24 bits, rows padded to 8 bytes", bmp(2, 2, 24, 16), true},
        {"top-down rows", bmp(2, -2, 24, 16), true},
        {"one row short", bmp(2, 2, 24, 8), false},
        {"a 205-byte file claiming 100000 x 60000", bmp(100000, 60000, 32, 151), false},
        {"side past the maximum", bmp(MaxBitmapSide + 1, 1, 8, size_t(MaxBitmapSide + 1 + 3) / 4 * 4), false},
        {"zero width", bmp(0, 2, 24, 16), false},
        {"negative width", bmp(-2, 2, 24, 16), false},
        {"zero height", bmp(2, 0, 24, 16), false},
        {"depth 7", bmp(2, 2, 7, 16), false},
        {"run-length sides within the maximum", bmp(64, 64, 8, 10, 1), true},
        {"run-length sides past the maximum pixels", bmp(8192, 8192, 8, 10, 1), false},
        {"header cut short", [] { auto b = bmp(2, 2, 24, 16); b.resize(30); return b; }(), false},
        {"not BM", [] { auto b = bmp(2, 2, 24, 16); b[0] = 'X'; return b; }(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(bitmapHeaderFits(c.file.data(), c.file.size()), c.fits) << c.what;
}
