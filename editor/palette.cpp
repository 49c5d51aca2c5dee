// SPDX-License-Identifier: GPL-3.0-or-later
// The palette's table and layout. Every kind with a role has its own entry; the plain
// wall tiles are labelled with their characters, since their pictures say the rest.
#include "editor/palette.h"

#include <cstdlib>
#include <cstring>

#include "level/level_file.h"

namespace {
using G = PaletteGroup;
constexpr int LabelAdvance = 16;  // the fonts place characters 16 pixels apart
constexpr int LabelGap = 6;
constexpr int EntryGap = 12;
constexpr int ScreenRight = 800;
constexpr int ManStanding = 300;
constexpr int StandingFrame = 1;
// Indexed by the low two bits of a monster entry's value, so the order here must follow the
// monster types: value 1 gives picture 150.
constexpr std::array<int, 4> MonsterPictures{{168, 150, 156, 162}};  // types 0..3: 'm'..'p'
constexpr int NoPicture = -1;
}  // namespace

const std::array<const char*, PaletteGroupCount> PaletteGroupNames{{"FIGURES", "EARTH", "LOOSE", "DEVICES", "WALLS"}};

// An entry's index is its identity: layout slots, hit tests and cursor moves all use it. Entries
// of one group appear on screen in table order even when they stand apart here, so '@' at the end
// is drawn after GLASS. Exactly PaletteSize entries are needed: a shorter list would still
// compile, but leave null labels that layOutPalette passes to strlen.
const std::array<PaletteEntry, PaletteSize> Palette{{
    {' ', G::Figures, "EMPTY"},   {'S', G::Figures, "START"},   {'m', G::Figures, "BAT"},
    {'n', G::Figures, "BEETLE"},  {'o', G::Figures, "JELLY"}, {'p', G::Figures, "SPIKER"},
    {'-', G::Earth, "EARTH"},     {'V', G::Earth, "V"},         {'W', G::Earth, "W"},
    {'a', G::Earth, "a"},         {'b', G::Earth, "b"},         {'c', G::Earth, "c"},
    {'*', G::Loose, "BOULDER"},   {'N', G::Loose, "ROLLER"},    {'1', G::Loose, "CRYSTAL"},
    {'2', G::Loose, "2"},         {'0', G::Loose, "0"},         {'Z', G::Loose, "Z"},
    {'Y', G::Loose, "Y"},         {'E', G::Loose, "EGG"},       {'T', G::Loose, "BOMB"},
    {'R', G::Loose, "ERASER"},    {'O', G::Loose, "GLASS"},
    {'B', G::Devices, "FRAGILE"}, {'C', G::Devices, "ICE"},     {'J', G::Devices, "CRATE"},
    {'P', G::Devices, "TELEPRT"}, {'%', G::Devices, "LIFT"},    {'&', G::Devices, "LEVER"},
    {'#', G::Devices, "CHALK"},
    {'X', G::Walls, "X"},         {'A', G::Walls, "A"},         {'+', G::Walls, "+"},
    {'e', G::Walls, "e"},         {'f', G::Walls, "f"},         {'g', G::Walls, "g"},
    {'h', G::Walls, "h"},         {'i', G::Walls, "i"},         {'j', G::Walls, "j"},
    {'k', G::Walls, "k"},         {'l', G::Walls, "l"},         {'q', G::Walls, "q"},
    {'v', G::Walls, "v"},         {'w', G::Walls, "w"},         {'x', G::Walls, "x"},
    {'y', G::Walls, "y"},         {'5', G::Walls, "5"},         {'6', G::Walls, "6"},
    {'7', G::Walls, "7"},         {'8', G::Walls, "8"},         {'(', G::Walls, "("},
    {')', G::Walls, ")"},         {'@', G::Loose, "ERASER@"},
}};

// Flows each group from left to right and wraps at the screen edge. In the first group EMPTY is 40
// + 6 + 5 * 16 = 126 wide at x 160, so START begins at 298. JELLY would begin at 696 and end at
// 822, past 800, so it wraps to x 160, y 88. The group after it starts at 88 + 44 + 6 = 138.
PaletteLayout layOutPalette() {
    PaletteLayout layout;
    int y = PaletteTop;
    for (int g = 0; g < PaletteGroupCount; ++g) {
        layout.groupY[g] = static_cast<int16_t>(y);
        int x = PaletteLeft;
        bool any = false;
        for (int i = 0; i < PaletteSize; ++i) {
            if (static_cast<int>(Palette[i].group) != g) continue;
            int width = PalettePicture + LabelGap + LabelAdvance * static_cast<int>(std::strlen(Palette[i].label));
            // An entry ending exactly at 800 still fits. The widest label allowed, 7 characters,
            // makes 158 pixels, so a wrapped entry has room on its new row.
            if (x + width > ScreenRight) {
                x = PaletteLeft;
                y += PaletteRowHeight;
            }
            layout.slots[i] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width)};
            x += width + EntryGap;
            any = true;
        }
        // Leaves the group's last row, which the wrapping above has not stepped past; a group
        // without entries takes no height.
        if (any) y += PaletteRowHeight + LabelGap;
    }
    layout.bottom = static_cast<int16_t>(y);
    return layout;
}

int paletteEntryAt(const PaletteLayout& layout, int x, int y) {
    for (int i = 0; i < PaletteSize; ++i) {
        const PaletteSlot& s = layout.slots[i];
        // The label counts as part of the entry because the width includes it. Right and lower
        // edges are exclusive, so the gaps between entries and the 4 pixels under each picture hit
        // nothing.
        if (x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + PalettePicture) return i;
    }
    return -1;
}

int paletteIndexOf(uint8_t byte) {
    for (int i = 0; i < PaletteSize; ++i)
        if (Palette[i].byte == byte) return i;
    return -1;
}

int pictureFor(uint8_t byte, int graphicSet) {
    // Answered before the role lookup, so the start shows the standing man whatever role its
    // character has.
    if (byte == 'S') return ManStanding;
    GridEntry entry = gridEntryFor(byte);
    // The mask keeps the index inside the four pictures for any value.
    if (entry.role == GridRole::Monster) return MonsterPictures[entry.value & 3];
    if (entry.role != GridRole::Object) return NoPicture;
    // Only objects depend on the picture set; the start and the monsters look the same in all of
    // them.
    return remapKindForGraphicSet(entry.value, graphicSet);
}

int pictureFrameFor(uint8_t byte) {
    GridEntry entry = gridEntryFor(byte);
    return (byte == 'S' || entry.role == GridRole::Monster) ? StandingFrame : 0;
}

// Works on laid-out positions, not on groups, so a move can cross from one group's last row into
// the next group's first. From SPIKER at x 298 a step up lands on START, also at 298.
int paletteEntryAbove(const PaletteLayout& layout, int from, int direction) {
    if (from < 0 || from >= PaletteSize) return 0;
    const PaletteSlot& here = layout.slots[from];
    int rowY = -1;  // the nearest row in that direction
    for (const PaletteSlot& slot : layout.slots) {
        bool beyond = direction < 0 ? slot.y < here.y : slot.y > here.y;
        if (beyond && (rowY < 0 || std::abs(slot.y - here.y) < std::abs(rowY - here.y))) rowY = slot.y;
    }
    // Rows begin at PaletteTop, so a negative value can only mean that no row lies that way.
    if (rowY < 0) return from;
    int best = from, bestDistance = 0;
    for (int i = 0; i < PaletteSize; ++i) {
        if (layout.slots[i].y != rowY) continue;
        int distance = std::abs(layout.slots[i].x - here.x);
        // `best == from` means nothing is chosen yet: the target row lies strictly above or below,
        // so `from` itself is never a candidate. On equal distances the earlier entry wins.
        if (best == from || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
