// SPDX-License-Identifier: GPL-3.0-or-later
// What drawing reads and sets of the running program: the screen surface and its mode,
// the fonts, the figure the player is drawn as, and the clock pictures move on. The app's
// record is one (GameState builds on it) and is put in force as the program starts.
#pragma once
#include <array>
#include <cstdint>

struct SDL_Surface;

constexpr int FontCount = 3;
constexpr int32_t FitTheDesktop = 0;  // the window scale that picks the largest whole factor

struct Display {
    int32_t screenWidth = 800;
    int32_t screenHeight = 600;
    int32_t colorDepth = 16;
    SDL_Surface* screen = nullptr;
    int32_t fullscreen = 0;
    int32_t scale = FitTheDesktop;  // the window's whole-number enlargement
    SDL_Surface* font = nullptr;
    std::array<SDL_Surface*, FontCount> fonts{};
    int32_t playerFigure = 0;
    uint32_t now = 0;  // the game clock (ms): animations, effects and waving text run on it
};

// The record drawing works with; a record of its own until the app puts one in force.
Display& display();
void useDisplay(Display& shown);
