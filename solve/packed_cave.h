// SPDX-License-Identifier: GPL-3.0-or-later
// A cave kept by the search as its difference from the cave the search started from:
// most of a cave never changes along a route, so runs of equal words are skipped.
#pragma once
#include <algorithm>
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

namespace packed_detail {
constexpr int WordsPerChunk = 16;  // equal runs are skipped a chunk at a time

inline uint32_t wordAt(const unsigned char* bytes, int i) {
    uint32_t w;
    std::memcpy(&w, bytes + i * sizeof w, sizeof w);
    return w;
}
}  // namespace packed_detail

// Read in place, word by word: a cave is tens of kilobytes and most of it equals the root.
template <class T>
void packCave(const T& root, const T& cave, PackedCave& out) {
    using namespace packed_detail;
    constexpr int N = wordsIn<T>();
    const auto* r = reinterpret_cast<const unsigned char*>(&root);
    const auto* c = reinterpret_cast<const unsigned char*>(&cave);
    auto same = [&](int i) { return wordAt(r, i) == wordAt(c, i); };
    out.clear();
    int i = 0;
    while (i < N) {
        int start = i;
        while (i + WordsPerChunk <= N && std::memcmp(r + i * sizeof(uint32_t), c + i * sizeof(uint32_t), WordsPerChunk * sizeof(uint32_t)) == 0) i += WordsPerChunk;
        while (i < N && same(i)) ++i;
        int skipped = i - start;
        int literalStart = i;
        // A literal run ends at two equal words in a row, so single equal words stay inside it.
        while (i < N && (!same(i) || (i + 1 < N && !same(i + 1)))) ++i;
        int literals = i - literalStart;
        if (literals == 0 && i >= N) break;
        out.push_back(static_cast<uint32_t>(skipped) << 16 | static_cast<uint32_t>(literals));
        for (int k = literalStart; k < i; ++k) out.push_back(wordAt(c, k));
    }
}

template <class T>
void unpackCave(const T& root, const PackedCave& packed, T& out) {
    constexpr int N = wordsIn<T>();
    std::memcpy(static_cast<void*>(&out), &root, sizeof(T));
    auto* w = reinterpret_cast<unsigned char*>(&out);
    int at = 0;
    for (size_t p = 0; p < packed.size();) {
        uint32_t header = packed[p++];
        at += static_cast<int>(header >> 16);
        int literals = static_cast<int>(header & 0xffff);
        int n = std::min({literals, N - at, static_cast<int>(packed.size() - p)});
        if (n > 0) std::memcpy(w + at * sizeof(uint32_t), &packed[p], n * sizeof(uint32_t));
        at += n;
        p += n;
    }
}
