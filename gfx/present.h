// SPDX-License-Identifier: GPL-3.0-or-later
// Handing the finished picture to the video layer: only when it differs from the one on
// show, and then only the parts of it that changed. The compatibility layer converts the
// pixels it is handed from 16 to 32 bits before it shows the picture, and converting the
// whole 800x600 picture was most of an idle frame's cost; the main menu's animations change
// well under a tenth of the screen from one frame to the next.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;

// Rows are compared in bands of this many, and each band in spans of this many bytes.
constexpr int BandRows = 16;
constexpr size_t SpanBytes = 32;
constexpr int MaxChangedBands = 64;  // 1024 rows; a taller picture is handed over whole

// A changed part of the picture, in pixels.
struct PictureArea {
    int x = 0, y = 0, w = 0, h = 0;
};

// The copy of the picture last handed over, and what changed in the latest one.
struct ShownPicture {
    std::vector<uint8_t> pixels;  // empty: nothing known to be on show
    uint32_t framesSinceShown = 0;
    std::array<PictureArea, MaxChangedBands> changed{};
    int changedCount = 0;  // 0 with a changed picture: hand all of it over
    bool whole = false;    // the latest picture changed (or is to be handed over) as a whole

    // True when `height` rows of `pitch` bytes (`width` pixels of `bytesPerPixel`) differ
    // from the copy; notes the changed areas and brings the copy up to date.
    bool takeIfChanged(const uint8_t* rows, size_t pitch, int width, int height, int bytesPerPixel);
    void forget() { pixels.clear(); }
    // The changed areas' share of the picture, 0 to 1 (1 when it changed as a whole).
    double changedShare(int width, int height) const;
};

// Shows the screen unless its picture is the one already on show; true when it did.
bool presentScreen(SDL_Surface* screen);
// Parts handed over that the video layer still holds back are shown now: once a display
// refresh has passed since it could last have shown a picture (waiting for that, but never
// past `notAfter`), an event pump shows them. The frame pacer calls it before it measures
// its sleep, which the showing otherwise lengthened (at larger window scales, frames of 13
// and 20 ms by turns).
void showHeldBackParts(uint32_t notAfter);
// The next frame is shown whole whatever it shows: a new video mode, a window uncovered.
void presentAgainNextFrame();
// Frames shown, those of them handed over in parts, and frames left out since the start,
// for the measurements and the tests.
uint32_t presentedFrames();
uint32_t framesInParts();
uint32_t skippedFrames();
