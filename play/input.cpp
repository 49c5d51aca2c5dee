// SPDX-License-Identifier: GPL-3.0-or-later
// Drains SDL's event queue into GameState.keys, the mouse position and the left button;
// bound keys and the pad press their actions' entries, and a key capture takes a press whole.
#include "play/input.h"

#include <SDL.h>

#include <array>

#include "gfx/present.h"
#include "play/config.h"
#include "play/game_state.h"
#include "play/gamepad.h"
#include "play/key_bindings.h"
#include "play/keys.h"
#include "play/quit_request.h"
#include "play/test_events.h"

namespace {
constexpr int LeftButton = 1;
constexpr int WheelUp = 4;  // SDL 1.2 reports the wheel as buttons 4 and 5
constexpr int WheelDown = 5;
int wheelSteps = 0;
bool focusLost = false;

// What holds each action, kept per source: letting go of one key must not release the
// action while its other key or the pad still holds it.
std::array<std::array<uint8_t, KeysPerAction>, Action::Count> keyHolds{};
std::array<uint8_t, Action::Count> padHolds{};
uint32_t keyPresses = 0;
// Presses per entry of the key table: two taps inside one poll leave an entry held across
// frames, and only this count tells a menu that the key went down again.
std::array<uint32_t, KeyTableSize> entryPresses{};

void countPress(int entry) {
    if (entry >= 0 && entry < KeyTableSize) ++entryPresses[entry];
}

struct KeyCapture {
    bool active = false;
    int action = 0;
    bool refused = false;  // the last key pressed cannot be bound
};
KeyCapture capture;

void setKey(int code, uint8_t held) {
    if (code < 0 || code >= KeyTableSize) return;
    if (held) countPress(code);
    game.keys[code] = held;
    // Either Control key reads as both, so a consumer may test whichever it likes.
    if (code == Key::LeftControl) game.keys[Key::RightControl] = held;
    if (code == Key::RightControl) game.keys[Key::LeftControl] = held;
}

void refreshAction(int action) {
    bool held = keyHolds[action][0] || keyHolds[action][1] || padHolds[action];
    game.keys[actionEntry(action)] = held ? 1 : 0;
}

void applyBindings(const SDL_keysym& key, uint8_t held) {
    bool control = game.keys[Key::LeftControl] != 0;
    for (int a = 0; a < Action::Count; ++a) {
        for (int s = 0; s < KeysPerAction; ++s) {
            int32_t code = keyBindings.keys[a][s];
            if (!pressMatches(code, key.sym, key.scancode)) continue;
            // Control with a letter is a hot key (Ctrl+S saves): it moves nobody.
            if (held && control && code >= PositionBase) continue;
            keyHolds[a][s] = held;
            if (held) countPress(actionEntry(a));
            refreshAction(a);
        }
    }
}

void handleKey(const SDL_keysym& key, uint8_t held) {
    if (held) ++keyPresses;
    applyBindings(key, held);
    // An action's entry is pressed only through its bindings, or a key moved to another
    // action would keep doing its old job as well.
    if (!isActionEntry(key.sym)) setKey(key.sym, held);
}

// The press a capture waits for: Escape gives up, a key that cannot be bound is passed
// over, any other key becomes the action's first key.
void captureKey(const SDL_keysym& key) {
    if (key.sym == Key::Escape) {
        capture.active = false;
        return;
    }
    int32_t code = bindingCodeFor(key.sym, key.scancode);
    capture.refused = code == NoKey;
    if (code == NoKey) return;
    keyBindings.rebind(capture.action, code);
    capture.active = false;
    releaseBoundInput();
    writeConfig();
}
}  // namespace

void handleInputEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        if (capture.active) captureKey(event.key.keysym);
        else handleKey(event.key.keysym, 1);
        testEvent("key %d down", event.key.keysym.sym);
        break;
    case SDL_KEYUP:
        handleKey(event.key.keysym, 0);
        testEvent("key %d up", event.key.keysym.sym);
        break;
    case SDL_MOUSEMOTION:
        game.mouseX = event.motion.x;
        game.mouseY = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == LeftButton) game.mouseLeftDown = 1;
        if (event.button.button == WheelUp) ++wheelSteps;
        if (event.button.button == WheelDown) --wheelSteps;
        testEvent("button %d down", event.button.button);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == LeftButton) game.mouseLeftDown = 0;
        testEvent("button %d up", event.button.button);
        break;
    case SDL_QUIT: requestQuit(); break;  // the window's close button
    case SDL_ACTIVEEVENT:
        // SDL drops a click read within 10 ms of the keyboard focus, as the one that
        // focused the window: a test's log shows when the focus came.
        if (event.active.state & SDL_APPINPUTFOCUS) testEvent("focus %d", event.active.gain);
        // Keys let go elsewhere send no release here: nothing stays held once the focus goes.
        if ((event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) && !event.active.gain) {
            focusLost = true;
            game.keys.fill(0);
            releaseBoundInput();
        }
        presentAgainNextFrame();
        break;
    case SDL_VIDEOEXPOSE:  // the window was uncovered or restored: its picture may be gone
    case SDL_VIDEORESIZE: presentAgainNextFrame(); break;
    default:
        handlePadEvent(event);
        break;
    }
}

namespace {
// A key or button pressed and released between two frames would leave no trace in the
// held-key table; such a release waits for the next poll, so the frame sees the press.
// A quick click is shorter than a frame at 60 frames a second. A Control or Alt let go
// after another key's press in the same poll waits too: Ctrl+N whose Control went down
// in the poll before must still read as Ctrl+N, not as N.
constexpr int DeferredCapacity = 16;
constexpr int MouseLeft = -1;  // the left button, among key codes

bool isModifier(int code) {
    return code == Key::LeftControl || code == Key::RightControl || code == Key::LeftAlt || code == Key::RightAlt;
}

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
        bool chordEnds = isModifier(code) && pressedCount > 0;
        if ((!pressedNow(code) && !chordEnds) || releaseCount == DeferredCapacity) return false;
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

void handleHeldBackInput() { quickPresses.startPoll(); }

void pollInput() {
    quickPresses.startPoll();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!quickPresses.holdBack(event)) handleInputEvent(event);
    }
}

bool takeFocusLoss() {
    bool lost = focusLost;
    focusLost = false;
    return lost;
}

int takeWheelSteps() {
    int steps = wheelSteps;
    wheelSteps = 0;
    return steps;
}

uint32_t keyPressCount() { return keyPresses; }

uint32_t pressesOf(int entry) { return entry >= 0 && entry < KeyTableSize ? entryPresses[entry] : 0; }

// A stick reports every small change of its angle: only the move from rest to held is a
// press, so a held stick repeats in a menu as a held key does.
void holdActionFromPad(int action, bool held) {
    if (action < 0 || action >= Action::Count) return;
    if (held && !padHolds[action]) countPress(actionEntry(action));
    padHolds[action] = held ? 1 : 0;
    refreshAction(action);
}

void holdKeyFromPad(int code, bool held) {
    if (held) ++keyPresses;
    setKey(code, held ? 1 : 0);
}

void releaseBoundInput() {
    for (auto& holds : keyHolds) holds.fill(0);
    padHolds.fill(0);
    for (int a = 0; a < Action::Count; ++a) refreshAction(a);
}

void startKeyCapture(int action) {
    if (action < 0 || action >= Action::Count) return;
    capture.active = true;
    capture.action = action;
    capture.refused = false;
}

bool keyCaptureActive() { return capture.active; }
bool keyCaptureRefused() { return capture.active && capture.refused; }
int keyCaptureAction() { return capture.action; }

void pollInputAnsweringTests(uint32_t frame) {
    // Taken before the poll: the answer proves the poll began after the request.
    bool asked = takeFrameRequest();
    pollInput();
    if (asked) answerFrameRequest(frame);
}
