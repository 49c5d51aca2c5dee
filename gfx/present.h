// Handing the finished picture to the video layer only when it differs from the one on show.
// The compatibility layer converts and copies the whole 800x600 picture on every flip,
// however little changed, and that is most of an idle frame's cost; about one frame in
// four on the main menu is the same as the last, pixel for pixel.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;

// The copy of the picture last handed over, and when it must be handed over regardless.
struct ShownPicture {
    std::vector<uint8_t> pixels;  // empty: nothing known to be on show
    uint32_t framesSinceShown = 0;

    // True when `rows` rows of `pitch` bytes differ from the copy; brings the copy up to date.
    bool takeIfChanged(const uint8_t* rows, size_t pitch, int height);
    void forget() { pixels.clear(); }
};

// Flips the screen unless its picture is the one already on show; true when it flipped.
bool presentScreen(SDL_Surface* screen);
// The next frame is flipped whatever it shows: a new video mode, a window uncovered.
void presentAgainNextFrame();
// Frames flipped and frames left out since the start, for the measurements.
uint32_t presentedFrames();
uint32_t skippedFrames();
