// Video mode, pictures and blitting on SDL 1.2 surfaces.
#include "gfx/video.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/game_state.h"
#include "archive/file_functions.h"
#include "gfx/font.h"

namespace {
constexpr Uint32 InitFlags = SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE;
constexpr int KeysClearedAtStart = 256;

void installIcon() {
    // Read straight from the disk: the icon is never part of an archive.
    SDL_Surface* icon = SDL_LoadBMP(IconFile);
    if (!icon) return;
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

std::vector<unsigned char> readWholeFile(const char* path) {
    std::vector<unsigned char> bytes;
    PackFile f = packOpen(path, "rb");
    if (!f) return bytes;
    if (packSeek(f, 0, SEEK_END) == 0) {
        long size = packTell(f);
        if (size > 0 && packSeek(f, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<size_t>(size));
            bytes.resize(packRead(bytes.data(), 1, bytes.size(), f));
        }
    }
    packClose(f);
    return bytes;
}
}  // namespace

int initVideo() {
    if (SDL_Init(InitFlags) < 0) {
        std::printf("Could not initialize SDL: %s.\n", SDL_GetError());
        return -1;
    }
    std::printf("SDL initialized.\n");
    setVideoMode();
    SDL_ShowCursor(SDL_DISABLE);  // the menus draw their own pointer
    for (int i = 0; i < KeysClearedAtStart; ++i) game.keys[i] = 0;
    loadFonts();
    return 0;
}

int setVideoMode() {
    Uint32 flags = game.fullscreen ? SDL_FULLSCREEN : 0;
    game.screen = SDL_SetVideoMode(game.screenWidth, game.screenHeight, game.colorDepth, flags);
    if (!game.screen) {
        std::fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
        return -2;
    }
    std::printf("Set %dx%d at %d bits-per-pixel mode\n", game.screen->w, game.screen->h,
                game.screen->format->BitsPerPixel);
    SDL_WM_SetCaption(WindowCaption, nullptr);
    installIcon();
    char driver[80] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    std::printf("VIDEO_DRIVER: %s\n", driver);
    std::fflush(stdout);
    return 0;
}

SDL_Surface* loadBitmap(const char* path) {
    std::vector<unsigned char> bytes = readWholeFile(path);
    SDL_Surface* decoded = nullptr;
    if (!bytes.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        decoded = SDL_LoadBMP_RW(rw, 1);
    }
    if (!decoded) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path, bytes.empty() ? "no data" : SDL_GetError());
        return nullptr;
    }
    SDL_SetColorKey(decoded, SDL_SRCCOLORKEY, SDL_MapRGB(decoded->format, 255, 0, 255));
    SDL_Surface* converted = nullptr;
    if (game.screen) {
        converted = SDL_ConvertSurface(decoded, game.screen->format, SDL_HWSURFACE);
        if (!converted) converted = SDL_ConvertSurface(decoded, game.screen->format, SDL_SWSURFACE);
    }
    SDL_FreeSurface(decoded);
    return converted;
}

int blit(SDL_Surface* src, int sx, int sy, int w, int h, int dx, int dy, SDL_Surface* dst) {
    if (!src || !dst) return 0;
    SDL_Rect from{static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_Rect to{static_cast<Sint16>(dx), static_cast<Sint16>(dy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    return SDL_BlitSurface(src, &from, dst, &to);
}

// Plain stores, row by row: SDL's fill bypasses the caches, and every cell drawn next would
// then fetch its screen rows from memory again. Black is pixel value 0 in every format.
void clearScreen() {
    SDL_Surface* s = game.screen;
    if (!s) return;
    if (SDL_LockSurface(s) != 0) return;
    auto* row = static_cast<Uint8*>(s->pixels);
    const size_t bytes = size_t(s->w) * s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y, row += s->pitch) std::memset(row, 0, bytes);
    SDL_UnlockSurface(s);
}

void flipScreen() {
    if (game.screen) SDL_Flip(game.screen);
}

void shutDownVideo() { SDL_Quit(); }
