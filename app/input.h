// Keyboard and mouse, polled once per frame into the held-key table and the mouse fields.
#pragma once
#include <cstdint>

union SDL_Event;

void pollInput();
// pollInput, and a test's pending frame request answered with `frame` once the poll is done.
void pollInputAnsweringTests(uint32_t frame);
// One event as pollInput handles it; separate so tests can feed events directly.
void handleInputEvent(const SDL_Event& event);
