// SPDX-License-Identifier: GPL-3.0-or-later
// Key bindings: the defaults, remapping with swaps, key names, and their game.cfg lines.
#include "play/key_bindings.h"

#include <cstring>

#include "play/game_state.h"
#include "play/keys.h"

// Turns key presses into binding codes, matches later presses against them, and converts the codes
// to screen names and game.cfg lines. A code below PositionBase is SDL's own key code; one above
// it carries a scancode. The shared table keyBindings is read for each key event in
// play/input.cpp, changed in place by rebind and replaced whole by useReadBindings. Lines from
// game.cfg go through readBindingLine into a table the caller passes, which takes effect only once
// useReadBindings has checked it.
KeyBindings keyBindings = defaultBindings();

namespace {
struct ActionInfo {
    const char* name;
    int entry;
};

// Indexed by the Action constants, so the rows must keep that order. The names also follow KEY_ in
// game.cfg, where readBindingLine accepts at most 15 characters from A to Z: a name with a digit
// or a space could not be read back.
constexpr std::array<ActionInfo, Action::Count> Actions{{
    {"UP", Key::Up},
    {"DOWN", Key::Down},
    {"LEFT", Key::Left},
    {"RIGHT", Key::Right},
    {"RESTART", Key::R},
    {"HELP", Key::F1},
}};

// Where the letters and digits sit, as scancodes of a Linux keyboard, with the US letter
// printed on each: the names of position bindings, and the fallback for presses that come
// without a scancode.
struct KeyPosition {
    int scancode;
    char letter;
};
// Being constexpr, the table is ready before keyBindings is initialised at start-up, although it
// stands below it. Example: 'w' sits at 25, so positionOf gives 1000 + 25 = 1025.
constexpr std::array<KeyPosition, 36> Positions{{
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'}, {18, '9'},
    {19, '0'}, {24, 'q'}, {25, 'w'}, {26, 'e'}, {27, 'r'}, {28, 't'}, {29, 'y'}, {30, 'u'}, {31, 'i'},
    {32, 'o'}, {33, 'p'}, {38, 'a'}, {39, 's'}, {40, 'd'}, {41, 'f'}, {42, 'g'}, {43, 'h'}, {44, 'j'},
    {45, 'k'}, {46, 'l'}, {52, 'z'}, {53, 'x'}, {54, 'c'}, {55, 'v'}, {56, 'b'}, {57, 'n'}, {58, 'm'},
}};

constexpr int32_t positionOf(char letter) {
    for (const KeyPosition& p : Positions)
        if (p.letter == letter) return PositionBase + p.scancode;
    return NoKey;
}

// A scancode outside the table, 0 included, gives '\0', which callers test as false.
char letterAt(int scancode) {
    for (const KeyPosition& p : Positions)
        if (p.scancode == scancode) return p.letter;
    return '\0';
}

struct NamedKey {
    int code;
    const char* name;
};
constexpr std::array<NamedKey, 18> NamedKeys{{
    {8, "BACKSPACE"}, {9, "TAB"},        {13, "RETURN"},    {32, "SPACE"},   {127, "DELETE"},
    {273, "UP"},      {274, "DOWN"},     {275, "RIGHT"},    {276, "LEFT"},   {277, "INSERT"},
    {278, "HOME"},    {279, "END"},      {280, "PAGE UP"},  {281, "PAGE DOWN"}, {271, "KEYPAD ENTER"},
    {303, "R-SHIFT"}, {304, "L-SHIFT"},  {301, "CAPS LOCK"},
}};

constexpr int FirstKeypadDigit = 256, LastKeypadDigit = 265;
constexpr int FirstFunctionKey = 282, LastFunctionKey = 296;
constexpr int FirstPrintable = 33, LastPrintable = 126;
// Control, Alt and the system keys make the game's own combinations: they are never bound.
constexpr int FirstUnbindable = 305, LastUnbindable = 323;

// Keys that keep a job of their own wherever they are pressed: confirm and back, quit,
// rewind, volume, pause, and the level selection's watch and best-times keys. Bound to a
// move they would do both jobs at once (Left on '-' walked and turned the volume down).
constexpr std::array<int, 13> FixedJobKeys = {
    Key::Return, Key::Escape, Key::F10, Key::Backspace, Key::Minus, Key::Plus, Key::Equals,
    Key::KeypadMinus, Key::KeypadPlus, Key::P, Key::Pause, Key::V, Key::T,
};

bool hasFixedJob(int sym) {
    for (int k : FixedJobKeys)
        if (k == sym) return true;
    return false;
}

// The codes the controls page can give, and NoKey: game.cfg may hold no other.
bool isValidCode(int32_t code) {
    // An empty second slot is valid; rebind and isSound refuse NoKey themselves where a key is
    // required.
    if (code == NoKey) return true;
    if (code >= FirstUnbindable && code <= LastUnbindable) return false;
    // A fixed-job letter is refused by position as well as by plain code: 1033 is position 33,
    // 'p', and Key::P is in FixedJobKeys.
    if (code > PositionBase && code <= PositionBase + MaxScancode && hasFixedJob(letterAt(code - PositionBase)))
        return false;
    if (hasFixedJob(code)) return false;
    if (code > 0 && code < KeyTableSize) return true;
    return code > PositionBase && code <= PositionBase + MaxScancode;
}

int actionNamed(const char* name) {
    for (int a = 0; a < Action::Count; ++a)
        if (std::strcmp(Actions[a].name, name) == 0) return a;
    return -1;
}

// The array comes by reference, so sizeof name is the full KeyNameSize and not the size of a
// pointer. Named keys are tried before the ranges; 256 becomes "KEYPAD 0", 282 "F1", and a code
// that fits nowhere "KEY" with its number.
void nameOfCode(int code, char (&name)[KeyNameSize]) {
    for (const NamedKey& k : NamedKeys) {
        if (k.code == code) {
            std::snprintf(name, sizeof name, "%s", k.name);
            return;
        }
    }
    if (code >= FirstKeypadDigit && code <= LastKeypadDigit)
        std::snprintf(name, sizeof name, "KEYPAD %d", code - FirstKeypadDigit);
    else if (code >= FirstFunctionKey && code <= LastFunctionKey)
        std::snprintf(name, sizeof name, "F%d", code - FirstFunctionKey + 1);
    else if (code >= FirstPrintable && code <= LastPrintable)
        std::snprintf(name, sizeof name, "%c", code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code);
    else
        std::snprintf(name, sizeof name, "KEY %d", code);
}
}  // namespace

KeyBindings defaultBindings() {
    KeyBindings b;
    b.keys[Action::Up] = {Key::Up, positionOf('w')};
    b.keys[Action::Down] = {Key::Down, positionOf('s')};
    b.keys[Action::Left] = {Key::Left, positionOf('a')};
    b.keys[Action::Right] = {Key::Right, positionOf('d')};
    b.keys[Action::Restart] = {positionOf('r'), NoKey};
    b.keys[Action::Help] = {Key::F1, NoKey};
    return b;
}

// Searches actions in order and the first slot before the second, which isSound relies on to
// detect duplicates. When nothing is found, action and slot keep the caller's values.
bool KeyBindings::find(int32_t code, int& action, int& slot) const {
    if (code == NoKey) return false;
    for (int a = 0; a < Action::Count; ++a) {
        for (int s = 0; s < KeysPerAction; ++s) {
            if (keys[a][s] != code) continue;
            action = a;
            slot = s;
            return true;
        }
    }
    return false;
}

void KeyBindings::rebind(int action, int32_t code) {
    if (action < 0 || action >= Action::Count || code == NoKey || !isValidCode(code)) return;
    ActionKeys& mine = keys[action];
    if (mine[0] == code) return;
    // The key is already this action's second one: exchanging the slots makes it first without
    // losing the other.
    if (mine[1] == code) {
        std::swap(mine[0], mine[1]);
        return;
    }
    int other = -1, slot = 0;
    // Must run before mine[0] is overwritten, as the other action receives the old value. With the
    // defaults, giving Up the code 274 finds Down's first slot: Down becomes {273, 1039} and Up
    // {274, 1025}.
    if (find(code, other, slot)) keys[other][slot] = mine[0];  // a swap: the other action takes our first key
    mine[0] = code;  // the second key stays: only the one the player replaced goes
}

bool KeyBindings::isSound() const {
    for (int a = 0; a < Action::Count; ++a) {
        if (keys[a][0] == NoKey) return false;
        for (int s = 0; s < KeysPerAction; ++s) {
            int32_t code = keys[a][s];
            if (!isValidCode(code)) return false;
            int owner = -1, slot = 0;
            // find returns the earliest holder, so a repeated code is caught at its later place:
            // with 273 on Up and again on Down, the check at Down gets Up as owner. NoKey is
            // exempt because several actions may have an empty second slot.
            if (code != NoKey && find(code, owner, slot) && (owner != a || slot != s)) return false;
        }
    }
    return true;
}

int actionEntry(int action) { return (action >= 0 && action < Action::Count) ? Actions[action].entry : 0; }

bool isActionEntry(int code) {
    for (const ActionInfo& a : Actions)
        if (a.entry == code) return true;
    return false;
}

const char* actionName(int action) { return (action >= 0 && action < Action::Count) ? Actions[action].name : ""; }

void keyName(int32_t code, char (&name)[KeyNameSize]) {
    name[0] = '\0';
    if (code == NoKey) return;
    if (code < PositionBase) {
        nameOfCode(code, name);
        return;
    }
    char letter = letterAt(code - PositionBase);
    if (letter) std::snprintf(name, sizeof name, "%c", letter >= 'a' ? letter - 'a' + 'A' : letter);
    else std::snprintf(name, sizeof name, "KEY #%d", code - PositionBase);
}

int32_t bindingCodeFor(int sym, int scancode) {
    if (sym <= 0 || sym >= KeyTableSize) return NoKey;
    if (sym >= FirstUnbindable && sym <= LastUnbindable) return NoKey;
    if (hasFixedJob(sym)) return NoKey;
    bool letterOrDigit = (sym >= 'a' && sym <= 'z') || (sym >= '0' && sym <= '9');
    // An AZERTY 'a' at scancode 24 becomes 1024, the place of the US 'q'. Without a scancode, or
    // at a place not in Positions, the plain SDL code is kept instead.
    if (letterOrDigit && letterAt(scancode)) return PositionBase + scancode;
    return sym;
}

bool pressMatches(int32_t code, int sym, int scancode) {
    if (code == NoKey) return false;
    if (code < PositionBase) return sym == code;
    int position = code - PositionBase;
    // When a scancode is present it alone decides, whatever letter the layout gives. 1025 matches
    // any press with scancode 25, but with scancode 0 only sym 'w'.
    if (scancode != 0) return scancode == position;
    char letter = letterAt(position);
    return letter && sym == letter;
}

void writeBindingLines(std::FILE* file) {
    for (int a = 0; a < Action::Count; ++a)
        std::fprintf(file, "KEY_%s %d %d\n", Actions[a].name, keyBindings.keys[a][0], keyBindings.keys[a][1]);
}

void readBindingLine(const char* line, KeyBindings& into) {
    char name[16] = {};
    int first = NoKey, second = NoKey;
    // The width 15 leaves room in name for the terminator. One number is enough: a missing second
    // key stays NoKey.
    if (std::sscanf(line, "KEY_%15[A-Z] %d %d", name, &first, &second) < 2) return;
    int action = actionNamed(name);
    // A bad line is dropped whole, so the action keeps what the table already held. A first key of
    // 0 passes here and is rejected later by isSound.
    if (action < 0 || !isValidCode(first) || !isValidCode(second)) return;
    into.keys[action] = {first, second};
}

void useReadBindings(const KeyBindings& read) {
    // All or nothing: a single conflict discards every binding read, since keeping some of them
    // could leave a key serving two actions.
    if (read.isSound()) {
        keyBindings = read;
        return;
    }
    std::printf("game.cfg binds a key twice or leaves an action without one: default keys used\n");
    keyBindings = defaultBindings();
}
