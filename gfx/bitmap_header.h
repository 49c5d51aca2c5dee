// SPDX-License-Identifier: GPL-3.0-or-later
// A BMP file's header checked against the file before any decoder sees it: the decoder
// allocates what the header claims, and a 205-byte file can claim gigabytes.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t MaxBitmapSide = 8192;
constexpr int64_t MaxBitmapPixels = 4096LL * 4096;  // far above any sheet of the game

// True when the header is whole, names a size and depth the game can use, and (for
// pictures stored plain) the file holds every row it claims.
bool bitmapHeaderFits(const uint8_t* bytes, size_t size);
