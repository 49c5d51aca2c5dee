// SPDX-License-Identifier: GPL-3.0-or-later
// The three bitmap fonts and text drawing, straight or on a travelling sine wave.
#pragma once

constexpr int GlyphCell = 32;     // glyph cells are 32 by 32 pixels, 16 to a row
constexpr int GlyphAdvance = 16;  // characters are placed 16 pixels apart
constexpr int TextBufferSize = 256;

void loadFonts();
void freeFonts();
void selectFont(int number);
void drawText(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void drawWaveText(int x, int y, int amplitude, const char* format, ...) __attribute__((format(printf, 4, 5)));
