// SPDX-License-Identifier: GPL-3.0-or-later
#include "gfx/tile_variants.h"

#include <cstdint>

int tileLook(int col, int row) {
    // Mixed well enough that neighbours rarely repeat a look in a visible pattern.
    uint32_t h = static_cast<uint32_t>(col) * 73856093u ^ static_cast<uint32_t>(row) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % TileLooks);
}

int tileVariantRecord(int kind, int col, int row) {
    for (const TileVariants& v : TileVariantTable) {
        if (v.kind != kind) continue;
        int look = tileLook(col, row);
        return look == 0 ? kind : v.firstExtra + look - 1;
    }
    return kind;
}
