// SPDX-License-Identifier: GPL-3.0-or-later
// The part of SDL 1.2 the game uses, for the browser: surfaces are plain 32-bit memory
// the game's own code draws into, the screen is shown on the page's canvas, and input
// arrives as events the page hands over. The browser's SDL port keeps surfaces in canvases
// and ignores colour keys, so the game brings its own.
#include <SDL.h>
#include <emscripten.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
// From web/sdl_web.js.
void qz_web_set_canvas_size(int w, int h);
// The rows arrive packed, with no gap between them: each is w * 4 bytes long.
void qz_web_present(const void* pixels, int w, int h);
void qz_web_show_cursor(int shown);
void qz_web_full_screen(int on);
}

namespace {
// Memory order R, G, B, unused: the canvas's order, so showing a frame is a plain copy.
constexpr Uint32 RedMask = 0x000000FF, GreenMask = 0x0000FF00, BlueMask = 0x00FF0000;
// Masks away the unused top byte, so that a pixel and a colour key compare by colour alone.
constexpr Uint32 ColourBits = RedMask | GreenMask | BlueMask;
constexpr Uint32 Opaque = 0xFF000000;
constexpr int BytesPerPixel = 4;
constexpr Uint8 FullAlpha = 255;
constexpr int QueueSize = 256;

char lastError[256] = "";
SDL_Surface* screen = nullptr;
// Resized together with the screen: SDL_Flip copies as many pixels as this holds, so the two must
// agree.
std::vector<Uint32> shown;  // the screen with its alpha made opaque, as the canvas takes it
double startedAt = 0;
SDL_VideoInfo videoInfo{};
SDL_PixelFormat videoFormat{};

// A ring of events: head is the oldest, and count says how many follow from there. With head 250
// and count 10, the next push lands in slot 260 % 256 = 4.
struct EventQueue {
    SDL_Event events[QueueSize];
    int head = 0, count = 0;
    void push(const SDL_Event& e) {
        if (count == QueueSize) return;  // a game that stops reading loses the newest
        events[(head + count++) % QueueSize] = e;
    }
    bool pop(SDL_Event* e) {
        if (count == 0) return false;
        if (e) *e = events[head];
        head = (head + 1) % QueueSize;
        --count;
        return true;
    }
} queue;
// The SDL_BUTTON bits of the buttons now down, kept here because each motion event has to carry
// them.
Uint8 buttonsHeld = 0;
// The last place the page reported, from which the next motion's relative movement is taken.
Uint16 pointerX = 0, pointerY = 0;

// Every surface here has this one layout, so no call has to convert between formats. Aloss 8 says
// that a pixel holds no alpha bits, and alpha starts at full, which makes a blit a plain copy.
void setFormat(SDL_PixelFormat& f) {
    f = SDL_PixelFormat{};
    f.BitsPerPixel = 32;
    f.BytesPerPixel = BytesPerPixel;
    f.Rmask = RedMask;
    f.Gmask = GreenMask;
    f.Bmask = BlueMask;
    f.Rshift = 0;
    f.Gshift = 8;
    f.Bshift = 16;
    f.Aloss = 8;
    f.alpha = FullAlpha;
}

// The caller owns the result and gives it back to deleteSurface. The pixels start at zero (black),
// the clip rectangle covers the whole surface, and an empty size gives null.
SDL_Surface* newSurface(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    auto* s = new SDL_Surface{};
    s->format = new SDL_PixelFormat;
    setFormat(*s->format);
    s->w = w;
    s->h = h;
    // The pitch field has 16 bits, so it can hold widths up to 16383. The BMP reader's limit of
    // 8192 gives 32768, which fits.
    s->pitch = static_cast<Uint16>(w * BytesPerPixel);
    s->pixels = new Uint32[size_t(w) * h]();
    s->clip_rect = SDL_Rect{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)};
    s->refcount = 1;
    return s;
}

void deleteSurface(SDL_Surface* s) {
    if (!s) return;
    // The array was made as Uint32, and must be deleted as that type.
    delete[] static_cast<Uint32*>(s->pixels);
    delete s->format;
    delete s;
}

// The pitch counts bytes, so the step down to the row is made on a byte pointer before the cast
// back to pixels.
Uint32* row(SDL_Surface* s, int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

// Clips the span [start, start + length) to [low, high); returns the shift of its start.
int clip(int& start, int& length, int low, int high) {
    // Example: start -3, length 10, range [0, 8) gives shift 3, start 0, length 7. The caller
    // moves the other side of a copy by the shift.
    int shift = start < low ? low - start : 0;
    start += shift;
    length -= shift;
    // A span wholly outside ends with a length of zero or less: start 12, length 5, high 8 gives
    // -4. Callers must take that as empty.
    if (start + length > high) length = high - start;
    return shift;
}

// A weighted mean of each colour byte: 200 over 100 at alpha 128 gives (200 * 128 + 100 * 127) /
// 255 = 150. The top byte comes out as zero.
Uint32 blend(Uint32 over, Uint32 under, Uint32 alpha) {
    Uint32 out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        Uint32 a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
        out |= ((a * alpha + b * (FullAlpha - alpha)) / FullAlpha) << shift;
    }
    return out;
}

// --- BMP reading: the game's pictures are 24-bit; 8 and 32 bits are read as well.
struct Bytes {
    const Uint8* p;
    size_t n;
    // Little-endian, as BMP stores its numbers: bytes 0x36, 0x04 read as 0x0436. A field that runs
    // past the end reads as 0.
    Uint32 u16(size_t at) const { return at + 2 <= n ? p[at] | (p[at + 1] << 8) : 0; }
    Uint32 u32(size_t at) const { return at + 4 <= n ? u16(at) | (u16(at + 2) << 16) : 0; }
};

// Answers a new surface that the caller owns, or null for a header it does not take. The pixels
// are turned into the layout of setFormat while they are copied.
SDL_Surface* decodeBmp(const Bytes& b) {
    constexpr size_t InfoAt = 14;
    constexpr Uint32 MaxSide = 8192;
    // The 14-byte file header and the 40-byte info header must both be there before their fields
    // are read.
    if (b.n < InfoAt + 40 || b.p[0] != 'B' || b.p[1] != 'M') return nullptr;
    Uint32 pixelsAt = b.u32(10);
    Uint32 infoSize = b.u32(InfoAt);
    auto width = static_cast<int32_t>(b.u32(InfoAt + 4));
    auto height = static_cast<int32_t>(b.u32(InfoAt + 8));
    Uint32 depth = b.u16(InfoAt + 14);
    Uint32 compression = b.u32(InfoAt + 16);
    // A BMP normally stores its bottom row first; a negative height marks one stored from the top.
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || Uint32(width) > MaxSide || Uint32(height) > MaxSide) return nullptr;
    if (compression != 0 || (depth != 8 && depth != 24 && depth != 32)) return nullptr;
    // File rows are padded to whole 4-byte words: 5 pixels of 24 bits are 15 bytes, and (120 + 31)
    // / 32 * 4 gives 16.
    size_t stride = (size_t(width) * depth + 31) / 32 * 4;
    // The offset is checked first, since b.n - pixelsAt is unsigned and would wrap round if the
    // offset were the larger.
    if (pixelsAt > b.n || stride * height > b.n - pixelsAt) return nullptr;
    size_t paletteAt = InfoAt + infoSize;
    SDL_Surface* s = newSurface(width, height);
    for (int y = 0; y < height; ++y) {
        // With 10 rows stored bottom first, surface row 0 is read from file row 9.
        const Uint8* from = b.p + pixelsAt + stride * (topDown ? y : height - 1 - y);
        Uint32* to = row(s, y);
        for (int x = 0; x < width; ++x) {
            Uint32 blue, green, red;
            if (depth == 8) {
                // A palette entry takes four bytes: blue, green, red and one unused.
                size_t entry = paletteAt + size_t(from[x]) * 4;
                if (entry + 3 > b.n) entry = paletteAt;
                blue = entry + 3 <= b.n ? b.p[entry] : 0;
                green = entry + 3 <= b.n ? b.p[entry + 1] : 0;
                red = entry + 3 <= b.n ? b.p[entry + 2] : 0;
            } else {
                const Uint8* px = from + x * (depth / 8);
                blue = px[0];
                green = px[1];
                red = px[2];
            }
            // The file has blue first and the surface red lowest, so the bytes change places here.
            to[x] = red | (green << 8) | (blue << 16);
        }
    }
    return s;
}

// Answers the new offset from the start, or -1 with the position left as it was. The very end is a
// valid place to stand.
int memorySeek(SDL_RWops* rw, int offset, int whence) {
    Uint8* base = rw->hidden.mem.base;
    Uint8* to = whence == SEEK_SET ? base + offset : whence == SEEK_CUR ? rw->hidden.mem.here + offset
                                                                        : rw->hidden.mem.stop + offset;
    if (to < base || to > rw->hidden.mem.stop) return -1;
    rw->hidden.mem.here = to;
    return static_cast<int>(to - base);
}
int memoryRead(SDL_RWops* rw, void* ptr, int size, int count) {
    if (size <= 0 || count <= 0) return 0;
    // Only whole items are read: with 10 bytes left and a size of 4, two items are copied and 2
    // bytes stay unread.
    int whole = static_cast<int>((rw->hidden.mem.stop - rw->hidden.mem.here) / size);
    if (count > whole) count = whole;
    std::memcpy(ptr, rw->hidden.mem.here, size_t(count) * size);
    rw->hidden.mem.here += size_t(count) * size;
    return count;
}
int noWrite(SDL_RWops*, const void*, int, int) { return -1; }
// Frees the stream alone; the memory it read from still belongs to whoever supplied it.
int memoryClose(SDL_RWops* rw) {
    delete rw;
    return 0;
}
}  // namespace

extern "C" {

// --- called by the page
EMSCRIPTEN_KEEPALIVE void qz_web_key(int down, int sym, int mod, int unicode) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = static_cast<SDLKey>(sym);
    e.key.keysym.mod = static_cast<SDLMod>(mod);
    // SDL 1.2 gives the character with the press only, so a release carries 0.
    e.key.keysym.unicode = static_cast<Uint16>(down ? unicode : 0);
    queue.push(e);
}

EMSCRIPTEN_KEEPALIVE void qz_web_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = buttonsHeld;
    // The movement must be taken before the pointer is overwritten below: from 100 to 104 gives
    // xrel 4.
    e.motion.xrel = static_cast<Sint16>(x - pointerX);
    e.motion.yrel = static_cast<Sint16>(y - pointerY);
    pointerX = static_cast<Uint16>(x);
    pointerY = static_cast<Uint16>(y);
    e.motion.x = pointerX;
    e.motion.y = pointerY;
    queue.push(e);
}

EMSCRIPTEN_KEEPALIVE void qz_web_button(int down, int button, int x, int y) {
    // The motion is queued first, so the game sees the pointer arrive before the click, with the
    // buttons as they were until then. It also sets the pointer position used below.
    qz_web_motion(x, y);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = pointerX;
    e.button.y = pointerY;
    // SDL_BUTTON turns a number into its bit: button 1 is 1, button 3 is 4.
    if (down) buttonsHeld |= SDL_BUTTON(button);
    else buttonsHeld &= ~SDL_BUTTON(button);
    queue.push(e);
}

EMSCRIPTEN_KEEPALIVE void qz_web_focus(int gained) {
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = static_cast<Uint8>(gained);
    e.active.state = SDL_APPINPUTFOCUS;
    queue.push(e);
}

// --- the library's calls
int SDL_Init(Uint32) {
    startedAt = emscripten_get_now();
    return 0;
}
int SDL_InitSubSystem(Uint32) { return 0; }
void SDL_QuitSubSystem(Uint32) {}
void SDL_Quit() {
    deleteSurface(screen);
    // Cleared so that SDL_GetVideoInfo reports no size and the next SDL_SetVideoMode makes a new
    // screen.
    screen = nullptr;
}

void SDL_SetError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // A longer message is cut to 255 characters and its ending zero.
    std::vsnprintf(lastError, sizeof lastError, fmt, args);
    va_end(args);
}
char* SDL_GetError() { return lastError; }

Uint32 SDL_GetTicks() { return static_cast<Uint32>(emscripten_get_now() - startedAt); }
// The page never sleeps: the browser calls each frame, and a wait is a state of the frame.
void SDL_Delay(Uint32) {}

char* SDL_VideoDriverName(char* name, int size) {
    if (!name || size <= 0) return nullptr;
    std::snprintf(name, size_t(size), "%s", "browser");
    return name;
}

// Answers the same static record each time, filled anew; the size is 0 by 0 until there is a
// screen.
const SDL_VideoInfo* SDL_GetVideoInfo() {
    setFormat(videoFormat);
    videoInfo.vfmt = &videoFormat;
    videoInfo.current_w = screen ? screen->w : 0;
    videoInfo.current_h = screen ? screen->h : 0;
    return &videoInfo;
}

// Always 32 bits, whatever depth is asked: that is what a canvas holds.
SDL_Surface* SDL_SetVideoMode(int w, int h, int, Uint32 flags) {
    // The same size again keeps the surface and its picture. Another size deletes the old one, so
    // pointers to it or its pixels must be fetched again.
    if (!screen || screen->w != w || screen->h != h) {
        deleteSurface(screen);
        screen = newSurface(w, h);
        if (!screen) {
            SDL_SetError("no %dx%d screen", w, h);
            return nullptr;
        }
        shown.assign(size_t(w) * h, Opaque);
        qz_web_set_canvas_size(w, h);
    }
    // The other flags are dropped, so a newly set mode has neither colour key nor alpha.
    screen->flags = flags & SDL_FULLSCREEN;
    // Told on every call, because a switch between window and full screen may leave the size
    // unchanged.
    qz_web_full_screen((flags & SDL_FULLSCREEN) != 0);
    return screen;
}

int SDL_Flip(SDL_Surface* s) {
    if (!s || s != screen) return -1;
    const auto* from = static_cast<const Uint32*>(s->pixels);
    // Drawing leaves the fourth byte 0, which a canvas would show as transparent.
    for (size_t i = 0, n = shown.size(); i < n; ++i) shown[i] = from[i] | Opaque;
    qz_web_present(shown.data(), s->w, s->h);
    return 0;
}
// The rectangles are ignored: either update call shows the whole screen.
void SDL_UpdateRects(SDL_Surface* s, int, SDL_Rect*) { SDL_Flip(s); }
void SDL_UpdateRect(SDL_Surface* s, Sint32, Sint32, Uint32, Uint32) { SDL_Flip(s); }

void SDL_WM_SetCaption(const char*, const char*) {}
void SDL_WM_SetIcon(SDL_Surface*, Uint8*) {}
int SDL_ShowCursor(int toggle) {
    static int shownNow = SDL_ENABLE;
    if (toggle == SDL_QUERY) return shownNow;
    shownNow = toggle;
    qz_web_show_cursor(toggle == SDL_ENABLE);
    return shownNow;
}
// Answers the setting before the call, and a negative value only asks. The setting is merely
// remembered: qz_web_key fills in the character either way.
int SDL_EnableUNICODE(int enable) {
    static int now = 0;
    int before = now;
    if (enable >= 0) now = enable;
    return before;
}

// The format is not needed, since all surfaces share one layout: 255, 128, 0 gives 0x000080FF.
Uint32 SDL_MapRGB(const SDL_PixelFormat* const, const Uint8 r, const Uint8 g, const Uint8 b) {
    return Uint32(r) | (Uint32(g) << 8) | (Uint32(b) << 16);
}

// The depth and masks asked for are ignored; the surface has the common 32-bit layout.
SDL_Surface* SDL_CreateRGBSurface(Uint32, int w, int h, int, Uint32, Uint32, Uint32, Uint32) { return newSurface(w, h); }
void SDL_FreeSurface(SDL_Surface* s) {
    // The screen belongs to SDL_SetVideoMode and SDL_Quit, so a request to free it does nothing.
    if (s && s != screen) deleteSurface(s);
}
int SDL_LockSurface(SDL_Surface* s) { return s ? 0 : -1; }
void SDL_UnlockSurface(SDL_Surface*) {}

// With one layout for all, converting is copying: pixels, colour key, alpha and their two flags go
// over, while the clip rectangle starts anew as the whole surface. The caller owns the copy.
SDL_Surface* SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat*, Uint32) {
    if (!src) return nullptr;
    SDL_Surface* s = newSurface(src->w, src->h);
    for (int y = 0; y < src->h; ++y) std::memcpy(row(s, y), row(src, y), size_t(src->w) * BytesPerPixel);
    s->flags = src->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA);
    s->format->colorkey = src->format->colorkey;
    s->format->alpha = src->format->alpha;
    return s;
}

int SDL_SetColorKey(SDL_Surface* s, Uint32 flag, Uint32 key) {
    if (!s) return -1;
    // A flag without SDL_SRCCOLORKEY turns the key off.
    s->flags = (s->flags & ~SDL_SRCCOLORKEY) | (flag & SDL_SRCCOLORKEY);
    s->format->colorkey = key & ColourBits;
    return 0;
}

int SDL_SetAlpha(SDL_Surface* s, Uint32 flag, Uint8 alpha) {
    if (!s) return -1;
    s->flags = (s->flags & ~SDL_SRCALPHA) | (flag & SDL_SRCALPHA);
    s->format->alpha = alpha;
    return 0;
}

SDL_bool SDL_SetClipRect(SDL_Surface* s, const SDL_Rect* rect) {
    if (!s) return SDL_FALSE;
    if (!rect) {
        s->clip_rect = SDL_Rect{0, 0, static_cast<Uint16>(s->w), static_cast<Uint16>(s->h)};
        return SDL_TRUE;
    }
    int x = rect->x, y = rect->y, w = rect->w, h = rect->h;
    clip(x, w, 0, s->w);
    clip(y, h, 0, s->h);
    // A rectangle outside the surface leaves a negative size, which the 16-bit cast would make
    // huge: -4 would become 65532.
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    s->clip_rect = SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    return w > 0 && h > 0 ? SDL_TRUE : SDL_FALSE;
}

int SDL_FillRect(SDL_Surface* s, SDL_Rect* rect, Uint32 colour) {
    if (!s) return -1;
    int x = rect ? rect->x : 0, y = rect ? rect->y : 0, w = rect ? rect->w : s->w, h = rect ? rect->h : s->h;
    const SDL_Rect& c = s->clip_rect;
    // Kept inside the clip rectangle, which SDL_SetClipRect keeps inside the surface. The shift is
    // not needed, as a single colour has no source to move.
    clip(x, w, c.x, c.x + c.w);
    clip(y, h, c.y, c.y + c.h);
    for (int r = 0; r < h; ++r) {
        Uint32* to = row(s, y + r) + x;
        for (int i = 0; i < w; ++i) to[i] = colour;
    }
    return 0;
}

// SDL 1.2's blit: the source rectangle clipped to the source, the destination corner
// moved along, both clipped to the destination's clip rectangle; dstrect gets the result.
int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    if (!src || !dst) return -1;
    int sx = srcrect ? srcrect->x : 0, sy = srcrect ? srcrect->y : 0;
    int w = srcrect ? srcrect->w : src->w, h = srcrect ? srcrect->h : src->h;
    int dx = dstrect ? dstrect->x : 0, dy = dstrect ? dstrect->y : 0;
    // What is cut off the source's left or top moves the destination on: sx -4 with dx 10 becomes
    // sx 0 with dx 14.
    dx += clip(sx, w, 0, src->w);
    dy += clip(sy, h, 0, src->h);
    const SDL_Rect& c = dst->clip_rect;
    // The same the other way: a destination 6 pixels left of the clip rectangle skips the first 6
    // source pixels.
    sx += clip(dx, w, c.x, c.x + c.w);
    sy += clip(dy, h, c.y, c.y + c.h);
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    // Only the corner was read from dstrect, and it now holds the clipped result, so a caller that
    // reuses it must set the corner again.
    if (dstrect) *dstrect = SDL_Rect{static_cast<Sint16>(dx), static_cast<Sint16>(dy), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    const bool keyed = (src->flags & SDL_SRCCOLORKEY) != 0;
    const Uint32 key = src->format->colorkey;
    const Uint32 alpha = (src->flags & SDL_SRCALPHA) ? src->format->alpha : FullAlpha;
    for (int r = 0; r < h; ++r) {
        const Uint32* from = row(src, sy + r) + sx;
        Uint32* to = row(dst, dy + r) + dx;
        for (int i = 0; i < w; ++i) {
            // The key was stored without its top byte, so the pixel must lose its own before they
            // are compared.
            Uint32 px = from[i] & ColourBits;
            if (keyed && px == key) continue;
            to[i] = alpha == FullAlpha ? px : blend(px, to[i], alpha);
        }
    }
    return 0;
}

// The stream keeps pointers into the caller's memory, not a copy, so that memory must outlive it.
// Casting the const away is harmless here because the write call always refuses.
SDL_RWops* SDL_RWFromConstMem(const void* mem, int size) {
    if (!mem || size < 0) return nullptr;
    auto* rw = new SDL_RWops{};
    rw->seek = memorySeek;
    rw->read = memoryRead;
    rw->write = noWrite;
    rw->close = memoryClose;
    rw->hidden.mem.base = static_cast<Uint8*>(const_cast<void*>(mem));
    rw->hidden.mem.here = rw->hidden.mem.base;
    rw->hidden.mem.stop = rw->hidden.mem.base + size;
    return rw;
}
// Only the window icon is read this way, and a page has none.
SDL_RWops* SDL_RWFromFile(const char*, const char*) { return nullptr; }

SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* rw, int freeSource) {
    if (!rw) return nullptr;
    SDL_Surface* s = nullptr;
    // The read function tells a memory stream from others, whose hidden.mem would mean nothing.
    // The whole memory is decoded from its base, wherever the stream stands.
    if (rw->read == memoryRead) s = decodeBmp(Bytes{rw->hidden.mem.base, size_t(rw->hidden.mem.stop - rw->hidden.mem.base)});
    if (!s) SDL_SetError("not a picture the page can read");
    // Closed after a failed read too, so a caller that passes freeSource must not use the stream
    // again.
    if (freeSource) rw->close(rw);
    return s;
}

int SDL_PollEvent(SDL_Event* e) { return queue.pop(e) ? 1 : 0; }
// Nothing to gather: the page's calls put events straight into the queue.
void SDL_PumpEvents() {}

int SDL_NumJoysticks() { return 0; }
const char* SDL_JoystickName(int) { return nullptr; }
SDL_Joystick* SDL_JoystickOpen(int) { return nullptr; }
int SDL_JoystickEventState(int) { return 0; }
void SDL_JoystickClose(SDL_Joystick*) {}
}
