// Window enlargement through sdl12-compat: it reads SDL12COMPAT_WINDOW_SCALING each time a
// mode is set and scales a windowed picture by it, mouse positions included (events still
// come in the picture's 800 by 600 coordinates); SDL12COMPAT_SCALE_METHOD, read as SDL
// starts, picks the filter, and full screen keeps the picture's shape with black borders.
#include "gfx/window_scale.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/game_state.h"

namespace {
constexpr const char* ScalingVariable = "SDL12COMPAT_WINDOW_SCALING";
constexpr const char* MethodVariable = "SDL12COMPAT_SCALE_METHOD";
constexpr int32_t UnknownSize = 0;

int32_t desktopWidth = UnknownSize;
int32_t desktopHeight = UnknownSize;
int32_t factorInUse = 1;
}  // namespace

int32_t validWindowScale(int32_t value) {
    return value >= FitTheDesktop && value <= MaxWindowScale ? value : FitTheDesktop;
}

int32_t windowScaleFactor(int32_t setting, int32_t desktopW, int32_t desktopH, int32_t width, int32_t height) {
    if (validWindowScale(setting) != FitTheDesktop) return setting;
    if (desktopW <= 0 || desktopH <= 0 || width <= 0 || height <= 0) return 1;
    int32_t across = desktopW / width;
    int32_t down = (desktopH - DesktopMarginY) / height;
    int32_t factor = across < down ? across : down;
    if (factor > MaxWindowScale) factor = MaxWindowScale;
    return factor < 1 ? 1 : factor;
}

void noteDesktopSize() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) return;
    desktopWidth = info->current_w;
    desktopHeight = info->current_h;
}

void requestWindowScale() {
    factorInUse = game.fullscreen ? 1
                                  : windowScaleFactor(game.scale, desktopWidth, desktopHeight, game.screenWidth,
                                                      game.screenHeight);
    char text[8];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(factorInUse));
    setenv(ScalingVariable, text, 1);
}

// sdl12-compat reads the method once, as SDL starts; a player who asks for smooth scaling gets it.
void askForSharpScaling() { setenv(MethodVariable, "nearest", 0); }

int32_t currentWindowFactor() { return factorInUse; }
