// SPDX-License-Identifier: GPL-3.0-or-later
// Showing only a changed picture, and handing over only its changed parts; see present.h.
#include "gfx/present.h"
#include "gfx/ticks.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>


namespace {
// Now and then a frame is shown even when unchanged, so a picture lost by the desktop
// without an expose event comes back within a second at 60 frames a second.
constexpr uint32_t ShowAtLeastEveryFrames = 60;
// Every so many shown frames the whole picture is handed over, whatever changed, so
// anything the video layer might have lost of the parts handed over before (a lost texture,
// a picture it held back) is made good within a second.
constexpr uint32_t ShowWholeEveryFrames = 60;
// Above this share of the screen, one conversion of the whole picture costs no more than
// converting its parts one by one.
constexpr double MostChangedShareInParts = 0.5;
// Parts go over only this many ms or more after the last picture went over. The layer
// holds back parts that come sooner than a display refresh (1000 / refresh rate in whole
// ms, this where it knows no rate) until its next event pump after that time or its next
// SDL_Delay: an unpaced loop, which never sleeps, hands over whole pictures instead.
constexpr uint32_t PartsNoSoonerThanMs = 15;

ShownPicture shown;
uint32_t flips = 0, inParts = 0, leftOut = 0;
bool partsMayWait = false;  // the last picture went over in parts, which the layer may hold back
uint32_t handedOverAt = 0;  // the game clock's ticks, the video layer's own in the game
uint32_t mayHaveShownAt = 0;  // the latest time the layer may have shown a picture

size_t spanCount(size_t rowBytes) { return (rowBytes + SpanBytes - 1) / SpanBytes; }

bool spanDiffers(const uint8_t* a, const uint8_t* b, size_t span, size_t rowBytes) {
    const size_t at = span * SpanBytes;
    return std::memcmp(a + at, b + at, std::min(SpanBytes, rowBytes - at)) != 0;
}

// Widens [first, last) to take in the bytes of one row that differ, in whole spans.
void widenToChangedSpans(const uint8_t* row, const uint8_t* copy, size_t rowBytes, size_t& first, size_t& last) {
    if (std::memcmp(row, copy, rowBytes) == 0) return;
    size_t left = 0;
    while (!spanDiffers(row, copy, left, rowBytes)) ++left;
    size_t right = spanCount(rowBytes) - 1;
    while (right > left && !spanDiffers(row, copy, right, rowBytes)) --right;
    first = std::min(first, left * SpanBytes);
    last = std::max(last, std::min(rowBytes, (right + 1) * SpanBytes));
}

// For a changed picture: in parts unless it changed as a whole or mostly, came too soon after
// the last one, or is the shown frame that goes over whole in any case.
bool goesOverInParts(uint32_t sinceLastMs, int width, int height) {
    return !shown.whole && flips % ShowWholeEveryFrames != 0 && sinceLastMs >= PartsNoSoonerThanMs &&
           shown.changedShare(width, height) <= MostChangedShareInParts;
}

void handOverParts(SDL_Surface* screen) {
    std::array<SDL_Rect, MaxChangedBands> rects{};
    for (int i = 0; i < shown.changedCount; ++i) {
        const PictureArea& a = shown.changed[i];
        rects[i] = {static_cast<Sint16>(a.x), static_cast<Sint16>(a.y), static_cast<Uint16>(a.w),
                    static_cast<Uint16>(a.h)};
    }
    SDL_UpdateRects(screen, shown.changedCount, rects.data());
}
}  // namespace

// Each band of rows is compared row by row; a band with a change hands over the columns
// between its first and last changed span, and only those are copied into the copy.
bool ShownPicture::takeIfChanged(const uint8_t* rows, size_t pitch, int width, int height, int bytesPerPixel) {
    const size_t bytes = pitch * static_cast<size_t>(height);
    changedCount = 0;
    whole = pixels.size() != bytes || height > BandRows * MaxChangedBands;
    if (whole) {
        pixels.assign(rows, rows + bytes);
        return true;
    }
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    for (int top = 0; top < height; top += BandRows) {
        const int bottom = std::min(top + BandRows, height);
        size_t first = rowBytes, last = 0;
        for (int y = top; y < bottom; ++y)
            widenToChangedSpans(rows + y * pitch, pixels.data() + y * pitch, rowBytes, first, last);
        if (first >= last) continue;
        for (int y = top; y < bottom; ++y) std::memcpy(pixels.data() + y * pitch + first, rows + y * pitch + first, last - first);
        const int left = static_cast<int>(first) / bytesPerPixel;
        const int right = std::min(width, static_cast<int>((last + bytesPerPixel - 1) / bytesPerPixel));
        changed[changedCount++] = {left, top, right - left, bottom - top};
    }
    return changedCount > 0;
}

double ShownPicture::changedShare(int width, int height) const {
    if (whole) return 1;
    double area = 0;
    for (int i = 0; i < changedCount; ++i) area += double(changed[i].w) * changed[i].h;
    return area / (double(width) * height);
}

// Parts handed over are shown by the video layer at most once a display refresh: parts
// that come sooner after the last showing wait for a later event pump or an SDL_Delay. The
// frame loop polls its input right after this and then sleeps in SDL_Delay, either of
// which shows them; the pump before the next parts go over catches those of a late frame,
// which has no sleep. Frames faster than a refresh go over whole, which is shown at once.
bool presentScreen(SDL_Surface* screen) {
    if (!screen) return false;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) return false;
    const bool changed = shown.takeIfChanged(static_cast<const uint8_t*>(screen->pixels), screen->pitch, screen->w,
                                             screen->h, screen->format->BytesPerPixel);
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    if (!changed && ++shown.framesSinceShown < ShowAtLeastEveryFrames) {
        ++leftOut;
        return false;
    }
    shown.framesSinceShown = 0;
    const bool pumped = partsMayWait;
    if (pumped) SDL_PumpEvents();
    ++flips;
    const uint32_t now = currentTicks();
    if (pumped) mayHaveShownAt = now;
    partsMayWait = changed && goesOverInParts(now - handedOverAt, screen->w, screen->h);
    handedOverAt = now;
    if (partsMayWait) {
        ++inParts;
        handOverParts(screen);
    } else {
        SDL_Flip(screen);
        mayHaveShownAt = now;
    }
    return true;
}

void showHeldBackParts(uint32_t notAfter) {
    if (!partsMayWait) return;
    const uint32_t showable = mayHaveShownAt + PartsNoSoonerThanMs;
    const uint32_t until = static_cast<int32_t>(notAfter - showable) < 0 ? notAfter : showable;
    const auto wait = static_cast<int32_t>(until - currentTicks());
    if (wait > 0) sleepMs(static_cast<uint32_t>(wait));
    SDL_PumpEvents();
    mayHaveShownAt = currentTicks();
    partsMayWait = false;
}

void presentAgainNextFrame() { shown.forget(); }
uint32_t presentedFrames() { return flips; }
uint32_t framesInParts() { return inParts; }
uint32_t skippedFrames() { return leftOut; }
