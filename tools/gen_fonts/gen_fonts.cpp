// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the three bitmap fonts, the window icon and the desktop icons from the pixel font in glyphs.h.
// Glyphs are doubled to 10 by 14 pixels and outlined in a dark colour so text reads
// on any part of the cave.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/common/bmp_writer.h"
#include "tools/common/png_writer.h"
#include "tools/gen_fonts/glyphs.h"

namespace {
constexpr int Cell = 32;
constexpr int CellsPerRow = 16;
constexpr int SheetWidth = 512, SheetHeight = 192;
constexpr int Scale = 2;
constexpr int GlyphLeft = 2, GlyphTop = 9;

struct FontStyle {
    const char* file;
    Rgb top, bottom;  // vertical gradient of the letters
    Rgb outline;
    int outlineWidth;
    bool bold;
};

constexpr FontStyle Styles[] = {
    {"data/font/font.bmp", {250, 250, 255}, {178, 190, 215}, {16, 16, 34}, 1, false},   // plain text
    {"data/font/font2.bmp", {255, 246, 150}, {255, 140, 24}, {40, 12, 0}, 2, true},    // titles, selection
    {"data/font/font3.bmp", {150, 255, 220}, {40, 170, 255}, {0, 24, 44}, 1, true},    // option values
};

// The level-list marks keep their meaning's colour in every font.
struct MarkColour {
    char c;
    Rgb top, bottom;
};
constexpr MarkColour Marks[] = {
    {'<', {140, 255, 130}, {40, 190, 60}},   // solved: green tick
    {'>', {255, 240, 120}, {255, 170, 30}},  // next: amber arrow
    {'=', {200, 200, 215}, {120, 120, 140}}, // locked: grey lock
    {'&', {255, 250, 170}, {255, 200, 40}},  // selection: gold star
};

Rgb mix(Rgb a, Rgb b, double t) {
    auto lerp = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

bool inkAt(char c, int x, int y, bool bold) {
    auto on = [c](int px, int py) {
        if (px < 0 || py < 0) return false;
        return glyphPixel(c, px / Scale, py / Scale);
    };
    return on(x, y) || (bold && on(x - 1, y));
}

void drawGlyph(Picture& sheet, char c, const FontStyle& style) {
    int index = c - ' ';
    int ox = Cell * (index % CellsPerRow) + GlyphLeft, oy = Cell * (index / CellsPerRow) + GlyphTop;
    Rgb top = style.top, bottom = style.bottom;
    for (const MarkColour& m : Marks)
        if (m.c == c) top = m.top, bottom = m.bottom;
    const int w = GlyphColumns * Scale + 1, h = GlyphRows * Scale;
    const int pad = style.outlineWidth;
    for (int y = -pad; y < h + pad; ++y) {
        for (int x = -pad; x < w + pad; ++x) {
            if (inkAt(c, x, y, style.bold)) {
                sheet.set(ox + x, oy + y, mix(top, bottom, double(y) / (h - 1)));
                continue;
            }
            bool nearInk = false;
            for (int dy = -pad; dy <= pad && !nearInk; ++dy)
                for (int dx = -pad; dx <= pad && !nearInk; ++dx) nearInk = inkAt(c, x + dx, y + dy, style.bold);
            if (nearInk) sheet.set(ox + x, oy + y, style.outline);
        }
    }
}

bool writeFont(const std::string& gameDir, const FontStyle& style) {
    Picture sheet(SheetWidth, SheetHeight);
    for (char c = ' '; c <= '~'; ++c) drawGlyph(sheet, c, style);
    std::string path = gameDir + "/" + style.file;
    makeParentDirs(path.c_str());
    return writeBmp(path.c_str(), sheet);
}

// The icon: a faceted crystal on the cave's dark rock. (x, y) is a point of the 32-pixel
// icon, pixel centres at whole numbers; nothing outside the gem.
constexpr int IconSize = 32;
constexpr Rgb IconRock{22, 20, 34};

bool gemAt(double x, double y, Rgb& c) {
    const double cx = 15.5, cy = 15.5;
    double dx = std::fabs(x - cx), dy = y - cy;
    // a hexagonal gem: flat crown above, pointed pavilion below
    bool inGem = (dy >= -11 && dy <= -3 && dx <= 7 + (dy + 11) * 0.45) ||
                 (dy > -3 && dy <= 13 && dx <= 10.6 - (dy + 3) * 0.66);
    if (!inGem) return false;
    bool left = x < cx;
    c = dy < -3 ? (left ? Rgb{190, 255, 255} : Rgb{120, 230, 250}) : (left ? Rgb{60, 190, 235} : Rgb{25, 120, 200});
    if (std::fabs(dx - (dy < -3 ? 3.5 : 0)) < 0.6) c = mix(c, {255, 255, 255}, 0.5);
    for (int i = 0; i < 3; ++i)
        if (std::lround(x) == 9 + i && std::lround(y) == 7 - i) c = {255, 255, 255};  // glint
    return true;
}

// The window icon, 32 pixels on the rock.
bool writeIcon(const std::string& gameDir) {
    Picture icon(IconSize, IconSize, IconRock);
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            Rgb c;
            if (gemAt(x, y, c)) icon.set(x, y, c);
        }
    }
    return writeBmp((gameDir + "/qz_icon.bmp").c_str(), icon);
}

// The desktop's icons: the same gem on a rounded tile of rock, drawn at each size with
// SubSamples x SubSamples samples a pixel so its edges stay smooth.
constexpr int SubSamples = 4;
constexpr int DesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool onTile(double x, double y) {
    constexpr double Half = 15.5, Corner = 5;
    double dx = std::max(0.0, std::fabs(x - Half) - (Half - Corner) + 0.5);
    double dy = std::max(0.0, std::fabs(y - Half) - (Half - Corner) + 0.5);
    return dx * dx + dy * dy <= Corner * Corner;
}

Rgba desktopIconPixel(int px, int py, int size) {
    double scale = double(IconSize) / size;
    double r = 0, g = 0, b = 0;
    int covered = 0;
    for (int sy = 0; sy < SubSamples; ++sy) {
        for (int sx = 0; sx < SubSamples; ++sx) {
            double x = (px + (sx + 0.5) / SubSamples) * scale - 0.5;
            double y = (py + (sy + 0.5) / SubSamples) * scale - 0.5;
            Rgb c = IconRock;
            if (!gemAt(x, y, c) && !onTile(x, y)) continue;
            r += c.r, g += c.g, b += c.b, ++covered;
        }
    }
    if (covered == 0) return {};
    auto avg = [covered](double v) { return uint8_t(std::lround(v / covered)); };
    return {avg(r), avg(g), avg(b), uint8_t(covered * 255 / (SubSamples * SubSamples))};
}

bool writeDesktopIcons(const std::string& gameDir) {
    bool ok = true;
    for (int size : DesktopIconSizes) {
        RgbaPicture icon(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) icon.set(x, y, desktopIconPixel(x, y, size));
        std::string path = gameDir + "/icons/" + std::to_string(size) + "x" + std::to_string(size) + "/quarzel.png";
        makeParentDirs(path.c_str());
        ok = writePng(path.c_str(), icon) && ok;
    }
    return ok;
}

// The scalable icon: the same tile and gem as shapes, in the 32-unit square of the
// pictures above (pixel edges at whole numbers, so the gem's centre is at 16, 16).
std::string svgColour(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

bool writeScalableIcon(const std::string& gameDir) {
    std::string path = gameDir + "/icons/scalable/quarzel.svg";
    makeParentDirs(path.c_str());
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    const std::string facet = svgColour(mix(Rgb{120, 230, 250}, {255, 255, 255}, 0.5));
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
                 "  <rect x=\"0.5\" y=\"0.5\" width=\"31\" height=\"31\" rx=\"5\" fill=\"%s\"/>\n"
                 "  <polygon points=\"16,5 9,5 5.4,13 16,13\" fill=\"%s\"/>\n"
                 "  <polygon points=\"16,5 23,5 26.6,13 16,13\" fill=\"%s\"/>\n"
                 "  <polygon points=\"5.4,13 16,13 16,29\" fill=\"%s\"/>\n"
                 "  <polygon points=\"16,13 26.6,13 16,29\" fill=\"%s\"/>\n"
                 "  <path d=\"M12.5 5V13M19.5 5V13M16 13V28\" stroke=\"%s\" stroke-width=\"1.2\" stroke-opacity=\"0.6\"/>\n"
                 "  <path d=\"M9 7h1v1h-1zM10 6h1v1h-1zM11 5h1v1h-1z\" fill=\"#ffffff\"/>\n"
                 "</svg>\n",
                 svgColour(IconRock).c_str(), svgColour({190, 255, 255}).c_str(), svgColour({120, 230, 250}).c_str(),
                 svgColour({60, 190, 235}).c_str(), svgColour({25, 120, 200}).c_str(), facet.c_str());
    bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_fonts GAME_DIR\n");
        return 2;
    }
    std::string gameDir = argv[1];
    bool ok = true;
    for (const FontStyle& s : Styles) ok = writeFont(gameDir, s) && ok;
    ok = writeIcon(gameDir) && ok;
    ok = writeDesktopIcons(gameDir) && ok;
    ok = writeScalableIcon(gameDir) && ok;
    if (!ok) std::fprintf(stderr, "gen_fonts: could not write into %s\n", gameDir.c_str());
    return ok ? 0 : 1;
}
