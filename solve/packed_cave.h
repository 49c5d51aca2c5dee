// SPDX-License-Identifier: GPL-3.0-or-later
// A cave kept by the search as its difference from the cave the search started from:
// most of a cave never changes along a route, so runs of equal words are skipped.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// Packed words: a header (zero flag << 31 | skipped words << 16 | run length), then the
// run's words, unless the flag says they are all zero: an object the play has taken away
// leaves its slot zeroed, and a dug cave holds many such slots.
using PackedCave = std::vector<uint32_t>;

template <class T>
constexpr int wordsIn() {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint32_t) == 0);
    static_assert(sizeof(T) / sizeof(uint32_t) < 0x7fff, "skips are counted in 15 bits");
    return static_cast<int>(sizeof(T) / sizeof(uint32_t));
}

namespace packed_detail {
constexpr int WordsPerChunk = 16;  // equal runs are skipped a chunk at a time
constexpr uint32_t ZeroRun = 1u << 31;
constexpr int SkipShift = 16;
constexpr uint32_t LengthMask = 0xffff;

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
    // Two zero words in a row, the first of them changed, start a run of zeros.
    auto zerosStart = [&](int i) { return wordAt(c, i) == 0 && (i + 1 >= N || wordAt(c, i + 1) == 0); };
    out.clear();
    int i = 0;
    while (i < N) {
        int start = i;
        while (i + WordsPerChunk <= N &&
               std::memcmp(r + i * sizeof(uint32_t), c + i * sizeof(uint32_t), WordsPerChunk * sizeof(uint32_t)) == 0)
            i += WordsPerChunk;
        while (i < N && same(i)) ++i;
        if (i >= N) break;
        uint32_t skipped = static_cast<uint32_t>(i - start) << SkipShift;
        int runStart = i;
        if (zerosStart(i)) {
            while (i < N && wordAt(c, i) == 0) ++i;
            out.push_back(ZeroRun | skipped | static_cast<uint32_t>(i - runStart));
            continue;
        }
        // A literal run ends at two equal words in a row, so single equal words stay inside
        // it, or where zeros start.
        while (i < N && (!same(i) || (i + 1 < N && !same(i + 1))) && !(i > runStart && !same(i) && zerosStart(i))) ++i;
        out.push_back(skipped | static_cast<uint32_t>(i - runStart));
        for (int k = runStart; k < i; ++k) out.push_back(wordAt(c, k));
    }
}

template <class T>
void unpackCave(const T& root, const PackedCave& packed, T& out) {
    using namespace packed_detail;
    constexpr int N = wordsIn<T>();
    std::memcpy(static_cast<void*>(&out), &root, sizeof(T));
    auto* w = reinterpret_cast<unsigned char*>(&out);
    int at = 0;
    for (size_t p = 0; p < packed.size();) {
        uint32_t header = packed[p++];
        at += static_cast<int>((header & ~ZeroRun) >> SkipShift);
        int length = std::min(static_cast<int>(header & LengthMask), std::max(0, N - at));
        if (header & ZeroRun) {
            if (length > 0) std::memset(w + at * sizeof(uint32_t), 0, length * sizeof(uint32_t));
        } else {
            length = std::min(length, static_cast<int>(packed.size() - p));
            if (length > 0) std::memcpy(w + at * sizeof(uint32_t), &packed[p], length * sizeof(uint32_t));
            p += length;
        }
        at += length;
    }
}
