// SPDX-License-Identifier: GPL-3.0-or-later
// The cave's mechanisms a route can set off, as bits, so a search can be told to keep
// clear of one and a route can be asked which it needed.
#pragma once
#include <cstdint>

using MechanismSet = uint16_t;

namespace Mechanism {
constexpr MechanismSet None = 0;
constexpr MechanismSet Push = 1 << 0;      // the player pushes a boulder, a reactive object or a crate
constexpr MechanismSet Teleport = 1 << 1;  // a teleporter sends an object away
constexpr MechanismSet Lift = 1 << 2;      // a lift starts to rise
constexpr MechanismSet Bomb = 1 << 3;      // a bomb goes off
constexpr MechanismSet Egg = 1 << 4;       // a crystal egg cracks
constexpr MechanismSet Glass = 1 << 5;     // a fragile or brittle block breaks
constexpr MechanismSet Lever = 1 << 6;     // the gravity lever turns the cave over
constexpr MechanismSet Monster = 1 << 7;   // a monster is killed
constexpr MechanismSet Fall = 1 << 8;      // the player sets a boulder or crystal falling or rolling
constexpr int Count = 9;
}  // namespace Mechanism

// The name of the one mechanism `bit` (as --forbid takes it), or "?" for anything else.
const char* mechanismName(MechanismSet bit);
// The bit of a name; Mechanism::None when the name is unknown.
MechanismSet mechanismNamed(const char* name);
// The bit of the i-th mechanism, 0 <= i < Mechanism::Count, in the order above.
MechanismSet mechanismAt(int i);
// One line per mechanism: its name and what it stands for, for a usage text.
const char* mechanismHelp(int i);
