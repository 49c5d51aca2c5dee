// SPDX-License-Identifier: GPL-3.0-or-later
// Gamepads through SDL 1.2's joystick calls. sdl12-compat presents every pad SDL 2 knows
// as a game controller when asked before SDL starts, so the buttons have fixed numbers
// (A 0, B 1, Start 6, the d-pad 11 to 14) and the left stick is axes 0 and 1. The 1.2 calls
// enumerate pads only when the joystick part of SDL starts, so a pad plugged in later is
// found by starting that part again when the system's input devices change.
#pragma once
#include <cstdint>

union SDL_Event;

namespace PadButton {
constexpr int A = 0;
constexpr int B = 1;
constexpr int Start = 6;
constexpr int DpadUp = 11;
constexpr int DpadDown = 12;
constexpr int DpadLeft = 13;
constexpr int DpadRight = 14;
}  // namespace PadButton

constexpr int StickDeadZone = 16000;      // of 32767: a resting stick never moves the player
constexpr uint32_t PadWatchInterval = 1000;  // ms between two looks for new or lost pads
constexpr const char* InputDeviceFolder = "/dev/input";

// Before SDL starts: pads as game controllers, unless the player chose otherwise.
void prepareGamepads();
// After the video layer: starts SDL's joystick part and opens every pad.
void startGamepads();
// Once per frame: looks now and then whether pads came or went, and opens them afresh.
void watchGamepads();
void stopGamepads();
int gamepadCount();
// A joystick event as the pad's actions: false for events of other kinds.
bool handlePadEvent(const SDL_Event& event);
