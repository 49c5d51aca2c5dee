// SPDX-License-Identifier: GPL-3.0-or-later
// Our LZO1X decompressor on any bytes: bounded, and alike with the library wherever the
// library accepts the input.
#include <lzo/lzo1x.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/lzo1x_unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t Block = 32768;
    static const bool ready = lzo_init() == LZO_E_OK;
    if (!ready) return 0;
    std::vector<uint8_t> theirs(Block), ours(Block);
    lzo_uint theirLength = Block;
    int their = lzo1x_decompress_safe(data, size, theirs.data(), &theirLength, nullptr);
    size_t ourLength = Block;
    LzoUnpack our = unpackLzo1x(data, size, ours.data(), &ourLength);
    if (our == LzoUnpack::Done && ourLength > Block) std::abort();
    if (their == LZO_E_OK && (our != LzoUnpack::Done || ourLength != theirLength ||
                              std::memcmp(ours.data(), theirs.data(), ourLength) != 0))
        std::abort();
    return 0;
}
