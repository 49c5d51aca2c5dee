// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures and text on the dummy video driver: magenta transparency, glyph placement,
// the wave with no amplitude, and drawing with no font.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/video.h"
#include "play/game_state.h"
#include "tools/common/bmp_writer.h"

namespace {
// Draws text and pictures on an 800 by 600 screen and reads single pixels back. The test font
// gives each of its 256 cells a colour of its own, so one pixel tells which glyph was drawn and
// where. The screen is shared by the whole suite and blackened before each test, while the font is
// made and freed around each one.
constexpr int CellsPerRow = 16;

// The row offset is in bytes, as pitch is, and only then is the row read as pixels. Depths other
// than two or four bytes give 0, which looks like black.
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    Uint32 v = 0;
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    if (s->format->BytesPerPixel == 2) v = reinterpret_cast<Uint16*>(row)[x];
    else if (s->format->BytesPerPixel == 4) v = reinterpret_cast<Uint32*>(row)[x];
    SDL_UnlockSurface(s);
    return v;
}

// The cell number is spread over the channels: three bits to red, three to green, two to blue.
// Cell 45 gives red 160, green 160, blue 64. Blue starts at 64 so that even cell 0 differs from
// the black background, and steps of 32 survive a 16-bit screen.
Uint32 cellColour(int cell) {
    return SDL_MapRGB(game.screen->format, Uint8((cell & 7) << 5), Uint8(((cell >> 3) & 7) << 5),
                      Uint8(64 + ((cell >> 6) << 5)));
}

// Cells start at the space, so 'A' (65) is cell 33. The mask wraps codes below 32 to the end of
// the sheet: a line feed gives 10 - 32 = -22, cell 234.
Uint32 glyphColour(unsigned char c) { return cellColour((c - 32) & 0xFF); }

// A font whose every cell (all 256 of them) shows its left half in a colour of its own.
SDL_Surface* makeTestFont() {
    // The font takes the screen's channel masks, because cellColour maps its colours for the
    // screen's format.
    SDL_Surface* f = SDL_CreateRGBSurface(SDL_SWSURFACE, 512, 512, 16, game.screen->format->Rmask,
                                          game.screen->format->Gmask, game.screen->format->Bmask, 0);
    for (int cell = 0; cell < 256; ++cell) {
        // Cell 33 lies in column 1 of row 2, so its coloured half starts at 32, 64.
        SDL_Rect r{Sint16(32 * (cell % CellsPerRow)), Sint16(32 * (cell / CellsPerRow)), 16, 32};
        SDL_FillRect(f, &r, cellColour(cell));
    }
    return f;
}

struct VideoTest : ::testing::Test {
    SDL_Surface* font = nullptr;
    static void SetUpTestSuite() {
        SDL_Init(SDL_INIT_VIDEO);
        game.screen = SDL_SetVideoMode(800, 600, 16, 0);
    }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override {
        // A failed assertion here skips the test body but not TearDown, where SDL_FreeSurface
        // accepts the null font.
        ASSERT_NE(game.screen, nullptr);
        SDL_FillRect(game.screen, nullptr, 0);
        font = makeTestFont();
        game.fonts = {font, nullptr, nullptr};
        game.font = font;
        game.now = 0;
    }
    void TearDown() override {
        // The global pointers are cleared before the surface goes, so nothing can draw from a
        // freed font.
        game.fonts = {};
        game.font = nullptr;
        SDL_FreeSurface(font);
    }
    std::vector<Uint8> screenBytes() {
        auto* p = static_cast<Uint8*>(game.screen->pixels);
        return {p, p + game.screen->pitch * game.screen->h};
    }
};
}  // namespace

TEST_F(VideoTest, TextGlyphsArePlaced16PixelsApart) {
    drawText(5, 5, "FPS: %d", 60);
    const char* text = "FPS: 60";
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Samples one pixel inside each glyph: for i = 3 that is x = 54.
        EXPECT_EQ(pixelAt(game.screen, 5 + 16 * i + 1, 6), glyphColour(text[i]));
    }
    EXPECT_EQ(pixelAt(game.screen, 5 + 16 * 7 + 1, 6), 0u);  // nothing after the last glyph
}

TEST_F(VideoTest, LineFeedIsDrawnAsItsGlyphNotANewLine) {
    drawText(100, 100, "A\nB");
    EXPECT_EQ(pixelAt(game.screen, 117, 101), cellColour(234));
    EXPECT_EQ(pixelAt(game.screen, 133, 101), glyphColour('B'));
}

TEST_F(VideoTest, WaveWithoutAmplitudeDrawsExactlyTheStraightText) {
    // A time other than zero gives the wave a phase, which an amplitude of 0 must cancel
    // completely.
    game.now = 12345;
    drawText(40, 200, "QUARZEL %d", 18);
    std::vector<Uint8> straight = screenBytes();
    SDL_FillRect(game.screen, nullptr, 0);
    drawWaveText(40, 200, 0, "QUARZEL %d", 18);
    EXPECT_EQ(screenBytes(), straight);
}

TEST_F(VideoTest, WaveMovesCharactersVertically) {
    game.now = 0;
    drawWaveText(0, 300, 20, "MMMMMMMM");
    // The second character sits at sin(9.28/8) * 20 = 18 pixels below the line.
    EXPECT_EQ(pixelAt(game.screen, 17, 300 + 18), glyphColour('M'));
    // The row just above the glyph is still black, which pins the offset to exactly 18.
    EXPECT_EQ(pixelAt(game.screen, 17, 300 + 17), 0u);
}

TEST_F(VideoTest, NoFontDrawsNothing) {
    game.font = nullptr;
    drawText(5, 5, "FPS: %d", 60);
    drawWaveText(5, 5, 10, "X");
    EXPECT_EQ(pixelAt(game.screen, 6, 6), 0u);
}

TEST_F(VideoTest, SelectFontFallsBackToFontOne) {
    // Only the pointer matters here, so a tiny blank surface will do as a font.
    SDL_Surface* second = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 16, 0, 0, 0, 0);
    game.fonts = {font, second, nullptr};
    // Both 0 and 7 lie outside the fonts 1 to 3 and choose font 1, unlike a valid number whose
    // font is missing.
    for (int n : {0, 1, 7}) {
        selectFont(n);
        EXPECT_EQ(game.font, font) << n;
    }
    selectFont(2);
    EXPECT_EQ(game.font, second);
    selectFont(3);
    EXPECT_EQ(game.font, nullptr);  // font 3 missing: text draws nothing until another is chosen
    // The table drops the second font before it is freed.
    game.fonts = {font, nullptr, nullptr};
    SDL_FreeSurface(second);
}

TEST_F(VideoTest, MagentaPixelsOfALoadedPictureAreTransparent) {
    Picture p(4, 1);
    p.set(0, 0, {255, 0, 0});
    p.set(1, 0, Magenta);
    p.set(2, 0, {255, 0, 200});  // only magenta is transparent
    std::string path = (std::filesystem::temp_directory_path() / "qz_magenta.bmp").string();
    ASSERT_TRUE(writeBmp(path.c_str(), p));
    SDL_Surface* pic = loadBitmap(path.c_str());
    ASSERT_NE(pic, nullptr);
    Uint32 blue = SDL_MapRGB(game.screen->format, 0, 0, 255);
    // A blue ground shows that the magenta pixel was skipped; on black it could not be told from
    // one drawn as black.
    SDL_FillRect(game.screen, nullptr, blue);
    blit(pic, 0, 0, 4, 1, 10, 10, game.screen);
    EXPECT_EQ(pixelAt(game.screen, 10, 10), SDL_MapRGB(game.screen->format, 255, 0, 0));
    EXPECT_EQ(pixelAt(game.screen, 11, 10), blue);
    EXPECT_NE(pixelAt(game.screen, 12, 10), blue);
    SDL_FreeSurface(pic);
    std::filesystem::remove(path);
}

TEST_F(VideoTest, MissingPictureAndNullSourceDrawNothing) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadBitmap("no/such/picture.bmp"), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Couldn't load no/such/picture.bmp"), std::string::npos);
    EXPECT_EQ(blit(nullptr, 0, 0, 40, 40, 0, 0, game.screen), 0);
    EXPECT_EQ(pixelAt(game.screen, 0, 0), 0u);
}
