// SPDX-License-Identifier: GPL-3.0-or-later
// Window enlargement through sdl12-compat: it reads SDL12COMPAT_WINDOW_SCALING each time a
// mode is set and scales a windowed picture by it, mouse positions included (events still
// come in the picture's 800 by 600 coordinates); SDL12COMPAT_SCALE_METHOD, read as SDL
// starts, picks the filter, and full screen keeps the picture's shape with black borders.
#include "gfx/window_scale.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/display.h"

namespace {
constexpr const char* ScalingVariable = "SDL12COMPAT_WINDOW_SCALING";
constexpr const char* MethodVariable = "SDL12COMPAT_SCALE_METHOD";
constexpr int32_t UnknownSize = 0;

int32_t desktopWidth = UnknownSize;
int32_t desktopHeight = UnknownSize;
double factorInUse = 1;
bool methodChosenByPlayer = false;

// How many times the picture fits the usable area each way, the smaller of the two.
double roomFor(int32_t desktopW, int32_t desktopH, int32_t width, int32_t height) {
    double across = static_cast<double>(desktopW) / width;
    double down = static_cast<double>(desktopH - DesktopMarginY) / height;
    return across < down ? across : down;
}

bool sizesKnown(int32_t desktopW, int32_t desktopH, int32_t width, int32_t height) {
    return desktopW > 0 && desktopH > 0 && width > 0 && height > 0;
}
}  // namespace

int32_t validWindowScale(int32_t value) {
    return value >= FitTheDesktop && value <= MaxWindowScale ? value : FitTheDesktop;
}

int32_t largestFittingWholeFactor(int32_t desktopW, int32_t desktopH, int32_t width, int32_t height) {
    if (!sizesKnown(desktopW, desktopH, width, height)) return MaxWindowScale;
    auto factor = static_cast<int32_t>(roomFor(desktopW, desktopH, width, height));
    if (factor > MaxWindowScale) factor = MaxWindowScale;
    return factor < 1 ? 1 : factor;
}

double windowScaleFactor(int32_t setting, int32_t desktopW, int32_t desktopH, int32_t width, int32_t height) {
    int32_t whole = largestFittingWholeFactor(desktopW, desktopH, width, height);
    if (validWindowScale(setting) != FitTheDesktop) return setting < whole ? setting : whole;
    if (!sizesKnown(desktopW, desktopH, width, height)) return 1;
    if (whole > 1) return whole;
    double steps = static_cast<int>(roomFor(desktopW, desktopH, width, height) / FractionStep);
    double fraction = steps * FractionStep;
    return fraction > 1 ? fraction : 1;
}

int32_t nextWindowScale(int32_t setting, int32_t largest) {
    int32_t next = validWindowScale(setting) + 1;
    return next > largest ? FitTheDesktop : next;
}

int32_t fittingWholeFactorNow() {
    return largestFittingWholeFactor(desktopWidth, desktopHeight, display().screenWidth, display().screenHeight);
}

bool askForSmoothScalingIfFractional() {
    double autoFactor = windowScaleFactor(FitTheDesktop, desktopWidth, desktopHeight, display().screenWidth, display().screenHeight);
    bool fractional = autoFactor != static_cast<int32_t>(autoFactor);
    if (!fractional || methodChosenByPlayer) return false;
    const char* method = std::getenv(MethodVariable);
    if (method && std::strcmp(method, "linear") == 0) return false;
    setenv(MethodVariable, "linear", 1);
    return true;
}

void noteDesktopSize() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) return;
    desktopWidth = info->current_w;
    desktopHeight = info->current_h;
}

void requestWindowScale() {
    factorInUse = display().fullscreen ? 1
                                  : windowScaleFactor(display().scale, desktopWidth, desktopHeight, display().screenWidth,
                                                      display().screenHeight);
    char text[16];
    std::snprintf(text, sizeof text, "%g", factorInUse);
    setenv(ScalingVariable, text, 1);
}

// sdl12-compat reads the method once, as SDL starts; a player who asks for a method gets it.
// A window larger than half the desktop starts centred, so it never starts off-screen.
void askForSharpScaling() {
    methodChosenByPlayer = std::getenv(MethodVariable) != nullptr;
    setenv(MethodVariable, "nearest", 0);
    setenv("SDL_VIDEO_CENTERED", "1", 0);
}

double currentWindowFactor() { return factorInUse; }
