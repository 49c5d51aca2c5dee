// SPDX-License-Identifier: GPL-3.0-or-later
// How big the 800 by 600 picture is shown: a whole factor of 1 to 4 that fits the desktop's
// usable area, or (AUTO) the largest one that fits; where no whole factor above 1 fits, AUTO
// takes the largest quarter step that does (1.5 on a 1920 by 1080 desktop). The enlargement
// is left to the SDL layer: sharp (nearest-neighbour) pixels for whole factors, smoothed
// (bilinear) on a desktop where AUTO is fractional, so no pixel comes out wider than its
// neighbour.
#pragma once
#include <cstdint>

constexpr int32_t MaxWindowScale = 4;
// Room left for a title bar and a panel when the factor is chosen to fit the desktop.
constexpr int32_t DesktopMarginY = 64;

constexpr double FractionStep = 0.25;  // AUTO's fractional factors go in quarters

// A value read from game.cfg as the setting kept: 0 (fit the desktop) to 4.
int32_t validWindowScale(int32_t value);
// The largest whole factor that fits a desktop of that size (at least 1; the largest
// setting where the size is unknown).
int32_t largestFittingWholeFactor(int32_t desktopWidth, int32_t desktopHeight, int32_t width, int32_t height);
// The factor for a setting on a desktop of that size: a whole setting no larger than what
// fits, AUTO as above; at least 1 however small the desktop.
double windowScaleFactor(int32_t setting, int32_t desktopWidth, int32_t desktopHeight, int32_t width,
                         int32_t height);
// The setting OPTIONS offers after `setting`: AUTO, then the whole factors up to `largest`
// (those that fit), then AUTO again.
int32_t nextWindowScale(int32_t setting, int32_t largest);
// The largest whole factor that fits the desktop noted at start.
int32_t fittingWholeFactorNow();

// Asks for nearest-neighbour scaling and a centred window; before SDL starts.
void askForSharpScaling();
// Notes the desktop's size while no window is open (the size SDL then reports is the desktop's).
void noteDesktopSize();
// On a desktop where AUTO is fractional, asks for smoothed scaling instead (unless the
// player chose a method): true when it did, and SDL must start again to take it.
bool askForSmoothScalingIfFractional();
// Tells the SDL layer, before a mode is set, how to enlarge a window for the scale setting (display().scale).
void requestWindowScale();
// The factor in use for the window (1 in full screen, which fills the screen its own way).
double currentWindowFactor();
