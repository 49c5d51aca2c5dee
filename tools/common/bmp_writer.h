// SPDX-License-Identifier: GPL-3.0-or-later
// A 24-bit RGB picture and its BMP writer, shared by the picture generators.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb Magenta{255, 0, 255};  // the game's only transparent colour

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    Picture(int w, int h, Rgb fill = Magenta) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb get(int x, int y) const { return inside(x, y) ? pixels[size_t(y) * width + x] : Magenta; }
    void set(int x, int y, Rgb c) {
        if (inside(x, y)) pixels[size_t(y) * width + x] = c;
    }
};

// Uncompressed bottom-up 24-bit BMP, the layout SDL's reader takes.
inline bool writeBmp(const char* path, const Picture& p) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const uint32_t rowBytes = (uint32_t(p.width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowBytes * uint32_t(p.height);
    auto put16 = [f](uint16_t v) { std::fputc(v & 0xFF, f), std::fputc(v >> 8, f); };
    auto put32 = [f](uint32_t v) {
        for (int i = 0; i < 4; ++i) std::fputc((v >> (8 * i)) & 0xFF, f);
    };
    std::fputc('B', f), std::fputc('M', f);
    put32(54 + dataSize), put32(0), put32(54);
    put32(40), put32(uint32_t(p.width)), put32(uint32_t(p.height));
    put16(1), put16(24), put32(0), put32(dataSize), put32(2835), put32(2835), put32(0), put32(0);
    std::vector<uint8_t> row(rowBytes, 0);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            Rgb c = p.get(x, y);
            row[size_t(x) * 3] = c.b, row[size_t(x) * 3 + 1] = c.g, row[size_t(x) * 3 + 2] = c.r;
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

// Makes every folder on the way to path (the generators write into a fresh game folder).
inline void makeParentDirs(const char* path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
}
