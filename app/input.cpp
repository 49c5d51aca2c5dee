// Drains SDL's event queue into GameState.keys, the mouse position and the left button.
#include "app/input.h"

#include <SDL.h>

#include "app/game_state.h"
#include "app/keys.h"
#include "app/test_events.h"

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
    case SDL_KEYDOWN:
        setKey(event.key.keysym.sym, 1);
        testEvent("key %d down", event.key.keysym.sym);
        break;
    case SDL_KEYUP:
        setKey(event.key.keysym.sym, 0);
        testEvent("key %d up", event.key.keysym.sym);
        break;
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
    default: break;  // the window system's close request included: only the game's own keys quit
    }
}

void pollInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleInputEvent(event);
}

void pollInputAnsweringTests(uint32_t frame) {
    // Taken before the poll: the answer proves the poll began after the request.
    bool asked = takeFrameRequest();
    pollInput();
    if (asked) answerFrameRequest(frame);
}
