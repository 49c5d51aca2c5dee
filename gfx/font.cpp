// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts: glyph c is cell (c - 32) mod 256 of a 16-wide grid of 32 by 32 cells.
#include "gfx/font.h"

#include <SDL.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "gfx/display.h"
#include "gfx/video.h"

namespace {
constexpr const char* FontFiles[FontCount] = {"data/font/font.bmp", "data/font/font2.bmp", "data/font/font3.bmp"};
constexpr int GlyphsPerRow = 16;
constexpr float WavePhasePerChar = 9.28f;
constexpr float WavePhasePerMs = 0.00625f;

void drawGlyph(unsigned char c, int x, int y) {
    int g = (c - 32) & 0xFF;
    blit(display().font, GlyphCell * (g % GlyphsPerRow), GlyphCell * (g / GlyphsPerRow), GlyphCell, GlyphCell, x, y,
         display().screen);
}

// Both text operations: formats, then places glyph i at x + 16 i, lifted by the wave when
// there is an amplitude (with none, the straight line exactly).
void drawFormatted(int x, int y, int amplitude, const char* format, va_list args) {
    if (!display().font || !format) return;
    char text[TextBufferSize];
    int n = std::vsnprintf(text, sizeof text, format, args);
    if (n <= 0) return;
    if (n >= TextBufferSize) n = TextBufferSize - 1;
    for (int i = 0; i < n; ++i) {
        int dy = 0;
        if (amplitude != 0) {
            double phase = i * static_cast<double>(WavePhasePerChar) / n + display().now * static_cast<double>(WavePhasePerMs);
            dy = static_cast<int>(amplitude * std::sin(phase));
        }
        drawGlyph(static_cast<unsigned char>(text[i]), x + GlyphAdvance * i, y + dy);
    }
}
}  // namespace

void loadFonts() {
    for (int i = 0; i < FontCount; ++i) display().fonts[i] = loadBitmap(FontFiles[i]);
    display().font = display().fonts[0];
}

void freeFonts() {
    for (auto& f : display().fonts) {
        if (f) SDL_FreeSurface(f);
        f = nullptr;
    }
    display().font = nullptr;
}

void selectFont(int number) {
    int index = (number == 2 || number == 3) ? number - 1 : 0;
    display().font = display().fonts[index];
}

void drawText(int x, int y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    drawFormatted(x, y, 0, format, args);
    va_end(args);
}

void drawWaveText(int x, int y, int amplitude, const char* format, ...) {
    va_list args;
    va_start(args, format);
    drawFormatted(x, y, amplitude, format, args);
    va_end(args);
}
