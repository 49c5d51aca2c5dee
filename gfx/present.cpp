// Flipping only a changed picture; see present.h for why.
#include "gfx/present.h"

#include <SDL.h>

#include <cstring>

namespace {
// Now and then a frame is flipped even when unchanged, so a picture lost by the desktop
// without an expose event comes back within a second at 60 frames a second.
constexpr uint32_t ShowAtLeastEveryFrames = 60;

ShownPicture shown;
uint32_t flips = 0, leftOut = 0;

bool sameRow(const uint8_t* a, const uint8_t* b, size_t pitch) { return std::memcmp(a, b, pitch) == 0; }
}  // namespace

// Compares from the top down to the first changed row and from the bottom up to the last,
// and copies only the rows between: the menu's animations change a few small patches.
bool ShownPicture::takeIfChanged(const uint8_t* rows, size_t pitch, int height) {
    const size_t bytes = pitch * static_cast<size_t>(height);
    if (pixels.size() != bytes) {
        pixels.assign(rows, rows + bytes);
        return true;
    }
    int first = 0;
    while (first < height && sameRow(rows + first * pitch, pixels.data() + first * pitch, pitch)) ++first;
    if (first == height) return false;
    int last = height - 1;
    while (last > first && sameRow(rows + last * pitch, pixels.data() + last * pitch, pitch)) --last;
    std::memcpy(pixels.data() + first * pitch, rows + first * pitch, (last - first + 1) * pitch);
    return true;
}

bool presentScreen(SDL_Surface* screen) {
    if (!screen) return false;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) return false;
    const bool changed = shown.takeIfChanged(static_cast<const uint8_t*>(screen->pixels), screen->pitch, screen->h);
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    if (!changed && ++shown.framesSinceShown < ShowAtLeastEveryFrames) {
        ++leftOut;
        return false;
    }
    shown.framesSinceShown = 0;
    SDL_Flip(screen);
    ++flips;
    return true;
}

void presentAgainNextFrame() { shown.forget(); }
uint32_t presentedFrames() { return flips; }
uint32_t skippedFrames() { return leftOut; }
