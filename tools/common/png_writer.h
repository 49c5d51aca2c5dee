// SPDX-License-Identifier: GPL-3.0-or-later
// An RGBA PNG writer for the desktop icons: stored (uncompressed) deflate blocks, so it
// needs no compression library; the icons are small.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

// Turns a grid of RGBA pixels into a PNG file. writePng() flattens the picture into rows,
// storedZlib() wraps those bytes as a zlib stream, and chunk() frames each part with its length
// and checksum. The whole file is built in memory before the output is opened, so the pixel data
// is held several times over while writing.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    RgbaPicture(int w, int h) : width(w), height(h), pixels(size_t(w) * h) {}
    // The position indexes the vector directly, so x and y must already lie inside the picture.
    void set(int x, int y, Rgba c) { pixels[size_t(y) * width + x] = c; }
};

namespace png_detail {
// The inversions at both ends let an earlier result be passed as crc to continue a checksum over
// another buffer.
inline uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

inline void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks, each at most 65535 bytes.
inline std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
    constexpr size_t MaxBlock = 65535;
    std::vector<uint8_t> z{0x78, 0x01};
    size_t at = 0;
    // Tested at the end, so empty input still yields one final block. A 256 x 256 picture gives
    // 256 * 1025 = 262400 bytes: four full blocks and a last one of 260.
    do {
        size_t n = std::min(MaxBlock, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n)), z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n)), z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
    put32(z, (b << 16) | a);
    return z;
}
}  // namespace png_detail

inline bool writePng(const char* path, const RgbaPicture& p) {
    using namespace png_detail;
    std::vector<uint8_t> header;
    put32(header, uint32_t(p.width)), put32(header, uint32_t(p.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    std::vector<uint8_t> raw;
    for (int y = 0; y < p.height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < p.width; ++x) {
            const Rgba& c = p.pixels[size_t(y) * p.width + x];
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", storedZlib(raw));
    chunk(out, "IEND", {});
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first, so the file is closed even after a short write, and a failed flush
    // counts as failure too.
    return std::fclose(f) == 0 && ok;
}
