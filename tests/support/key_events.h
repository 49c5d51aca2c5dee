// SPDX-License-Identifier: GPL-3.0-or-later
// A key tapped inside one poll, as the game's input sees it: down and up before any frame.
#pragma once
#include <SDL.h>

#include "play/input.h"

namespace qztest {
inline void tapKey(SDLKey sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    handleInputEvent(e);
    e.type = SDL_KEYUP;
    handleInputEvent(e);
}
}  // namespace qztest
