// SPDX-License-Identifier: GPL-3.0-or-later
// Leaving out the flip of a picture that is the one on show, and handing over only what
// changed: the comparison must never take a changed picture for the old one, wherever the
// change lies, every changed pixel must lie in a changed area, and the copy must stay
// up to date after a partial change.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/present.h"

namespace {
constexpr int Width = 100, Rows = 40, PixelBytes = 2;  // three bands, the last a short one
constexpr size_t Pitch = Width * PixelBytes + 8;        // rows padded, as a surface may be

struct Picture {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(Pitch * Rows, 7);
    uint8_t& at(int row, size_t column) { return bytes[row * Pitch + column]; }
};

bool inArea(const PictureArea& a, int x, int y) { return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h; }

// The changed areas of `shown` hold the pixel at (x, y), and lie inside its band.
void expectTaken(const ShownPicture& shown, int x, int y) {
    bool found = false;
    for (int i = 0; i < shown.changedCount; ++i) {
        const PictureArea& a = shown.changed[i];
        EXPECT_LE(a.h, BandRows);
        EXPECT_LE(a.x + a.w, Width);
        found = found || inArea(a, x, y);
    }
    EXPECT_TRUE(found) << "pixel " << x << "," << y << " changed outside every changed area";
}

TEST(ShownPicture, TellsAChangeAnywhereAndKeepsItsCopyCurrent) {
    struct Case {
        int row;
        size_t column;  // in bytes
    };
    const Case cases[] = {{0, 0}, {0, Width * PixelBytes - 1}, {Rows - 1, Width * PixelBytes - 1},
                          {BandRows, SpanBytes}, {BandRows - 1, SpanBytes - 1}, {Rows - 1, 0}, {20, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " byte " << c.column);
        ShownPicture shown;
        Picture picture;
        EXPECT_TRUE(shown.takeIfChanged(picture.bytes.data(), Pitch, Width, Rows, PixelBytes)) << "nothing was on show yet";
        EXPECT_TRUE(shown.whole);
        EXPECT_FALSE(shown.takeIfChanged(picture.bytes.data(), Pitch, Width, Rows, PixelBytes));
        picture.at(c.row, c.column) ^= 1;
        EXPECT_TRUE(shown.takeIfChanged(picture.bytes.data(), Pitch, Width, Rows, PixelBytes));
        EXPECT_FALSE(shown.whole);
        ASSERT_EQ(shown.changedCount, 1);
        expectTaken(shown, static_cast<int>(c.column / PixelBytes), c.row);
        EXPECT_LT(shown.changedShare(Width, Rows), 0.2) << "one pixel took " << shown.changed[0].w << " columns";
        EXPECT_FALSE(shown.takeIfChanged(picture.bytes.data(), Pitch, Width, Rows, PixelBytes)) << "the copy missed the change";
        EXPECT_EQ(shown.pixels, picture.bytes);
    }
}

TEST(ShownPicture, ChangesInSeveralBandsAreAllTaken) {
    ShownPicture shown;
    Picture picture;
    shown.takeIfChanged(picture.bytes.data(), Pitch, Width, Rows, PixelBytes);
    picture.at(1, 3) = 0;
    picture.at(4, 190) = 0;
    picture.at(Rows - 2, 100) = 0;
    EXPECT_TRUE(shown.takeIfChanged(picture.bytes.data(), Pitch, Width, Rows, PixelBytes));
    EXPECT_EQ(shown.changedCount, 2);
    expectTaken(shown, 1, 1);
    expectTaken(shown, 95, 4);
    expectTaken(shown, 50, Rows - 2);
    EXPECT_EQ(shown.pixels, picture.bytes);
}

TEST(ShownPicture, ANewSizeOrAForgottenCopyCountsAsChangedWhole) {
    ShownPicture shown;
    Picture picture;
    shown.takeIfChanged(picture.bytes.data(), Pitch, Width, Rows, PixelBytes);
    EXPECT_TRUE(shown.takeIfChanged(picture.bytes.data(), Pitch, Width, Rows - 1, PixelBytes));
    EXPECT_TRUE(shown.whole);
    EXPECT_EQ(shown.changedShare(Width, Rows - 1), 1);
    shown.forget();
    EXPECT_TRUE(shown.takeIfChanged(picture.bytes.data(), Pitch, Width, Rows, PixelBytes));
    EXPECT_TRUE(shown.whole);
}

// The real screen on the dummy driver: unchanged frames are left out, a changed pixel, a
// request after an uncovered window, and a second without a flip each bring one back.
TEST(PresentScreen, FlipsOnlyWhatIsNewOrAskedFor) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Surface* screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
    ASSERT_NE(screen, nullptr);
    presentAgainNextFrame();
    auto* pixels = static_cast<uint16_t*>(screen->pixels);
    EXPECT_TRUE(presentScreen(screen));
    EXPECT_FALSE(presentScreen(screen));
    pixels[800 * 599 + 799] ^= 0x0821;  // the very last pixel
    EXPECT_TRUE(presentScreen(screen));
    EXPECT_FALSE(presentScreen(screen));
    presentAgainNextFrame();
    EXPECT_TRUE(presentScreen(screen));
    int quietFrames = 0;
    while (!presentScreen(screen) && quietFrames < 1000) ++quietFrames;
    EXPECT_EQ(quietFrames, 59) << "an unchanged picture is still flipped once in 60 frames";
    SDL_Quit();
}

// The pictures the dummy driver saved, one for each frame it showed, oldest first.
std::vector<std::string> savedFrames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".bmp") names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());  // "SDL_window<id>-<8-digit frame number>.bmp"
    return names;
}

// Both pictures in one 32-bit layout, compared pixel for pixel. A saved frame may carry an
// alpha channel that says nothing: copied, not blended.
SDL_Surface* as32Bits(SDL_Surface* picture) {
    SDL_SetAlpha(picture, 0, SDL_ALPHA_OPAQUE);
    SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_BlitSurface(picture, nullptr, out, nullptr);
    return out;
}

// The byte beyond red, green and blue is left out: conversions fill it differently.
bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    constexpr uint32_t Colour = 0xFFFFFF;
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y) {
        const auto* p = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(a->pixels) + y * a->pitch);
        const auto* q = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x)
            if ((p[x] & Colour) != (q[x] & Colour)) return false;
    }
    return true;
}

// What the player sees: with the dummy driver saving every frame it shows, each changed
// picture, whether it went over in parts (frames a frame period apart) or whole (frames
// faster than a display refreshes), is shown once, in order, exactly as drawn. The sleep
// between paced frames is the frame loop's own, in SDL_Delay.
TEST(PresentScreen, TheVideoLayerShowsEveryChangedPictureAsDrawn) {
    struct Case {
        const char* what;
        uint32_t framePeriodMs;
        bool inParts;
    };
    const Case cases[] = {{"paced frames", 17, true}, {"unpaced frames", 0, false}};
    constexpr int Frames = 6;
    const std::filesystem::path home = std::filesystem::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                             ("qz_shown_frames_" + std::to_string(getpid()) + "_" + std::to_string(c.framePeriodMs));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);  // where the driver saves its frames
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
        SDL_Surface* screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr);
        const size_t shownBefore = savedFrames(folder).size();  // setting the mode shows a black frame
        presentAgainNextFrame();
        const uint32_t partsBefore = framesInParts();
        std::vector<SDL_Surface*> drawn;
        for (int frame = 0; frame < Frames; ++frame) {
            SDL_Rect patch{static_cast<Sint16>(40 + 120 * frame), static_cast<Sint16>(30 + 90 * frame), 24, 20};
            SDL_FillRect(screen, &patch, SDL_MapRGB(screen->format, 50 * frame, 255 - 40 * frame, 90));
            EXPECT_TRUE(presentScreen(screen));
            drawn.push_back(as32Bits(screen));
            SDL_PumpEvents();  // the frame loop's input poll
            if (c.framePeriodMs) SDL_Delay(c.framePeriodMs);  // the pacer's sleep; unpaced frames have none
        }
        if (c.inParts) EXPECT_EQ(framesInParts() - partsBefore, uint32_t(Frames - 1)) << "all but the first in parts";
        std::vector<std::string> shown = savedFrames(folder);
        ASSERT_EQ(shown.size(), shownBefore + Frames);
        for (int frame = 0; frame < Frames; ++frame) {
            SDL_Surface* saved = SDL_LoadBMP(shown[shownBefore + frame].c_str());
            ASSERT_NE(saved, nullptr);
            SDL_Surface* seen = as32Bits(saved);
            EXPECT_TRUE(samePixels(seen, drawn[frame])) << "frame " << frame << " was not shown as drawn";
            SDL_FreeSurface(seen);
            SDL_FreeSurface(saved);
            SDL_FreeSurface(drawn[frame]);
        }
        SDL_Quit();
        unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
        std::filesystem::current_path(home);
        std::filesystem::remove_all(folder);
    }
}
}  // namespace
