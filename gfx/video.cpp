// SPDX-License-Identifier: GPL-3.0-or-later
// Video mode, pictures and blitting on SDL 1.2 surfaces.
#include "gfx/video.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/display.h"
#include "archive/file_functions.h"
#include "gfx/animation.h"
#include "gfx/bitmap_header.h"
#include "gfx/font.h"
#include "gfx/present.h"
#include "gfx/window_scale.h"

namespace {
constexpr Uint32 InitFlags = SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE;
constexpr long MaxPictureBytes = 64L * 1024 * 1024;  // far above any sheet, far below a runaway size
constexpr const char* VsyncVariable = "SDL12COMPAT_SYNC_TO_VBLANK";

// Set before SDL starts, so sdl12-compat sees it whenever it looks; where the player's
// environment says otherwise, that wins. Without vertical sync the frame loop's sleep paces it.
void askForVerticalSync() { setenv(VsyncVariable, "1", 0); }

constexpr int DesktopDepth = 0;

// SDL picks a driver that draws nowhere when no display can be reached; that is only
// wanted when asked for by name (the tests' dummy driver).
bool fellBackToNoWindow() {
    char driver[80] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && std::strcmp(asked, driver) == 0) return false;
    SDL_SetError("no display, only the %s video driver", driver);
    return true;
}

void installIcon() {
    // Read straight from the disk: the icon is never part of an archive.
    SDL_Surface* icon = SDL_LoadBMP(IconFile);
    if (!icon) return;
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

// Cells and glyphs are most of what a frame draws. For the usual case, a keyed 16-bit
// picture without surface alpha on a 16-bit screen of the same layout, a plain keyed copy
// is several times faster than the library's generic keyed blit and draws the same pixels.
bool sameLayout16(const SDL_Surface* src, const SDL_Surface* dst) {
    const SDL_PixelFormat* a = src->format;
    const SDL_PixelFormat* b = dst->format;
    return a->BytesPerPixel == 2 && b->BytesPerPixel == 2 && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask;
}

bool fastKeyedCopyFits(const SDL_Surface* src, const SDL_Surface* dst) {
    constexpr Uint32 Keyed = SDL_SRCCOLORKEY;
    return (src->flags & (Keyed | SDL_SRCALPHA)) == Keyed && src->pixels && !SDL_MUSTLOCK(src) &&
           sameLayout16(src, dst);
}

// Clips the span [start, start + length) to [low, high); returns the shift of its start.
// In 64 bits: a picture placed near either end of int must clip, not wrap past the screen.
int64_t clipSpan(int64_t& start, int64_t& length, int64_t low, int64_t high) {
    int64_t from = std::max(start, low);
    int64_t to = std::min(start + length, high);
    int64_t shift = from - start;
    start = from;
    length = to > from ? to - from : 0;
    return shift;
}

bool fitsSdlRect(int x, int y, int w, int h) {
    auto fits16 = [](int v) { return v >= INT16_MIN && v <= INT16_MAX; };
    return fits16(x) && fits16(y) && w >= 0 && w <= UINT16_MAX && h >= 0 && h <= UINT16_MAX;
}

// Eight pixels at a time: keep the screen's pixel where the sheet shows the key colour.
using Pixels8 = uint16_t __attribute__((vector_size(16)));

void copyKeyedRow(const uint16_t* from, uint16_t* to, int w, uint16_t key) {
    const Pixels8 keys = {key, key, key, key, key, key, key, key};
    int i = 0;
    for (; i + 8 <= w; i += 8) {
        Pixels8 sheet, screen;
        std::memcpy(&sheet, from + i, sizeof sheet);
        std::memcpy(&screen, to + i, sizeof screen);
        Pixels8 seeThrough = sheet == keys;
        Pixels8 mixed = (screen & seeThrough) | (sheet & ~seeThrough);
        std::memcpy(to + i, &mixed, sizeof mixed);
    }
    for (; i < w; ++i) to[i] = from[i] == key ? to[i] : from[i];
}

void copyKeyed16(SDL_Surface* src, int64_t sx, int64_t sy, int64_t w, int64_t h, int64_t dx, int64_t dy,
                 SDL_Surface* dst) {
    // Clip to the sheet first, then to the screen's clip rectangle, moving both corners together.
    dx += clipSpan(sx, w, 0, src->w);
    dy += clipSpan(sy, h, 0, src->h);
    const SDL_Rect& c = dst->clip_rect;
    sx += clipSpan(dx, w, c.x, c.x + c.w);
    sy += clipSpan(dy, h, c.y, c.y + c.h);
    if (w <= 0 || h <= 0) return;
    const auto key = static_cast<uint16_t>(src->format->colorkey);
    if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) < 0) return;
    for (int64_t row = 0; row < h; ++row) {
        const auto* from = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                             (sy + row) * src->pitch) + sx;
        auto* to = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(dst->pixels) + (dy + row) * dst->pitch) + dx;
        copyKeyedRow(from, to, static_cast<int>(w), key);
    }
    if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
}


int pictureWidth(const SDL_Surface* picture) { return picture->w; }
int pictureHeight(const SDL_Surface* picture) { return picture->h; }
void drawToScreen(SDL_Surface* picture, int sx, int sy, int w, int h, int dx, int dy) {
    blit(picture, sx, sy, w, h, dx, dy, display().screen);
}

// The cell table's sheets are pictures wherever this layer is part of the program.
const bool sheetPicturesInPlace = (setSheetPictures({loadBitmap, SDL_FreeSurface, pictureWidth, pictureHeight, drawToScreen}), true);
}  // namespace

namespace {
const char* windowCaption = "Quarzel";
std::array<char, 256> captionProblem{};  // empty: the plain caption
}  // namespace

void showProblemInCaption(const char* problem) {
    std::snprintf(captionProblem.data(), captionProblem.size(), "%s: %s", windowCaption, problem);
    if (SDL_GetVideoSurface()) SDL_WM_SetCaption(captionProblem.data(), nullptr);
}

int initVideo(const char* caption) {
    windowCaption = caption;
    askForVerticalSync();
    askForSharpScaling();
    if (SDL_Init(InitFlags) < 0) {
        std::printf("Could not initialize SDL: %s.\n", SDL_GetError());
        return -1;
    }
    std::printf("SDL initialized.\n");
    noteDesktopSize();
    // The filter is read as SDL starts, and only then is the desktop known: once more, smoothed.
    if (askForSmoothScalingIfFractional()) {
        SDL_Quit();
        if (SDL_Init(InitFlags) < 0) {
            std::printf("Could not initialize SDL: %s.\n", SDL_GetError());
            return -1;
        }
        noteDesktopSize();
    }
    // Without a window no key reaches the game, so it could never be quit: give up instead.
    if (fellBackToNoWindow() || setVideoMode() != 0) {
        std::printf("No window could be opened: %s\n", SDL_GetError());
        std::fflush(stdout);
        shutDownVideo();
        return -1;
    }
    SDL_ShowCursor(SDL_DISABLE);  // the menus draw their own pointer
    loadFonts();
    return 0;
}

int setVideoMode() {
    Uint32 flags = display().fullscreen ? SDL_FULLSCREEN : 0;
    requestWindowScale();
    display().screen = SDL_SetVideoMode(display().screenWidth, display().screenHeight, display().colorDepth, flags);
    if (!display().screen && display().colorDepth != DesktopDepth) {
        // A depth from a hand-edited game.cfg the display cannot give: the desktop's depth
        // instead, and written back at quit, so the next start does not fail the same way.
        std::fprintf(stderr, "Couldn't set video mode at %d bits: %s\n", display().colorDepth, SDL_GetError());
        display().colorDepth = DesktopDepth;
        display().screen = SDL_SetVideoMode(display().screenWidth, display().screenHeight, display().colorDepth, flags);
    }
    if (!display().screen) {
        std::fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
        return -2;
    }
    presentAgainNextFrame();  // a new surface: nothing of it is on show yet
    std::printf("Set %dx%d at %d bits-per-pixel mode\n", display().screen->w, display().screen->h,
                display().screen->format->BitsPerPixel);
    std::printf("WINDOW_SCALE: %g\n", currentWindowFactor());
    SDL_WM_SetCaption(captionProblem[0] ? captionProblem.data() : windowCaption, nullptr);
    installIcon();
    char driver[80] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    std::printf("VIDEO_DRIVER: %s\n", driver);
    std::fflush(stdout);
    return 0;
}

SDL_Surface* loadBitmap(const char* path) {
    std::vector<uint8_t> bytes = readWholeFile(path, MaxPictureBytes);
    SDL_Surface* decoded = nullptr;
    bool fits = bitmapHeaderFits(bytes.data(), bytes.size());
    if (fits) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        decoded = SDL_LoadBMP_RW(rw, 1);
    }
    if (!decoded) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path, bytes.empty() ? "no data" : !fits ? "not a picture of a size the game can use" : SDL_GetError());
        return nullptr;
    }
    SDL_SetColorKey(decoded, SDL_SRCCOLORKEY, SDL_MapRGB(decoded->format, 255, 0, 255));
    SDL_Surface* converted = nullptr;
    if (display().screen) {
        converted = SDL_ConvertSurface(decoded, display().screen->format, SDL_HWSURFACE);
        if (!converted) converted = SDL_ConvertSurface(decoded, display().screen->format, SDL_SWSURFACE);
    }
    SDL_FreeSurface(decoded);
    // Set the key again on the result: the conversion keeps the key colour but not always
    // the flag that says the surface has one, and the fast keyed copy looks at that flag.
    if (converted) SDL_SetColorKey(converted, SDL_SRCCOLORKEY, SDL_MapRGB(converted->format, 255, 0, 255));
    return converted;
}

int blit(SDL_Surface* src, int sx, int sy, int w, int h, int dx, int dy, SDL_Surface* dst) {
    if (!src || !dst) return 0;
    if (fastKeyedCopyFits(src, dst)) {
        copyKeyed16(src, sx, sy, w, h, dx, dy, dst);
        return 0;
    }
    // SDL's rectangles hold 16-bit positions; a picture that far off shows nothing anyway.
    if (!fitsSdlRect(sx, sy, w, h) || !fitsSdlRect(dx, dy, w, h)) return 0;
    SDL_Rect from{static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_Rect to{static_cast<Sint16>(dx), static_cast<Sint16>(dy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    return SDL_BlitSurface(src, &from, dst, &to);
}

// Plain stores, row by row: SDL's fill bypasses the caches, and every cell drawn next would
// then fetch its screen rows from memory again. Black is pixel value 0 in every format.
void fillScreenRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* s = display().screen;
    if (!s || w <= 0 || h <= 0) return;
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_FillRect(s, &rect, SDL_MapRGB(s->format, r, g, b));  // clipped to the screen by SDL
}

void clearScreen() {
    SDL_Surface* s = display().screen;
    if (!s) return;
    if (SDL_LockSurface(s) != 0) return;
    auto* row = static_cast<Uint8*>(s->pixels);
    const size_t bytes = size_t(s->w) * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y, row += s->pitch) std::memset(row, 0, bytes);
    SDL_UnlockSurface(s);
}

void flipScreen() { presentScreen(display().screen); }

void shutDownVideo() {
    SDL_Quit();
    display().screen = nullptr;  // freed by SDL_Quit
}
