// SPDX-License-Identifier: GPL-3.0-or-later
#include "solve/mechanism.h"

#include <array>
#include <cstring>

namespace {
struct MechanismEntry {
    MechanismSet bit;
    const char* name;
    const char* help;
};
// Rows must stay in the header's bit order, because mechanismAt and mechanismHelp index them. A
// row too many fails to compile, but one too few leaves a null name that mechanismNamed would hand
// to strcmp.
constexpr std::array<MechanismEntry, Mechanism::Count> Mechanisms{{
    {Mechanism::Push, "push", "pushing a boulder, a reactive object or a crate"},
    {Mechanism::Teleport, "teleport", "a teleporter sending an object away"},
    {Mechanism::Lift, "lift", "a lift rising"},
    {Mechanism::Bomb, "bomb", "a bomb going off"},
    {Mechanism::Egg, "egg", "a crystal egg cracking"},
    {Mechanism::Glass, "glass", "a fragile or brittle block broken"},
    {Mechanism::Lever, "lever", "the gravity lever turning the cave over"},
    {Mechanism::Monster, "monster", "a monster killed"},
    {Mechanism::Fall, "fall", "a boulder or crystal set falling or rolling by the player"},
}};
}  // namespace

// The whole value is compared, so None or a combined set such as Push with Lift (5) gives "?".
const char* mechanismName(MechanismSet bit) {
    for (const MechanismEntry& m : Mechanisms)
        if (m.bit == bit) return m.name;
    return "?";
}

// The match is exact, case included; a null name matches no row and gives None.
MechanismSet mechanismNamed(const char* name) {
    for (const MechanismEntry& m : Mechanisms)
        if (name && std::strcmp(m.name, name) == 0) return m.bit;
    return Mechanism::None;
}

MechanismSet mechanismAt(int i) { return i >= 0 && i < Mechanism::Count ? Mechanisms[i].bit : Mechanism::None; }

const char* mechanismHelp(int i) { return i >= 0 && i < Mechanism::Count ? Mechanisms[i].help : ""; }
