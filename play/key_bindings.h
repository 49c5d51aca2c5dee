// SPDX-License-Identifier: GPL-3.0-or-later
// Which keys do what: each action the player can remap holds up to two keys, named either
// by the code SDL gives the key (arrows, F keys) or by its position on the keyboard (letters,
// so W A S D sit under the same fingers on every layout). The input layer writes an action's
// held state into the key-table entry its consumers read, so the player, the menus and the
// hot keys need to know nothing of bindings.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>

namespace Action {
constexpr int Up = 0;
constexpr int Down = 1;
constexpr int Left = 2;
constexpr int Right = 3;
constexpr int Restart = 4;
constexpr int Help = 5;
constexpr int Count = 6;
}  // namespace Action

constexpr int KeysPerAction = 2;
constexpr int32_t NoKey = 0;
// Codes from here on name a key by position: PositionBase + the key's scancode.
constexpr int32_t PositionBase = 1000;
constexpr int MaxScancode = 255;
constexpr int KeyNameSize = 24;

using ActionKeys = std::array<int32_t, KeysPerAction>;

struct KeyBindings {
    std::array<ActionKeys, Action::Count> keys{};

    // The action and slot `code` is bound to; false when it is bound to none.
    bool find(int32_t code, int& action, int& slot) const;
    // Gives `action` the key `code` as its first key in place of the first key so far; the
    // second key stays. A key another action holds is swapped, that action taking our first
    // key in its place. No action is left without a key, no key serves two actions, a taken
    // key is never lost, and keys with a fixed job of their own are never bound.
    void rebind(int action, int32_t code);
    // Every action has a first key and no key serves two actions.
    bool isSound() const;
};

extern KeyBindings keyBindings;

// Arrows and W A S D, R to restart, F1 for help.
KeyBindings defaultBindings();

// The key-table entry each action drives (the arrow codes for the moves, R, F1).
int actionEntry(int action);
// True for a key-table entry that only bindings write: the raw key of that code must not
// press it too, or a key moved to another action would still do its old job.
bool isActionEntry(int code);
// "UP", "RESTART" ...: the action's name on the controls page and the help page.
const char* actionName(int action);
// The name of a bound key as the screens show it: "UP", "F1", "W", "KEYPAD 5" ...
void keyName(int32_t code, char (&name)[KeyNameSize]);
// The code a key press binds to: letters and digits by position when the press says where
// the key is, every other key by its SDL code. NoKey for a press that cannot be bound:
// Control, Alt and the system keys, and the keys with fixed jobs (Return, Escape, F10,
// Backspace, the volume keys, P and Pause, V and T).
int32_t bindingCodeFor(int sym, int scancode);
// True when the press is this bound code (a position binding also matches a press without
// a scancode whose SDL code is the letter at that position on a US keyboard).
bool pressMatches(int32_t code, int sym, int scancode);

// game.cfg lines after the seven settings: "KEY_UP 273 1025" (one line per action).
void writeBindingLines(std::FILE* file);
// Reads binding lines from a line of game.cfg; lines of other kinds are left alone.
void readBindingLine(const char* line, KeyBindings& into);
// A file's bindings are used only when they are sound; otherwise the defaults stay.
void useReadBindings(const KeyBindings& read);
