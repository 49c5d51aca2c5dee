// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the cell-table and drawing tests: the dummy 800x600x16 screen, sheets
// written as tiny BMPs into a scratch folder, a font whose glyphs are solid colours,
// and pixel reading.
#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/animation.h"
#include "gfx/font.h"
#include "play/game_state.h"
#include "tools/common/bmp_writer.h"

namespace cellfx {

constexpr int FontSheetSize = 512;  // 16 by 16 glyph cells of 32 pixels
constexpr Uint32 GlyphBase = 0x0800;  // raw 16-bit pixel of glyph 0; glyph g is GlyphBase + g

inline Uint32 pixelAt(int x, int y) {
    SDL_Surface* s = game.screen;
    SDL_LockSurface(s);
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    Uint32 v = reinterpret_cast<Uint16*>(row)[x];
    SDL_UnlockSurface(s);
    return v;
}

inline Uint32 mapped(Rgb c) { return SDL_MapRGB(game.screen->format, c.r, c.g, c.b); }

inline Uint32 glyphPixel(char c) { return GlyphBase + ((static_cast<unsigned char>(c) - 32) & 0xFF); }

// Every glyph cell filled with a raw pixel value of its own, so a pixel tells which
// character was drawn there.
inline SDL_Surface* makeColourFont() {
    const SDL_PixelFormat* f = game.screen->format;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, FontSheetSize, FontSheetSize, 16, f->Rmask, f->Gmask,
                                          f->Bmask, 0);
    for (int g = 0; g < 256; ++g) {
        SDL_Rect r{Sint16(GlyphCell * (g % 16)), Sint16(GlyphCell * (g / 16)), GlyphCell, GlyphCell};
        SDL_FillRect(s, &r, GlyphBase + g);
    }
    return s;
}

// The screen, a scratch folder for sheets and tables, and a clean cell table.
struct CellTest : ::testing::Test {
    std::filesystem::path dir;
    SDL_Surface* font = nullptr;

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        game.screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
    }
    static void TearDownTestSuite() {
        SDL_Quit();
        game.screen = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(game.screen, nullptr);
        SDL_FillRect(game.screen, nullptr, 0);
        char pattern[] = "/tmp/qzcells-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        freeCellBitmaps();
        loadCellTableFromText("", 0);
        game.now = 0;
    }
    void TearDown() override {
        freeCellBitmaps();
        useFont(nullptr);
        std::filesystem::remove_all(dir);
    }

    void useFont(SDL_Surface* f) {
        if (font) SDL_FreeSurface(font);
        font = f;
        game.fonts = {f, f, f};
        game.font = f;
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // A sheet of cols x rows cells of the given size, cell (c, r) in colourOf(c, r).
    template <typename ColourOf>
    std::string writeSheet(const std::string& name, int cols, int rows, int cellW, int cellH, ColourOf colourOf) {
        Picture p(cols * cellW, rows * cellH);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.set(x, y, colourOf(x / cellW, y / cellH));
        std::string full = path(name);
        EXPECT_TRUE(writeBmp(full.c_str(), p));
        return full;
    }
    std::string solidSheet(const std::string& name, Rgb colour, int w = 40, int h = 40) {
        return writeSheet(name, 1, 1, w, h, [colour](int, int) { return colour; });
    }

    int loadTable(const std::string& text) {
        std::string file = path("cells.txt");
        FILE* f = std::fopen(file.c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        return loadCellTable(file.c_str());
    }

    // First line of every fixture table: the first sheet takes index 0 and is never drawn.
    std::string blankFirstSheet() { return "0 " + solidSheet("blank.bmp", Rgb{8, 8, 8}) + " 0 0\n"; }
};

}  // namespace cellfx
