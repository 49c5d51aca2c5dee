// SPDX-License-Identifier: GPL-3.0-or-later
// A cave kept by the search as its difference from the cave the search started from:
// most of a cave never changes along a route, so runs of equal words are skipped.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// Packed words: a header (skipped words << 16 | literal words), then the literals.
using PackedCave = std::vector<uint32_t>;

template <class T>
constexpr int wordsIn() {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint32_t) == 0);
    static_assert(sizeof(T) / sizeof(uint32_t) < 0xffff, "runs are counted in 16 bits");
    return static_cast<int>(sizeof(T) / sizeof(uint32_t));
}

template <class T>
void packCave(const T& root, const T& cave, PackedCave& out) {
    constexpr int N = wordsIn<T>();
    uint32_t r[N], c[N];
    std::memcpy(r, &root, sizeof r);
    std::memcpy(c, &cave, sizeof c);
    out.clear();
    int i = 0;
    while (i < N) {
        int start = i;
        while (i < N && r[i] == c[i]) ++i;
        int skipped = i - start;
        int literalStart = i;
        // A literal run ends at two equal words in a row, so single equal words stay inside it.
        while (i < N && (r[i] != c[i] || (i + 1 < N && r[i + 1] != c[i + 1]))) ++i;
        int literals = i - literalStart;
        if (literals == 0 && i >= N) break;
        out.push_back(static_cast<uint32_t>(skipped) << 16 | static_cast<uint32_t>(literals));
        out.insert(out.end(), c + literalStart, c + literalStart + literals);
    }
}

template <class T>
void unpackCave(const T& root, const PackedCave& packed, T& out) {
    constexpr int N = wordsIn<T>();
    uint32_t w[N];
    std::memcpy(w, &root, sizeof w);
    int at = 0;
    for (size_t p = 0; p < packed.size();) {
        uint32_t header = packed[p++];
        at += static_cast<int>(header >> 16);
        int literals = static_cast<int>(header & 0xffff);
        for (int k = 0; k < literals && at < N && p < packed.size(); ++k) w[at++] = packed[p++];
    }
    std::memcpy(&out, w, sizeof w);
}
