// SPDX-License-Identifier: GPL-3.0-or-later
// The big pictures: the game's title, the intro logo and scene, and the menus' panels,
// ribbons and buttons. Lettering uses the game's own 5 x 7 font, embossed.
#include <string>

#include "tools/gen_art/sheets.h"
#include "tools/gen_fonts/glyphs.h"

namespace art {
namespace {

// Paints the large pictures and menu parts straight into a Cell the caller supplies, with later
// strokes covering earlier ones, so the order of calls inside a painter is part of the picture.
// Lettering is centred with blockTextWidth and then drawn by drawBlockText, which asks glyphDot
// about single font dots. Miners, cave tiles and the turning crystal are first drawn into a local
// 40 x 40 Picture through a temporary Cell, then copied enlarged, cut to a shape or squeezed.
// Magenta stands for "nothing here" in those copies. An outline call comes after the shapes it
// should surround; a glint drawn after it gets no ink edge.
constexpr int CharPitch = GlyphColumns + 1;

// A font row is one number whose highest used bit is the left column, so column 0 is shifted by
// GlyphColumns - 1 and the last column by 0. The character test comes first because the table
// starts at the space; other characters give blanks. `col` and `row` are not checked here:
// drawBlockText keeps them in range.
bool glyphDot(char ch, int col, int row) {
    if (ch < 32 || ch > 126) return false;
    return (Glyphs[size_t(ch - 32)][size_t(row)] >> (GlyphColumns - 1 - col)) & 1;
}

// Copies a small picture into `c`, each pixel as a square of `scale` pixels.
void blowUp(Cell& c, const Picture& small, int x0, int y0, int scale) {
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) {
            Rgb p = small.get(x, y);
            // Skipping Magenta keeps what is already in `c` visible around the figure;
            // drawPortrait also uses it to hide the legs.
            if (p == Magenta) continue;
            c.fillRect(x0 + x * scale, y0 + y * scale, scale, scale, p);
        }
}

// The Cell only points at the local Picture, so it must not outlive this call; the finished
// Picture is returned by value.
Picture figurePicture(int figure, int dir) {
    Picture p(40, 40);
    Cell cell{&p, 0, 0, 40, 40};
    drawFigure(cell, figure, dir, 0);
    return p;
}

}  // namespace

// Each character takes a full pitch except that the last has no gap after it. With five columns,
// seven letters at scale 10 give (7 * 6 - 1) * 10 = 410 pixels. Empty text gives 0, which also
// keeps drawBlockText from indexing into it.
int blockTextWidth(const char* text, int scale) {
    int n = int(std::string(text).size());
    return n > 0 ? (n * CharPitch - 1) * scale : 0;
}

// Works pixel by pixel instead of dot by dot, so the embossed edge can be finer than a font dot.
// Neighbouring dots merge into one stroke, since only a step into empty space counts as an edge.
// Depth 0 skips the embossing and gives the flat shape used for shadows.
void drawBlockText(Cell& c, const char* text, int x, int y, int scale, Rgb top, Rgb bottom, int depth) {
    const std::string s(text);
    const int w = blockTextWidth(text, scale), h = GlyphRows * scale;
    auto ink = [&](int px, int py) {
        // Tested before the division: a px between -scale and -1 would otherwise round to column 0
        // and count as ink, hiding the left edge. The upper bounds keep the character index inside
        // the text.
        if (px < 0 || py < 0 || px >= w || py >= h) return false;
        int ch = px / (CharPitch * scale), col = (px / scale) % CharPitch;
        return col < GlyphColumns && glyphDot(s[size_t(ch)], col, py / scale);
    };
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            if (!ink(px, py)) continue;
            Rgb col = mix(top, bottom, float(py) / std::max(1, h - 1));
            for (int d = 1; d <= depth; ++d) {
                // The lit side is tested first at each distance, and the nearest edge wins. For a
                // lone dot at scale 3 and depth 1, the top row and left column become bright, the
                // middle pixel keeps its colour and the other three turn dark.
                if (!ink(px - d, py - d)) {
                    col = shade(col, 1.45f);
                    break;
                }
                if (!ink(px + d, py + d)) {
                    col = shade(col, 0.55f);
                    break;
                }
            }
            c.set(x + px, y + py, col);
        }
}

void drawTitle(Cell& c) {
    const char* title = "QUARZEL";
    const int scale = 10, w = blockTextWidth(title, scale);
    const int x = (c.w - w) / 2, y = 22;
    drawBlockText(c, title, x + 5, y + 6, scale, Pal::Ink, Pal::Ink, 0);  // shadow
    drawBlockText(c, title, x, y, scale, Rgb{200, 240, 255}, Rgb{130, 70, 220}, 4);
    // Runs before the outline and skips Ink, so the drop shadow stays flat while every 23rd
    // diagonal of the letters is brightened.
    for (int py = y; py < y + 70; ++py)  // facet lines that make the letters read as crystal
        for (int px = x; px < x + w; ++px)
            if (c.opaque(px, py) && !(c.get(px, py) == Pal::Ink) && (px + py) % 23 == 0)
                c.set(px, py, shade(c.get(px, py), 1.35f));
    c.outline(Pal::Ink);
    drawGlint(c, float(x + 12), float(y + 6), 7);
    drawGlint(c, float(x + w - 30), float(y + 40), 5);
    // A screen-door plate behind the letters lets the cave show through at half strength,
    // so the title stands clear of whatever the backdrop cave holds there.
    for (int py = y - 12; py < y + 70 + 16; ++py)
        for (int px = x - 16; px < x + w + 16; ++px) {
            // ex and ey measure how far the pixel lies outside a box slightly larger than the
            // letters, and are 0 inside it. Keeping squared distances below 144 gives the plate a
            // 12-pixel margin with round corners. Only pixels that are still empty are filled, so
            // letters, outline and glints survive.
            float ex = std::max(0, std::max(x - 4 - px, px - (x + w + 4))), ey = std::max(0, std::max(y - 2 - py, py - (y + 74)));
            if (ex * ex + ey * ey < 144 && (px + py) % 2 == 0 && !c.opaque(px, py)) c.set(px, py, Rgb{10, 8, 20});
        }
    drawGem(c, 4, Pal::Topaz, 16, 60, 12);
    drawGem(c, 4, Pal::Emerald, float(c.w - 17), 60, 12);
}

void drawLogo(Cell& c) {
    drawGem(c, 0, Pal::Emerald, 50, 55, 40);
    drawGlint(c, 36, 36, 8);
    drawBlockText(c, "QUARZEL", 105, 24, 4, Pal::Gold, Rgb{200, 110, 30}, 2);
    drawBlockText(c, "DEVELOPERS", 105, 64, 3, Pal::Chalk, Rgb{150, 150, 170}, 1);
    c.outline(Pal::Ink);
}

namespace {

// The cave's own cells, repeated: the intro's rock and earth are those of the game.
// `paint` gets each 40-pixel block's number, so a picture may vary from block to block.
template <typename Painter, typename Keep>
void tileWhere(Cell& c, Painter paint, Keep keep) {
    // One tile serves all blocks and is not cleared here between them, so `paint` has to cover all
    // 40 x 40 pixels or remains of the previous block will be copied.
    Picture tile(40, 40);
    for (int by = 0; by < c.h; by += 40)
        for (int bx = 0; bx < c.w; bx += 40) {
            Cell t{&tile, 0, 0, 40, 40};
            // Rows are numbered in steps of 20, so numbers stay distinct for pictures up to 20
            // blocks (800 pixels) wide. The block at x 120, y 440 gets 11 * 20 + 3 = 223.
            paint(t, by / 40 * 20 + bx / 40);
            for (int y = by; y < std::min(c.h, by + 40); ++y)
                for (int x = bx; x < std::min(c.w, bx + 40); ++x)
                    if (keep(x, y)) c.set(x, y, tile.get(x - bx, y - by));
        }
}

// The rock's fill, its shaded edge and the stalactites' roots all ask this function, so they stay
// aligned when the curve is changed. The result is the first open row; the rock ends one row above
// it.
int ceilingAt(int x) { return 70 + int(45 * noise(float(x), 0, 70, 42)) + int(10 * noise(float(x), 3, 12, 43)); }
// Here the result is the first row of earth itself, so the lit edge starts at this row, while the
// ceiling's edge starts one row higher than its value.
int floorAt(int x) { return 478 + int(30 * noise(float(x), 9, 90, 44)) + int(6 * noise(float(x), 5, 10, 45)); }

// A helmet lamp's cone of light, fading with distance.
void lampBeam(Cell& c, float x0, float y0, float dir) {
    // `dir` must be 1 or -1, as it turns the horizontal offset into a distance ahead of the lamp.
    // The beam sinks as it goes and widens on both sides: 100 pixels out its centre is 18 lower,
    // its half-width is 29 and its strength there is 0.28 * 2/3, about 0.19. It fades to nothing
    // at the rim and at 300 pixels.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float along = (x - x0) * dir;
            if (along <= 0 || along > 300) continue;
            float across = std::fabs(y - y0 - along * 0.18f);
            float spread = 4 + along * 0.25f;
            if (across < spread) c.blend(x, y, Rgb{255, 240, 170}, 0.28f * (1 - along / 300) * (1 - across / spread));
        }
}

}  // namespace

void drawIntroPicture(Cell& c) {
    // Back to front: the gradient fills every pixel, then rock and earth cover it, and the edge
    // shading must follow both because it alters their pixels.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float t = float(y) / c.h;
            Rgb deep = mix(Rgb{12, 10, 28}, Rgb{38, 22, 50}, t);
            c.set(x, y, shade(deep, 0.92f + noise(x, y, 90, 41) * 0.16f));
        }
    tileWhere(c, [](Cell& t, int) { drawRockWall(t); }, [](int x, int y) { return y < ceilingAt(x); });
    tileWhere(c, [](Cell& t, int block) { drawEarth(t, 0, block * 17); }, [](int x, int y) { return y >= floorAt(x); });
    for (int x = 0; x < c.w; ++x) {  // lit floor edge, shadowed ceiling edge
        for (int d = 0; d < 3; ++d) c.blendShade(x, floorAt(x) + d, 1.35f), c.blendShade(x, ceilingAt(x) - 1 - d, 0.6f);
    }
    for (int k = 0; k < 14; ++k) {  // stalactites
        float x = 20 + k * 57 + hash01(k, 0, 48) * 30, len = 25 + hash01(k, 1, 48) * 60;
        // The root starts four pixels inside the rock, because the height is taken only at the
        // middle and the ceiling may slope across the 22-pixel base.
        float top = float(ceilingAt(int(x))) - 4;
        c.polygon({{x - 11, top}, {x + 11, top}, {x + 1, top + len}}, shade(Pal::Rock, 0.7f + hash01(k, 2, 48) * 0.2f));
        c.line(x - 9, top + 2, x, top + len - 2, shade(Pal::Rock, 1.15f));
    }
    const char* title = "QUARZEL";
    const int scale = 14, w = blockTextWidth(title, scale);
    drawBlockText(c, title, (c.w - w) / 2 + 7, 167, scale, Pal::Ink, Pal::Ink, 0);
    drawBlockText(c, title, (c.w - w) / 2, 160, scale, Rgb{210, 245, 255}, Rgb{130, 70, 220}, 5);
    drawGlint(c, float((c.w - w) / 2 + 20), 166, 12);
    const char* motto = "DIG  COLLECT  SURVIVE";
    drawBlockText(c, motto, (c.w - blockTextWidth(motto, 3)) / 2, 284, 3, Pal::Chalk, Rgb{170, 160, 150}, 1);
    // The two miners face each other; their lamps light the cave between them.
    lampBeam(c, 234, 356, 1);
    // Lamps and miners are placed as mirror images about x = 400 (234 + 566 = 800, and 120 against
    // 520 + 160), so move them in pairs. Both beams come before the figures, which therefore are
    // not tinted by them.
    lampBeam(c, 566, 356, -1);
    blowUp(c, figurePicture(0, 0), 120, 330, 4);
    blowUp(c, figurePicture(1, 3), 520, 330, 4);
    const Rgb colours[5] = {Pal::Ruby, Pal::Sapphire, Pal::Emerald, Pal::Topaz, Pal::Amethyst};
    const float clusterX[7] = {50, 330, 400, 470, 700, 760, 255};
    for (int k = 0; k < 7; ++k) {  // crystal clusters growing from the floor, glowing
        // The base lies 18 pixels below the floor line. The middle shard is larger and higher,
        // reaching from 30 above the floor to 18 below; the outer two reach from 8 above to 24
        // below.
        float x = clusterX[k], y = float(floorAt(int(x))) + 18;
        Rgb col = colours[k % 5];
        for (int j = -60; j < 60; ++j)
            for (int i = -60; i < 60; ++i) {
                // The glow goes down before the cluster's own gems, so it tints the cave and not
                // them. Its strength falls from a quarter at the centre to 0 at 60 pixels.
                float d = std::sqrt(float(i * i + j * j)) / 60;
                if (d < 1) c.blend(int(x) + i, int(y) + j - 20, col, 0.25f * (1 - d));
            }
        for (int s = 0; s < 3; ++s)
            drawGem(c, 4, shade(col, 0.9f + 0.1f * s), x - 16 + s * 16, y - 10 - s % 2 * 14, 16.0f + (s % 2) * 8);
    }
}

// Menu panels take their size from the cell: a carved stone frame around dark slate.
void drawPanel(Cell& c) {
    const int border = 14;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            bool frame = x < border || y < border || x >= c.w - border || y >= c.h - border;
            Rgb base = frame ? Rgb{108, 116, 134} : mix(Rgb{34, 36, 54}, Pal::Slate, float(y) / c.h);
            // A calm field keeps text readable; only the frame carries the stone's grain.
            float grain = frame ? (noise(x, y, 6, 51) - 0.5f) * 0.35f : (hash01(x, y, 52) - 0.5f) * 0.05f;
            c.set(x, y, shade(base, 1.0f + grain));
        }
    c.bevel(0, 0, c.w, c.h, 4, 1.4f, 0.5f);
    // The two shade factors are swapped against the outer bevel, dark above and left, which makes
    // the slate look lower than the frame.
    c.bevel(border - 3, border - 3, c.w - 2 * border + 6, c.h - 2 * border + 6, 3, 0.55f, 1.35f);  // sunken
    for (int x = border + 2; x < c.w - border - 2; ++x) {
        c.set(x, border + 2, Pal::Gold);
        c.set(x, c.h - border - 3, shade(Pal::Gold, 0.7f));
    }
    for (int y = border + 2; y < c.h - border - 2; ++y) {
        // Column border + 2 and column c.w - border - 3 are mirror images, both 16 pixels from
        // their side; the dimmer gold goes right and below to match the light.
        c.set(border + 2, y, Pal::Gold);
        c.set(c.w - border - 3, y, shade(Pal::Gold, 0.7f));
    }
    for (int k = 0; k < 4; ++k)
        drawGem(c, 0, Pal::Emerald, (k % 2) ? c.w - 7.5f : 7.5f, (k / 2) ? c.h - 7.5f : 7.5f, 5);
}

// The dark, sunken plate the status line sits on, inside the bottom row of the cave's frame.
void drawStatusPlate(Cell& c) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) c.set(x, y, shade(Pal::Slate, 1.0f + (hash01(x, y, 61) - 0.5f) * 0.06f));
    c.bevel(0, 0, c.w, c.h, 2, 0.45f, 1.6f);  // sunken: shaded above and left, lit below and right
}

// Colours every other pixel as a checkerboard and leaves the rest untouched, so half of the
// picture stays clear without any blending.
void drawVeil(Cell& c) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if ((x + y) % 2 == 0) c.set(x, y, Rgb{8, 8, 16});
}

void drawRibbon(Cell& c) {
    const Rgb cloth{150, 30, 40};
    // The tails are drawn first and reach in to x = 30, while the front band starts at 18 and
    // hides their inner ends. The darker shade makes them look folded behind.
    c.polygon({{0, 8}, {30, 8}, {30, 50}, {0, 50}, {10, 29}}, shade(cloth, 0.6f));
    // Subtracting 0.0f makes the width a float; a plain int variable inside the braces would be a
    // narrowing conversion, which C++ rejects.
    c.polygon({{c.w - 0.0f, 8}, {c.w - 30.0f, 8}, {c.w - 30.0f, 50}, {c.w - 0.0f, 50}, {c.w - 10.0f, 29}},
              shade(cloth, 0.6f));
    for (int y = 2; y < 52; ++y)
        for (int x = 18; x < c.w - 18; ++x) c.set(x, y, shade(cloth, 1.15f - 0.4f * (y - 2) / 50.0f));
    for (int x = 18; x < c.w - 18; ++x) {
        c.set(x, 4, Pal::Gold), c.set(x, 5, shade(Pal::Gold, 0.7f));
        c.set(x, 48, Pal::Gold), c.set(x, 49, shade(Pal::Gold, 0.7f));
    }
    c.outline(Pal::Ink);
}

void drawDivider(Cell& c) {
    for (int x = 0; x < c.w; ++x) {
        // t is 1 in the middle and 0 at the left end, so the gold fades outwards: halfway out it
        // is 0.5 and the upper line has brightness 0.9.
        float t = 1 - std::fabs(x - c.w / 2.0f) / (c.w / 2.0f);
        c.set(x, 3, shade(Pal::Gold, 0.5f + 0.8f * t));
        c.set(x, 4, shade(Pal::Gold, 0.3f + 0.5f * t));
    }
    drawGem(c, 3, Pal::Emerald, c.w / 2.0f, 4, 4);
}

void drawSpinningCrystal(Cell& c, int frame) {
    // Frame 3 repeats frame 1, so the four frames loop as narrowing and widening again.
    const float widths[4] = {1.0f, 0.6f, 0.2f, 0.6f};
    Picture gem(40, 40);
    Cell g{&gem, 0, 0, 40, 40};
    drawGem(g, 0, Pal::Emerald, 20, 20, 15);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Goes from target to source, so squeezing leaves no holes. At width 0.2, columns 17
            // to 22 read source columns 7 to 32, which shrinks the whole gem to six columns. The
            // outline is added afterwards and so keeps its thickness in every frame.
            float src = 20 + (x + 0.5f - 20) / widths[frame];
            Rgb p = gem.get(int(src), y);
            if (!(p == Magenta)) c.set(x, y, shade(p, 0.7f + 0.3f * widths[frame]));
        }
    if (frame == 0) drawGlint(c, 13, 12, 4);
    c.outline(Pal::Ink);
}

void drawPortrait(Cell& c, int figure) {
    c.fillRect(0, 0, c.w, c.h, Pal::Gold);
    c.fillRect(5, 5, c.w - 10, c.h - 10, Pal::Slate);
    c.bevel(0, 0, c.w, c.h, 3);
    c.bevel(5, 5, c.w - 10, c.h - 10, 2, 0.6f, 1.3f);
    Picture p = figurePicture(figure, 2);
    Picture head(40, 40);
    // Rows from 28 down become Magenta, so blowUp leaves the slate there. The kept rows fill 56
    // pixels, from y = 10 to 65.
    for (int y = 0; y < 40; ++y)  // head and shoulders: the upper 28 rows, blown up twice
        for (int x = 0; x < 40; ++x) head.set(x, y, y < 28 ? p.get(x, y) : Magenta);
    blowUp(c, head, 0, 10, 2);
    // The bevel is applied again because the enlarged figure is 80 pixels wide from x = 0 and may
    // paint over the frame's edge.
    c.bevel(0, 0, c.w, c.h, 3);
}

void drawAnswerButton(Cell& c, bool yes) {
    const Rgb base = yes ? Rgb{40, 150, 70} : Rgb{180, 40, 40};
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // Leaves a 3 x 3 square unpainted at each corner to blunt the button's shape.
            bool corner = (x < 3 || x >= c.w - 3) && (y < 3 || y >= c.h - 3);
            if (!corner) c.set(x, y, shade(base, 1.15f - 0.35f * y / c.h));
        }
    c.bevel(0, 0, c.w, c.h, 3);
    if (yes) {
        c.line(14, 24, 21, 32, Pal::White, 4);
        c.line(21, 32, 34, 14, Pal::White, 4);
    } else {
        c.line(15, 15, 33, 33, Pal::White, 4);
        c.line(33, 15, 15, 33, Pal::White, 4);
    }
    const char* word = yes ? "YES" : "NO";
    // The word is centred in a 70-pixel field right of the mark: YES is 51 wide and starts at 53,
    // NO is 33 wide and starts at 62.
    drawBlockText(c, word, 44 + (70 - blockTextWidth(word, 3)) / 2, 14, 3, Pal::White, Pal::Chalk, 1);
    c.outline(Pal::Ink);
}

void drawBrokenPick(Cell& c) {
    const Rgb handle = Pal::Wood, head = Pal::Steel;
    c.line(20, 70, 38, 44, handle, 6);
    // The second piece starts about eight pixels from the end of the first, which leaves the
    // break; the ink stroke below marks it.
    c.line(44, 38, 56, 22, handle, 6);
    c.polygon({{10, 26}, {40, 8}, {70, 18}, {42, 16}}, head);
    c.polygon({{40, 8}, {70, 18}, {42, 16}}, shade(head, 0.7f));
    c.line(36, 42, 44, 40, Pal::Ink, 2);
    c.outline(Pal::Ink);
}

void drawTrophy(Cell& c) {
    for (int y = 10; y < 46; ++y) {
        // The cup narrows from 24 to about 8 pixels either side of x = 40. The half-width also
        // divides in the shading, so a steeper taper must not let it reach 0.
        float half = 24 - (y - 10) * 0.45f;
        for (int x = int(40 - half); x < int(40 + half); ++x)
            c.set(x, y, shade(Pal::Gold, 1.3f - 0.7f * (x - 40 + half) / (2 * half)));
    }
    c.ellipse(16, 24, 7, 10, Pal::Gold);
    // Magenta opens the gold ellipse into a ring. This runs after the cup is drawn, so the hole
    // must stay clear of it: it reaches x = 19, while the cup's edge at that height is near 22.
    c.ellipse(16, 24, 3, 6, Magenta);
    c.ellipse(64, 24, 7, 10, shade(Pal::Gold, 0.7f));
    c.ellipse(64, 24, 3, 6, Magenta);
    c.fillRect(35, 46, 10, 14, shade(Pal::Gold, 0.8f));
    c.fillRect(24, 60, 32, 10, shade(Pal::Gold, 0.9f));
    c.bevel(24, 60, 32, 10, 2);
    drawGem(c, 2, Pal::Emerald, 40, 27, 8);
    drawGlint(c, 26, 14, 5);
    c.outline(Pal::Ink);
}

void drawStar(Cell& c, int frame) {
    const float grow[4] = {1.0f, 1.08f, 1.15f, 1.08f};
    std::vector<Point> pts;
    for (int k = 0; k < 10; ++k) {
        float a = -3.14159f / 2 + k * 3.14159f / 5;
        // Even points are tips and odd ones the notches between them, starting straight up. At the
        // largest frame a tip reaches 34 * 1.15, about 39 pixels, from the centre, so the top one
        // lies near y = 3.
        float r = (k % 2 ? 14 : 34) * grow[frame];
        pts.push_back({40 + r * std::cos(a), 42 + r * std::sin(a)});
    }
    c.polygon(pts, Pal::Gold);
    // Pairs each tip with the notch after it, so one half of every arm is bright and the other
    // keeps the base gold, like a folded edge.
    for (int k = 0; k < 10; k += 2) c.polygon({pts[size_t(k)], pts[size_t((k + 1) % 10)], {40, 42}}, shade(Pal::Gold, 1.3f));
    drawGlint(c, 40 + (frame - 1.5f) * 8, 20, 4 + frame);
    c.outline(Pal::Ink);
}

void drawArrow(Cell& c, bool right) { drawArrowPointing(c, right ? 1 : 3); }

// `dir` 0 up, 1 right, 2 down, 3 left: one arrow shape turned, lit from above.
void drawArrowPointing(Cell& c, int dir) {
    // The shape is built pointing right or left, and swapping x and y turns right into down and
    // left into up. For down, the tip (36, 20) becomes (20, 36).
    float d = dir == 1 || dir == 2 ? 1.0f : -1.0f;
    std::vector<Point> shape{{20 - 14 * d, 14}, {20 + 2 * d, 14}, {20 + 2 * d, 5}, {20 + 16 * d, 20},
                             {20 + 2 * d, 35}, {20 + 2 * d, 26}, {20 - 14 * d, 26}};
    if (dir == 0 || dir == 2)
        for (Point& p : shape) std::swap(p.x, p.y);
    c.polygon(shape, Pal::Gold);
    // The polygon serves as a mask here: its pixels are recoloured by row after turning, so the
    // light comes from above for every direction.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (c.opaque(x, y)) c.set(x, y, shade(Pal::Gold, 1.3f - 0.6f * y / 40.0f));
    c.outline(Pal::Ink);
}

}  // namespace art
