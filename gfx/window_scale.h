// How big the 800 by 600 picture is shown: a whole factor of 1 to 4, or the largest one
// that fits the desktop. The enlargement is left to the SDL layer, asked for sharp
// (nearest-neighbour) pixels, so cells keep hard edges and the game draws as before.
#pragma once
#include <cstdint>

constexpr int32_t MaxWindowScale = 4;
// Room left for a title bar and a panel when the factor is chosen to fit the desktop.
constexpr int32_t DesktopMarginY = 64;

// A value read from game.cfg as the setting kept: 0 (fit the desktop) to 4.
int32_t validWindowScale(int32_t value);
// The factor for a setting on a desktop of that size; at least 1 however small the desktop.
int32_t windowScaleFactor(int32_t setting, int32_t desktopWidth, int32_t desktopHeight, int32_t width,
                          int32_t height);

// Asks for nearest-neighbour scaling; before SDL starts.
void askForSharpScaling();
// Notes the desktop's size while no window is open (the size SDL then reports is the desktop's).
void noteDesktopSize();
// Tells the SDL layer, before a mode is set, how to enlarge a window for game.scale.
void requestWindowScale();
// The factor in use for the window (1 in full screen, which fills the screen its own way).
int32_t currentWindowFactor();
