// Leaving out the flip of a picture that is the one on show: the comparison must never
// take a changed picture for the old one, wherever the change lies, and must keep its copy
// up to date after a partial change.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "gfx/present.h"

namespace {
constexpr size_t Pitch = 16;
constexpr int Rows = 6;

struct Picture {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(Pitch * Rows, 7);
    uint8_t& at(int row, size_t column) { return bytes[row * Pitch + column]; }
};

TEST(ShownPicture, TellsAChangeAnywhereAndKeepsItsCopyCurrent) {
    struct Case {
        int row;
        size_t column;
    };
    const Case cases[] = {{0, 0}, {0, Pitch - 1}, {Rows - 1, Pitch - 1}, {2, 5}, {Rows - 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        ShownPicture shown;
        Picture picture;
        EXPECT_TRUE(shown.takeIfChanged(picture.bytes.data(), Pitch, Rows)) << "nothing was on show yet";
        EXPECT_FALSE(shown.takeIfChanged(picture.bytes.data(), Pitch, Rows));
        picture.at(c.row, c.column) ^= 1;
        EXPECT_TRUE(shown.takeIfChanged(picture.bytes.data(), Pitch, Rows));
        EXPECT_FALSE(shown.takeIfChanged(picture.bytes.data(), Pitch, Rows)) << "the copy missed the change";
        EXPECT_EQ(shown.pixels, picture.bytes);
    }
}

TEST(ShownPicture, ChangesInTwoRowsFarApartAreBothTaken) {
    ShownPicture shown;
    Picture picture;
    shown.takeIfChanged(picture.bytes.data(), Pitch, Rows);
    picture.at(1, 3) = 0;
    picture.at(4, 9) = 0;
    EXPECT_TRUE(shown.takeIfChanged(picture.bytes.data(), Pitch, Rows));
    EXPECT_EQ(shown.pixels, picture.bytes);
}

TEST(ShownPicture, ANewSizeOrAForgottenCopyCountsAsChanged) {
    ShownPicture shown;
    Picture picture;
    shown.takeIfChanged(picture.bytes.data(), Pitch, Rows);
    EXPECT_TRUE(shown.takeIfChanged(picture.bytes.data(), Pitch, Rows - 1));
    shown.forget();
    EXPECT_TRUE(shown.takeIfChanged(picture.bytes.data(), Pitch, Rows));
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
