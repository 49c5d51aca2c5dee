// SPDX-License-Identifier: GPL-3.0-or-later
// An LZO1X decompressor of our own, for builds that have no LZO library (the browser's).
// It checks every read and write against its buffers, so a broken block fails cleanly.
#pragma once
#include <cstddef>
#include <cstdint>

enum class LzoUnpack { Done, InputOverrun, OutputOverrun, LookBehindOverrun, InputNotConsumed };

// Unpacks `in` into `out` (room for `*outLength` bytes); `*outLength` becomes the bytes written.
LzoUnpack unpackLzo1x(const uint8_t* in, size_t inLength, uint8_t* out, size_t* outLength);
