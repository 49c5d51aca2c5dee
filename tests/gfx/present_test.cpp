// Leaving out the flip of a picture that is the one on show, and handing over only what
// changed: the comparison must never take a changed picture for the old one, wherever the
// change lies, every changed pixel must lie in a changed area, and the copy must stay
// up to date after a partial change.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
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
}  // namespace
