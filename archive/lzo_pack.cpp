// SPDX-License-Identifier: GPL-3.0-or-later
// LZO1X compression for the archive packer: the slow, thorough compressor, since
// packing happens once at build time and every byte saved is read at every start.
#include "archive/lzo_pack.h"

#include <lzo/lzo1x.h>

#include <new>

bool LzoPacker::init() {
    if (lzo_init() != LZO_E_OK) return false;
    workMemory.reset(new (std::nothrow) uint8_t[LZO1X_999_MEM_COMPRESS]);
    return workMemory != nullptr;
}

size_t LzoPacker::pack(const uint8_t* in, size_t length, uint8_t* out) {
    lzo_uint outLength = packedCapacity(length);
    if (lzo1x_999_compress(in, length, out, &outLength, workMemory.get()) != LZO_E_OK) return 0;
    return outLength;
}
