// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard, mouse and gamepad, polled once per frame into the held-key table and the mouse
// fields. Bound keys and the pad press the entries of their actions (key_bindings.h).
#pragma once
#include <cstdint>

union SDL_Event;

void pollInput();
// pollInput, and a test's pending frame request answered with `frame` once the poll is done.
void pollInputAnsweringTests(uint32_t frame);
// The quick releases pollInput holds back for its next poll, handled now: a loop that
// polls for itself (the editor's) takes them first, so no key stays held.
void handleHeldBackInput();
// One event as pollInput handles it; separate so tests can feed events directly.
void handleInputEvent(const SDL_Event& event);

// True once after the window lost the keyboard focus (or was minimised).
bool takeFocusLoss();
// Wheel notches turned since the last call: up counts +1, down -1.
int takeWheelSteps();
// Key presses (and pad buttons) seen so far: a screen that goes on at any key compares it.
uint32_t keyPressCount();
// Presses that reached one entry of the held-key table (an action's entry counts its keys and the pad).
uint32_t pressesOf(int entry);
// The pad holds or lets go of an action's entry, apart from the keys bound to it.
void holdActionFromPad(int action, bool held);
// A pad button standing for a key of the table (A for Return, B and Start for Escape).
void holdKeyFromPad(int code, bool held);
// Lets go of everything bound keys and the pad hold (bindings changed, pad gone).
void releaseBoundInput();

// The controls page waits for the key to give `action`: the next key press goes to it,
// Escape cancels. The new binding is written to game.cfg at once.
void startKeyCapture(int action);
bool keyCaptureActive();
// The capture's last key has a job of its own (or is Control, Alt ...) and was passed over.
bool keyCaptureRefused();
int keyCaptureAction();
