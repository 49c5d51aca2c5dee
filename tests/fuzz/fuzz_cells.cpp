// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the cell-table reader, then draws and steps every record:
// nothing may be read or written outside the records, the frame lists or the sheets.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gfx/animation.h"
#include "play/game_state.h"
#include "tests/support/dummy_screen.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    openDummyScreen();
    loadCellTableFromText(reinterpret_cast<const char*>(data), size);
    for (int n = 0; n < AnimationCount; ++n) {
        game.now += 37;
        advanceAnimation(n);
        drawAnimation(n, n % 800, n % 600, CurrentFrame);
        drawAnimation(n, -20, -20, n % (MaxFrames + 2) - 1);
        drawCell(n, 780, 580);
    }
    freeCellBitmaps();
    return 0;
}
