// SPDX-License-Identifier: GPL-3.0-or-later
// The palette: every grid character a cave is drawn with, grouped, each with its picture
// and a label, laid out once for the palette page.
#pragma once
#include <array>
#include <cstdint>

enum class PaletteGroup : uint8_t { Figures, Earth, Loose, Devices, Walls };
constexpr int PaletteGroupCount = 5;

struct PaletteEntry {
    uint8_t byte;          // the grid character
    PaletteGroup group;
    const char* label;     // at most PaletteLabelChars characters
};

constexpr int PaletteSize = 53;
constexpr int PaletteLabelChars = 7;
extern const std::array<PaletteEntry, PaletteSize> Palette;
extern const std::array<const char*, PaletteGroupCount> PaletteGroupNames;

// Where the palette page draws an entry: its picture's cell and its label's start.
struct PaletteSlot {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
};
constexpr int PaletteTop = 44;
constexpr int PaletteRowHeight = 44;
constexpr int PaletteLeft = 160;  // the group names stand in the column before it
constexpr int PalettePicture = 40;

struct PaletteLayout {
    std::array<PaletteSlot, PaletteSize> slots{};
    std::array<int16_t, PaletteGroupCount> groupY{};
    int16_t bottom = 0;
};
PaletteLayout layOutPalette();
// The entry of the row on screen above (`direction` -1) or below (1) entry `from`
// nearest to it across; `from` itself at the top and the bottom.
int paletteEntryAbove(const PaletteLayout& layout, int from, int direction);
// The entry under a pixel of the palette page, or -1.
int paletteEntryAt(const PaletteLayout& layout, int x, int y);
// The entry of a grid character, or -1 for a character the palette does not show.
int paletteIndexOf(uint8_t byte);
// The picture shown for a grid character in picture set `graphicSet`; -1 for none.
int pictureFor(uint8_t byte, int graphicSet);
// Its frame: figures stand still, everything else shows its first frame.
int pictureFrameFor(uint8_t byte);
