// SPDX-License-Identifier: GPL-3.0-or-later
// The compressing side of LZO1X, used by the archive packer only; the game itself
// only ever unpacks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// Worst-case LZO1X output for `length` input bytes.
constexpr size_t packedCapacity(size_t length) { return length + length / 16 + 64 + 3; }

struct LzoPacker {
    std::unique_ptr<uint8_t[]> workMemory;

    bool init();  // false when the library or its work memory is not available
    // Compresses `length` bytes into `out` (packedCapacity(length) bytes); the packed
    // length, or 0 on failure.
    size_t pack(const uint8_t* in, size_t length, uint8_t* out);
};
