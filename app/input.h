// Keyboard and mouse, polled once per frame into the held-key table and the mouse fields.
#pragma once

union SDL_Event;

void pollInput();
// One event as pollInput handles it; separate so tests can feed events directly.
void handleInputEvent(const SDL_Event& event);
