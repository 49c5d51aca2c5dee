// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a picture file: loadBitmap either refuses it or gives a surface in the
// screen's format, and the keyed blit of any part of it, clipped at every edge of the
// screen, stays inside both surfaces. A header claiming more than the file holds is
// refused before the decoder allocates anything.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "gfx/video.h"
#include "play/game_state.h"
#include "tests/support/dummy_screen.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!openDummyScreen()) return 0;
    const char* path = writeScratchInput(data, size);
    if (!path) return 0;
    SDL_Surface* picture = loadBitmap(path);
    if (!picture) return 0;
    const int w = picture->w, h = picture->h;
    const int places[][2] = {{0, 0}, {-w / 2, -h / 2}, {800 - w / 2, 600 - h / 2}, {-w - 1, 0}, {799, 599}};
    for (const auto& at : places) {
        blit(picture, 0, 0, w, h, at[0], at[1], game.screen);
        blit(picture, w / 3, h / 3, w, h, at[0], at[1], game.screen);  // a part reaching past the picture
    }
    SDL_FreeSurface(picture);
    return 0;
}
