// SPDX-License-Identifier: GPL-3.0-or-later
// The cave itself: rock and steel walls, the three themed tile sets and the earth.
#include <array>

#include "tools/gen_art/sheets.h"

namespace art {
namespace {

// Rough stone: two octaves of noise around the base colour and a few darker cracks.
void stoneTexture(Cell& c, Rgb base, int seed, float contrast) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float n = 0.65f * noise(x, y, 9, seed) + 0.35f * noise(x, y, 3, seed + 1);
            float f = 1.0f + (n - 0.5f) * contrast + (hash01(x, y, seed + 2) - 0.5f) * 0.08f;
            c.set(x, y, shade(base, f));
        }
}

// Cobbles: a Voronoi pattern that wraps around the cell, so neighbouring walls join up.
// Each stone is lit on its upper left and shaded on its lower right; the gaps are dark.
// `variant` 1..3 retints the stones that lie wholly inside the cell and marks one of them,
// leaving every stone the border cuts as it is.
void lumpyWall(Cell& c, Rgb base, int seed, int variant = 0) {
    constexpr int Stones = 9;
    Point centre[Stones];
    for (int k = 0; k < Stones; ++k) centre[k] = {hash01(k, 1, seed) * 40, hash01(k, 2, seed) * 40};
    std::array<int, 40 * 40> owner{};
    std::array<bool, Stones> cut{};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float best = 1e9f, second = 1e9f, bx = 0, by = 0;
            int which = 0;
            for (int k = 0; k < Stones; ++k) {
                float dx = x + 0.5f - centre[k].x, dy = y + 0.5f - centre[k].y;
                dx -= 40 * std::round(dx / 40), dy -= 40 * std::round(dy / 40);
                float d = std::sqrt(dx * dx + dy * dy);
                if (d < best) second = best, best = d, bx = dx, by = dy, which = k;
                else if (d < second) second = d;
            }
            owner[y * 40 + x] = which;
            if (insideWeight(x, y, 3) < 1) cut[which] = true;
            float edge = second - best;
            float f = 0.9f + (hash01(which, 3, seed) - 0.5f) * 0.25f + (cellNoise(x, y, 4, seed) - 0.5f) * 0.3f;
            f += -0.35f * (bx + by) / (best + 4.0f) * 0.7071f;
            if (edge < 1.2f) f = 0.4f;
            else if (edge < 2.4f) f *= 0.75f;
            c.set(x, y, shade(base, f));
        }
    if (variant == 0) return;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            int k = owner[y * 40 + x];
            if (cut[k]) continue;
            float tint = 0.86f + hash01(k, variant, seed + 5) * 0.3f;
            if (variant == 2 && std::fabs(x - y + 3.0f - k) < 0.8f) tint *= 0.55f;  // a split stone
            if (variant == 3 && noise(x, y, 3, seed + k) > 0.74f) tint *= 0.8f;   // pitted
            c.set(x, y, shade(c.get(x, y), tint));
        }
}
}  // namespace

void drawRockWall(Cell& c, int variant) { lumpyWall(c, Pal::Rock, 11, variant); }

void drawSteelWall(Cell& c) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float sheen = 1.05f - 0.25f * (x + y) / 80.0f + (hash01(x, y / 3, 5) - 0.5f) * 0.05f;
            c.set(x, y, shade(Pal::Steel, sheen));
        }
    c.bevel(0, 0, 40, 40, 3, 1.45f, 0.45f);
    for (int k = 0; k < 4; ++k) {
        float rx = (k % 2) ? 32.5f : 7.5f, ry = (k / 2) ? 32.5f : 7.5f;
        c.ball(rx, ry, 2.6f, shade(Pal::Steel, 0.9f), 0.8f);
    }
    c.line(6, 20, 34, 20, shade(Pal::Steel, 0.7f));
    c.line(6, 21, 34, 21, shade(Pal::Steel, 1.3f));
}

void drawBedrock(Cell& c) {
    stoneTexture(c, Pal::Bedrock, 21, 0.6f);
    for (int k = 0; k < 5; ++k) {
        float y = 6 + k * 7 + hash01(k, 0, 22) * 3;
        c.line(0, y, 40, y + hash01(k, 1, 22) * 4 - 2, shade(Pal::Bedrock, 0.7f));
    }
    c.bevel(0, 0, 40, 40, 2, 1.25f, 0.6f);
}

// Rock rounded on one side: the end piece of a wall that juts into the cave.
void drawRoundedWall(Cell& c, bool roundLeft) {
    lumpyWall(c, Pal::Rock, roundLeft ? 31 : 32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float dx = roundLeft ? 20 - x : x - 19, dy = y - 19.5f;
            if (dx > 0 && dx * dx + dy * dy > 20.5f * 20.5f) c.clear(x, y);
            else if (dx > 0 && dx * dx + dy * dy > 18.0f * 18.0f)
                c.set(x, y, shade(c.get(x, y), (dy < 0) == roundLeft ? 1.3f : 0.6f));
        }
}

void drawBrickWall(Cell& c) {
    const Rgb brick{150, 74, 52}, mortar{70, 60, 58};
    c.fillRect(0, 0, 40, 40, mortar);
    for (int row = 0; row < 4; ++row) {
        int off = (row % 2) ? 10 : 0;
        for (int k = -1; k < 3; ++k) {
            int x = k * 20 + off + 1, y = row * 10 + 1;
            Rgb b = shade(brick, 0.85f + hash01(k + 5, row, 41) * 0.3f);
            for (int j = y; j < y + 8; ++j)
                for (int i = x; i < x + 18; ++i) c.set(i, j, shade(b, 0.95f + hash01(i, j, 42) * 0.1f));
            c.bevel(x, y, 18, 8, 1, 1.3f, 0.65f);
        }
    }
}

void drawMossyWall(Cell& c) {
    lumpyWall(c, Pal::Rock, 51);
    const Rgb moss{74, 128, 52};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float m = noise(x, y, 6, 52) - y / 80.0f;
            if (m > 0.38f) c.set(x, y, shade(moss, 0.8f + noise(x, y, 2, 53) * 0.5f));
        }
}

void drawVeinWall(Cell& c) {
    lumpyWall(c, shade(Pal::Rock, 0.9f), 61);
    for (int k = 0; k < 3; ++k) {
        float x = 8 + k * 11, y = 30 - k * 9;
        drawGem(c, 4, k == 1 ? Pal::Sapphire : Pal::Amethyst, x, y, 7);
    }
}

void drawTimberWall(Cell& c) {
    lumpyWall(c, Pal::Loam, 71);
    auto beam = [&](int x, int y, int w, int h) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                c.set(i, j, shade(Pal::Wood, 0.8f + noise(i * 0.3f, j * 3.0f, 2, 72) * 0.35f));
        c.bevel(x, y, w, h, 1, 1.3f, 0.55f);
    };
    beam(2, 0, 7, 40);
    beam(31, 0, 7, 40);
    beam(0, 3, 40, 7);
}

namespace {

// The three themed tile sets share one layout: a 3 x 3 frame, a middle and four inner
// corners. All thirteen pieces are cut from one stone surface that repeats every cell, so
// any two pieces meet without a seam; the frame pieces only light or shade that surface
// where the slab ends, as a bevelled edge.
struct TileTheme {
    Rgb base;   // the dressed stone
    Rgb joint;  // the gaps between its blocks or columns
    int seed;
    int style;  // 0 granite blocks, 1 sandstone courses, 2 basalt columns
};

constexpr TileTheme Granite{{116, 124, 142}, {44, 46, 58}, 81, 0};
constexpr TileTheme Sandstone{{214, 176, 134}, {132, 92, 66}, 91, 1};
constexpr TileTheme Basalt{{66, 72, 88}, {20, 20, 28}, 101, 2};

struct Edges {
    bool top, left, right, bottom;
    int innerCorner;  // -1 none, 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
};

constexpr int BevelWidth = 7;
// Brightness across the bevel, from the slab's outer pixel inwards: a dark outline, the
// lit face (top and left) or the shaded one (bottom and right), then a groove cut along it.
constexpr float LitBevel[BevelWidth] = {0.45f, 1.55f, 1.42f, 1.3f, 1.16f, 0.7f, 1.12f};
constexpr float ShadedBevel[BevelWidth] = {0.32f, 0.48f, 0.6f, 0.72f, 0.84f, 1.14f, 0.82f};

// Where the block joints of a style run; rows and columns 0 and 39 never hold one, so the
// pattern repeats from cell to cell. A joint is a dark gap, lit on the side below / right of it.
float jointShade(const TileTheme& t, int x, int y) {
    auto across = [](int v, int at) { return v == at ? 0.0f : v == at + 1 ? 1.22f : v == at - 1 ? 0.86f : 1.0f; };
    if (t.style == 0) {  // granite: courses of dressed blocks, 20 rows high, half-bond
        float f = across(y, 9) * across(y, 29);
        bool middleCourse = y >= 10 && y <= 29;
        f *= middleCourse ? across(x, 19) : across(x, 9) * across(x, 29);
        return f;
    }
    if (t.style == 1) {  // sandstone: courses 10 rows high, the joints shifting by half a block
        float f = across(y, 4) * across(y, 14) * across(y, 24) * across(y, 34);
        int course = ((y + 35) % 40) / 10;  // 0 for rows 5..14, 1 for 15..24, ...
        f *= course % 2 ? across(x, 19) : across(x, 9) * across(x, 29);
        return f;
    }
    // basalt: upright columns 10 wide, rounded: lit on their left, in shadow on their right
    int u = (x + 6) % 10;  // 0 at the column's left joint
    if (u == 0) return 0.0f;
    return 1.18f - 0.42f * (u - 1) / 8.0f;
}

// The stone surface every piece of a set is cut from; `variant` 1..3 adds a detail well
// inside the cell (a crack, a chip, a vein), where no neighbour sees it.
Rgb tileSurface(const TileTheme& t, int x, int y, int variant) {
    const int s = t.seed;
    float grain = t.style == 1 ? 0.07f : t.style == 0 ? 0.16f : 0.1f;
    float f = 1.0f + (cellNoise(x, y, 8, s) - 0.5f) * 0.22f + (hash01(x, y, s + 1) - 0.5f) * grain;
    if (t.style == 1) f += 0.03f * std::sin(y * 6.2832f / 5 + cellNoise(x, y, 10, s + 2) * 3);  // strata
    float j = jointShade(t, x, y);
    Rgb c = j == 0.0f ? mix(t.joint, shade(t.base, 0.5f), 0.2f) : shade(t.base, f * j);
    const float w = insideWeight(x, y, 6);
    if (variant == 0 || w <= 0) return c;
    const Rgb dark = mix(c, t.joint, 0.75f);
    if (variant == 1) {  // a hairline crack wandering across the middle
        float line = std::fabs(y - (14 + x * 0.35f + 4 * std::sin(x * 0.4f)));
        if (line < 0.7f && x > 8 && x < 31) return mix(c, dark, w);
    } else if (variant == 2) {  // a chipped hollow, lit on its lower right rim
        float dx = x - 23.5f, dy = y - 21.5f, d = std::sqrt(dx * dx + dy * dy);
        const float depth = t.style == 1 ? 0.82f : 0.62f;  // soft sandstone wears shallow
        if (d < 4.2f) return mix(c, shade(c, depth + 0.1f * (dx + dy) / 4), w);
        if (d < 5.2f && dx + dy > 0) return mix(c, shade(c, 1.25f), w);
    } else {  // a vein of a paler mineral
        float line = std::fabs(x - (31 - y * 0.55f - 0.8f * std::sin(y * 0.7f)));
        if (line < 0.7f && y > 9 && y < 31) return mix(c, shade(t.base, t.style == 2 ? 1.45f : 1.3f), w * 0.7f);
    }
    return c;
}

// Distance of (x, y) from the side of the cell named by `side` (0 top, 1 left, 2 right, 3 bottom).
int distanceFrom(int side, int x, int y) {
    switch (side) {
        case 0: return y;
        case 1: return x;
        case 2: return 39 - x;
        default: return 39 - y;
    }
}

float bevelAt(int side, int d) { return (side == 0 || side == 1 ? LitBevel : ShadedBevel)[d]; }

// The brightness a piece lays over the surface at (x, y): 1 away from the slab's edges.
// Where two edges meet at an outer corner the nearer one wins; an inner corner continues
// the bevels of its two neighbours and mitres them along the diagonal.
float pieceShade(Edges e, int x, int y) {
    const bool sides[4] = {e.top, e.left, e.right, e.bottom};
    int bestSide = -1, bestD = BevelWidth;
    for (int side = 0; side < 4; ++side) {
        int d = distanceFrom(side, x, y);
        if (sides[side] && d < bestD) bestD = d, bestSide = side;
    }
    if (bestSide >= 0) return bevelAt(bestSide, bestD);
    if (e.innerCorner < 0) return 1.0f;
    const int across = e.innerCorner / 2 ? 3 : 0;  // the band running along: bottom or top
    const int down = e.innerCorner % 2 ? 2 : 1;     // the band running down: right or left
    int dy = distanceFrom(across, x, y), dx = distanceFrom(down, x, y);
    if (dx >= BevelWidth || dy >= BevelWidth) return 1.0f;
    return dx < dy ? bevelAt(across, dy) : bevelAt(down, dx);
}

void themedTile(Cell& c, const TileTheme& t, Edges e, int variant) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) c.set(x, y, shade(tileSurface(t, x, y, variant), pieceShade(e, x, y)));
}

// Earth is soft: grain and small stones, no hard bevel and no hint of the cell's border,
// so a field of earth reads as one mass. `look` 0..3 moves the stones and the darker
// patches, for the cave to pick by position.
void earth(Cell& c, Rgb base, int seed, int extra, int look) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float f = 0.92f + (cellNoise(x, y, 5, seed) - 0.5f) * 0.3f + (hash01(x, y, seed + look) - 0.5f) * 0.3f;
            f += insideWeight(x, y, 8) * (cellNoise(x, y, 10, seed + 40 + look) - 0.5f) * 0.22f;
            c.set(x, y, shade(base, f));
        }
    const int pebbles = extra == 3 ? 8 : 2 + look % 2;
    const int lookSeed = seed * 7 + look * 131;
    for (int k = 0; k < pebbles; ++k) {
        float r = extra == 3 ? 2.5f + hash01(k, 9, lookSeed) * 1.5f : 1.3f + hash01(k, 9, lookSeed);
        float room = r + 2;  // stones stay clear of the border: none is cut by it
        float px = room + hash01(k, 7, lookSeed) * (40 - 2 * room), py = room + hash01(k, 8, lookSeed) * (40 - 2 * room);
        c.ball(px, py, r, shade(Pal::Gravel, 0.9f + hash01(k, 10, lookSeed) * 0.4f), 0.3f);
    }
    if (extra == 1) {  // roots, hanging from the earth above
        for (int k = 0; k < 3; ++k) {
            float x = 6 + k * 13, y = 0;
            for (int s = 0; s < 7; ++s) {
                float nx = x + (hash01(k, s, seed + 3) - 0.5f) * 8, ny = y + 5;
                c.line(x, y, nx, ny, Rgb{178, 140, 84});
                x = nx, y = ny;
            }
        }
    } else if (extra == 2) {  // clay streaks, faded out towards the border
        for (int k = 0; k < 4; ++k) {
            float y0 = 5 + k * 9;
            for (int x = 0; x < 40; ++x) {
                int y = int(y0 + x * 3 / 40.0f);
                c.blend(x, y, shade(base, 1.25f), 0.9f * insideWeight(x, y, 6));
            }
        }
    }
}

constexpr TileTheme Themes[3] = {Granite, Sandstone, Basalt};

// Pieces 0..7 the frame (top-left, top, top-right, left, right, bottom-left, bottom,
// bottom-right), 8 the middle, 9..12 the inner corners.
constexpr Edges Pieces[13] = {{true, true, false, false, -1},   {true, false, false, false, -1},
                              {true, false, true, false, -1},   {false, true, false, false, -1},
                              {false, false, true, false, -1},  {false, true, false, true, -1},
                              {false, false, false, true, -1},  {false, false, true, true, -1},
                              {false, false, false, false, -1}, {false, false, false, false, 0},
                              {false, false, false, false, 1},  {false, false, false, false, 2},
                              {false, false, false, false, 3}};

}  // namespace

void drawThemedTile(Cell& c, int theme, int piece, int variant) { themedTile(c, Themes[theme], Pieces[piece], variant); }

void drawEarth(Cell& c, int variant, int look) {
    look %= 4;
    switch (variant) {
        case 0: earth(c, Pal::Earth, 110, 0, look); break;
        case 1: earth(c, Pal::Loam, 111, 0, look); break;
        case 2: earth(c, Pal::Earth, 112, 1, look); break;
        case 3: earth(c, Pal::Clay, 113, 2, look); break;
        case 4: earth(c, Pal::Sand, 114, 0, look); break;
        default: earth(c, Pal::Gravel, 115, 3, look); break;
    }
}

}  // namespace art
