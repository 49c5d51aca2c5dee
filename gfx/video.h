// SPDX-License-Identifier: GPL-3.0-or-later
// SDL start-up, the one video mode, window caption and icon, bitmap loading with
// magenta as the transparent colour, and the rectangle copy all drawing goes through.
#pragma once
#include <cstdint>

struct SDL_Surface;

constexpr const char* IconFile = "qz_icon.bmp";

// Starts SDL and opens the window with `caption` (a string that lives as long as the program).
int initVideo(const char* caption);
int setVideoMode();
// The window's caption says what went wrong, from now on: seen even when the pictures and
// fonts that would show it in the window could not be read.
void showProblemInCaption(const char* problem);
SDL_Surface* loadBitmap(const char* path);
int blit(SDL_Surface* src, int sx, int sy, int w, int h, int dx, int dy, SDL_Surface* dst);
void clearScreen();
// A solid rectangle on the screen, clipped to it.
void fillScreenRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b);
void flipScreen();
void shutDownVideo();
