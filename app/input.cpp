// Drains SDL's event queue into GameState.keys, the mouse position and the left button.
#include "app/input.h"

#include <SDL.h>

#include <array>

#include "app/game_state.h"
#include "app/keys.h"
#include "app/quit_request.h"

namespace {
constexpr int LeftButton = 1;

void setKey(int code, uint8_t held) {
    if (code < 0 || code >= KeyTableSize) return;
    game.keys[code] = held;
    // Either Control key reads as both, so a consumer may test whichever it likes.
    if (code == Key::LeftControl) game.keys[Key::RightControl] = held;
    if (code == Key::RightControl) game.keys[Key::LeftControl] = held;
}
}  // namespace

void handleInputEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: setKey(event.key.keysym.sym, 1); break;
    case SDL_KEYUP: setKey(event.key.keysym.sym, 0); break;
    case SDL_MOUSEMOTION:
        game.mouseX = event.motion.x;
        game.mouseY = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == LeftButton) game.mouseLeftDown = 1;
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == LeftButton) game.mouseLeftDown = 0;
        break;
    case SDL_QUIT: requestQuit(); break;  // the window's close button
    default: break;
    }
}

namespace {
// A key or button pressed and released between two frames would leave no trace in the
// held-key table; such a release waits for the next poll, so the frame sees the press.
// A quick click is shorter than a frame at 60 frames a second.
constexpr int DeferredCapacity = 16;
constexpr int MouseLeft = -1;  // the left button, among key codes

struct QuickPresses {
    std::array<int, DeferredCapacity> pressed{};  // pressed during this poll
    int pressedCount = 0;
    std::array<SDL_Event, DeferredCapacity> releases{};  // held back for the next poll
    int releaseCount = 0;

    static int codeOf(const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) return e.key.keysym.sym;
        bool left = (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.button == LeftButton;
        return left ? MouseLeft : 0;
    }
    bool pressedNow(int code) const {
        for (int i = 0; i < pressedCount; ++i) {
            if (pressed[i] == code) return true;
        }
        return false;
    }
    void dropRelease(int code) {
        int kept = 0;
        for (int i = 0; i < releaseCount; ++i) {
            if (codeOf(releases[i]) != code) releases[kept++] = releases[i];
        }
        releaseCount = kept;
    }
    // True when the event was held back instead of handled.
    bool holdBack(const SDL_Event& e) {
        int code = codeOf(e);
        if (code == 0) return false;
        bool press = e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN;
        if (press) {
            dropRelease(code);  // pressed again: it is held after all
            if (pressedCount < DeferredCapacity) pressed[pressedCount++] = code;
            return false;
        }
        if (!pressedNow(code) || releaseCount == DeferredCapacity) return false;
        releases[releaseCount++] = e;
        return true;
    }
    void startPoll() {
        for (int i = 0; i < releaseCount; ++i) handleInputEvent(releases[i]);
        releaseCount = 0;
        pressedCount = 0;
    }
};
QuickPresses quickPresses;
}  // namespace

void pollInput() {
    quickPresses.startPoll();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!quickPresses.holdBack(event)) handleInputEvent(event);
    }
}
