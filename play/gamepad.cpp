// SPDX-License-Identifier: GPL-3.0-or-later
// Pads: opening them, watching for hot-plugging, and their events as the game's actions.
#include "play/gamepad.h"

#include <SDL.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "play/game_state.h"
#include "play/input.h"
#include "play/key_bindings.h"
#include "play/keys.h"

namespace {
constexpr int MaxPads = 4;

// Directions as bits; each pad and each source of directions on it (stick, hat, d-pad
// buttons) keeps its own, so letting the stick go does not release a d-pad button still
// held, and a second pad at rest does not release the first pad's direction.
constexpr uint8_t DirUp = 1, DirDown = 2, DirLeft = 4, DirRight = 8;
enum Source { Stick, Hat, Dpad, SourceCount };

struct Pads {
    std::array<SDL_Joystick*, MaxPads> open{};
    int count = 0;
    bool started = false;
    struct Held {
        std::array<uint8_t, SourceCount> directions{};
        uint8_t stickX = 0, stickY = 0;  // the stick's bits per axis
    };
    std::array<Held, MaxPads> held{};
    uint32_t lastLook = 0;
    int64_t seenChange = -1;         // the device folder's change time at the last look
    bool lookAgain = false;          // a new device's node may be readable only a moment later
};

Pads pads;

void applyDirections() {
    uint8_t held = 0;
    for (const Pads::Held& pad : pads.held)
        for (uint8_t d : pad.directions) held |= d;
    holdActionFromPad(Action::Up, held & DirUp);
    holdActionFromPad(Action::Down, held & DirDown);
    holdActionFromPad(Action::Left, held & DirLeft);
    holdActionFromPad(Action::Right, held & DirRight);
}

// The state of the pad an event names; pads past the table are not read.
Pads::Held* padOf(int which) { return which >= 0 && which < MaxPads ? &pads.held[which] : nullptr; }

void setDirection(Pads::Held& pad, Source source, uint8_t bit, bool held) {
    if (held) pad.directions[source] |= bit;
    else pad.directions[source] &= static_cast<uint8_t>(~bit);
    applyDirections();
}

void axisMoved(Pads::Held& pad, int axis, int value) {
    uint8_t bits = 0;
    if (axis == 0) bits = value < -StickDeadZone ? DirLeft : value > StickDeadZone ? DirRight : 0;
    if (axis == 1) bits = value < -StickDeadZone ? DirUp : value > StickDeadZone ? DirDown : 0;
    if (axis == 0) pad.stickX = bits;
    else if (axis == 1) pad.stickY = bits;
    else return;
    pad.directions[Stick] = pad.stickX | pad.stickY;
    applyDirections();
}

void hatMoved(Pads::Held& pad, int value) {
    uint8_t bits = 0;
    if (value & SDL_HAT_UP) bits |= DirUp;
    if (value & SDL_HAT_DOWN) bits |= DirDown;
    if (value & SDL_HAT_LEFT) bits |= DirLeft;
    if (value & SDL_HAT_RIGHT) bits |= DirRight;
    pad.directions[Hat] = bits;
    applyDirections();
}

void buttonChanged(Pads::Held& pad, int button, bool held) {
    switch (button) {
    case PadButton::A: holdKeyFromPad(Key::Return, held); break;
    case PadButton::B:
    case PadButton::Start: holdKeyFromPad(Key::Escape, held); break;
    case PadButton::DpadUp: setDirection(pad, Dpad, DirUp, held); break;
    case PadButton::DpadDown: setDirection(pad, Dpad, DirDown, held); break;
    case PadButton::DpadLeft: setDirection(pad, Dpad, DirLeft, held); break;
    case PadButton::DpadRight: setDirection(pad, Dpad, DirRight, held); break;
    default: break;
    }
}

void releasePadInput() {
    pads.held = {};
    applyDirections();
}

void openAll() {
    pads.count = 0;
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n && pads.count < MaxPads; ++i) {
        SDL_Joystick* stick = SDL_JoystickOpen(i);
        if (!stick) continue;
        pads.open[pads.count++] = stick;
        std::printf("Gamepad %d: %s\n", i, SDL_JoystickName(i));
    }
    SDL_JoystickEventState(SDL_ENABLE);
}

void closeAll() {
    for (int i = 0; i < pads.count; ++i) SDL_JoystickClose(pads.open[i]);
    pads.open.fill(nullptr);
    pads.count = 0;
}

int64_t deviceFolderChange() {
    struct stat info {};
    if (stat(InputDeviceFolder, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// Starting the joystick part again is the one way the 1.2 calls learn of new pads.
void reopenPads() {
    closeAll();
    releasePadInput();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) openAll();
}
}  // namespace

void prepareGamepads() { setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 0); }

void startGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    pads.started = true;
    pads.seenChange = deviceFolderChange();
    pads.lastLook = currentTicks();
    openAll();
}

void watchGamepads() {
    if (!pads.started) return;
    uint32_t now = currentTicks();
    if (now - pads.lastLook < PadWatchInterval) return;
    pads.lastLook = now;
    int64_t change = deviceFolderChange();
    bool changed = change != pads.seenChange;
    if (!changed && !pads.lookAgain) return;
    pads.lookAgain = changed;
    pads.seenChange = change;
    reopenPads();
}

void stopGamepads() {
    if (!pads.started) return;
    closeAll();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    pads = Pads{};
}

int gamepadCount() { return pads.count; }

bool handlePadEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_JOYAXISMOTION:
        if (Pads::Held* pad = padOf(event.jaxis.which)) axisMoved(*pad, event.jaxis.axis, event.jaxis.value);
        return true;
    case SDL_JOYHATMOTION:
        if (Pads::Held* pad = padOf(event.jhat.which); pad && event.jhat.hat == 0) hatMoved(*pad, event.jhat.value);
        return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (Pads::Held* pad = padOf(event.jbutton.which))
            buttonChanged(*pad, event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        return true;
    default: return false;
    }
}
