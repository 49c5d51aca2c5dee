// SPDX-License-Identifier: GPL-3.0-or-later
// The status line's crystal, chosen when the level is read: apart from the drawing, since
// the level reader runs in the headless tools too.
#include <algorithm>
#include <array>

#include "level/cave_object.h"
#include "level/level.h"

int commonestCrystal(const Level& level) {
    std::array<int, CrystalKinds.size()> counts{};
    for (const Cell& cell : level.cells) {
        const CaveObject* o = level.objectIn(cell);
        for (size_t k = 0; k < CrystalKinds.size(); ++k) counts[k] += o && o->kind == CrystalKinds[k];
    }
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}
