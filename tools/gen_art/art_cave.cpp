// The cave itself: rock and steel walls, the three themed tile sets and the earth.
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
void lumpyWall(Cell& c, Rgb base, int seed) {
    constexpr int Stones = 6;
    Point centre[Stones];
    for (int k = 0; k < Stones; ++k) centre[k] = {hash01(k, 1, seed) * 40, hash01(k, 2, seed) * 40};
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
            float edge = second - best;
            float f = 0.9f + (hash01(which, 3, seed) - 0.5f) * 0.25f + (noise(x, y, 3, seed) - 0.5f) * 0.3f;
            f += -0.35f * (bx + by) / (best + 4.0f) * 0.7071f;
            if (edge < 1.2f) f = 0.4f;
            else if (edge < 2.4f) f *= 0.75f;
            c.set(x, y, shade(base, f));
        }
}
}  // namespace

void drawRockWall(Cell& c) { lumpyWall(c, Pal::Rock, 11); }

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
// corners. Together the pieces build a slab with a raised rim around a sunken field.
struct TileTheme {
    Rgb field;  // the sunken middle
    Rgb rim;    // the raised border
    Rgb accent; // trim line, carvings or glow
    int seed;
    int style;  // 0 granite blocks, 1 sandstone with carvings, 2 basalt with glowing seams
};

constexpr TileTheme Granite{{92, 100, 120}, {150, 158, 176}, {196, 206, 226}, 81, 0};
constexpr TileTheme Sandstone{{178, 136, 78}, {222, 186, 116}, {120, 70, 30}, 91, 1};
constexpr TileTheme Basalt{{48, 42, 52}, {84, 76, 86}, {255, 120, 30}, 101, 2};

struct Edges {
    bool top, left, right, bottom;
    int innerCorner;  // -1 none, 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
};

constexpr int RimWidth = 8;

void fieldTexture(Cell& c, const TileTheme& t, int seed) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float n = noise(x, y, t.style == 1 ? 12 : 6, seed);
            float f = 1.0f + (n - 0.5f) * 0.35f + (hash01(x, y, seed) - 0.5f) * (t.style == 0 ? 0.25f : 0.08f);
            if (t.style == 1) f += 0.08f * std::sin(y * 0.8f + n * 4);  // strata
            c.set(x, y, shade(t.field, f));
        }
    if (t.style == 0) {  // dressed blocks, two by two
        for (int k = 0; k < 40; ++k) {
            c.set(k, 19, shade(t.field, 0.55f)), c.set(k, 20, shade(t.field, 1.3f));
            int joint = k < 20 ? 19 : 9 + 20 * ((seed / 7) % 2);
            c.set(joint, k, shade(t.field, 0.55f)), c.set(joint + 1, k, shade(t.field, 1.3f));
        }
    } else if (t.style == 2) {  // glowing seams, thickest where hottest
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                float v = std::fabs(noise(x, y, 10, seed + 5) - 0.5f);
                if (v < 0.03f) c.set(x, y, mix(t.accent, Rgb{255, 230, 140}, 1.0f - v / 0.03f));
                else if (v < 0.065f) c.set(x, y, mix(c.get(x, y), t.accent, 0.4f));
            }
    }
}

// The raised rim: its own lighter stone, lit on the sides that face the light.
void rimBand(Cell& c, const TileTheme& t, int x0, int y0, int w, int h, int seed) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            c.set(x, y, shade(t.rim, 1.0f + (noise(x, y, 4, seed) - 0.5f) * 0.3f));
}

void themedTile(Cell& c, const TileTheme& t, Edges e, int piece) {
    const int seed = t.seed + piece * 13;
    fieldTexture(c, t, seed);
    const int r = RimWidth;
    if (e.top) rimBand(c, t, 0, 0, 40, r, seed);
    if (e.bottom) rimBand(c, t, 0, 40 - r, 40, r, seed);
    if (e.left) rimBand(c, t, 0, 0, r, 40, seed);
    if (e.right) rimBand(c, t, 40 - r, 0, r, 40, seed);
    if (e.innerCorner >= 0)
        rimBand(c, t, (e.innerCorner % 2) ? 40 - r : 0, (e.innerCorner / 2) ? 40 - r : 0, r, r, seed);
    // Light from the top left: the rim's outer top and left faces are lit, its outer bottom
    // and right faces dark; where the rim meets the sunken field the shading turns round.
    auto lit = [&](int x, int y, float f) { c.blendShade(x, y, f); };
    for (int k = 0; k < 40; ++k)
        for (int d = 0; d < 2; ++d) {
            if (e.top) lit(k, d, 1.45f), lit(k, r - 1 - d, 0.6f), lit(k, r + d, 0.7f);
            if (e.left) lit(d, k, 1.4f), lit(r - 1 - d, k, 0.6f), lit(r + d, k, 0.7f);
            if (e.bottom) lit(k, 39 - d, 0.45f), lit(k, 40 - r + d, 1.35f);
            if (e.right) lit(39 - d, k, 0.45f), lit(40 - r + d, k, 1.35f);
        }
    if (e.innerCorner >= 0) {
        int cx = (e.innerCorner % 2) ? 40 - r : 0, cy = (e.innerCorner / 2) ? 40 - r : 0;
        for (int k = 0; k < r; ++k) {
            lit(cx + k, (e.innerCorner / 2) ? cy : cy + r - 1, e.innerCorner / 2 ? 1.35f : 0.6f);
            lit((e.innerCorner % 2) ? cx : cx + r - 1, cy + k, e.innerCorner % 2 ? 1.35f : 0.6f);
        }
    }
    if (t.style == 1) {  // a carved groove runs along the middle of the rim
        for (int k = 0; k < 40; ++k) {
            if (e.top) c.set(k, r / 2, t.accent);
            if (e.bottom) c.set(k, 40 - r / 2, shade(t.accent, 0.8f));
            if (e.left) c.set(r / 2, k, t.accent);
            if (e.right) c.set(40 - r / 2, k, shade(t.accent, 0.8f));
        }
    }
    if (t.style == 2) {  // embers glow in the rim's joints
        if (e.top || e.bottom || e.left || e.right) c.disc(20, 20, 1.5f, t.accent);
    }
    bool middle = !e.top && !e.left && !e.right && !e.bottom && e.innerCorner < 0;
    if (!middle) return;
    if (t.style == 0) {
        c.bevel(10, 10, 20, 20, 2, 1.3f, 0.6f);
    } else if (t.style == 1) {  // the sun carved into the temple's middle stone
        for (float a = 0; a < 6.283f; a += 0.785f) c.line(20, 20, 20 + 13 * std::cos(a), 20 + 13 * std::sin(a), t.accent);
        c.disc(20, 20, 6, shade(t.rim, 1.1f));
        c.disc(20, 20, 3, t.accent);
    } else {
        c.ball(20, 20, 6, Rgb{255, 150, 50}, 0.9f);
    }
}

// Earth is soft: grain and small stones, no hard bevel, a darker lower edge.
void earth(Cell& c, Rgb base, int seed, int extra) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float f = 0.92f + (noise(x, y, 5, seed) - 0.5f) * 0.35f + (hash01(x, y, seed) - 0.5f) * 0.3f;
            if (y == 0) f += 0.06f;  // only a hint of the cell edge, so earth reads as one mass
            if (y == 39) f -= 0.06f;
            c.set(x, y, shade(base, f));
        }
    const int pebbles = extra == 3 ? 9 : 3;
    for (int k = 0; k < pebbles; ++k) {
        float px = 4 + hash01(k, 7, seed) * 32, py = 4 + hash01(k, 8, seed) * 32;
        float r = extra == 3 ? 2.5f + hash01(k, 9, seed) * 2 : 1.5f + hash01(k, 9, seed);
        c.ball(px, py, r, shade(Pal::Gravel, 0.9f + hash01(k, 10, seed) * 0.4f), 0.3f);
    }
    if (extra == 1) {  // roots
        for (int k = 0; k < 3; ++k) {
            float x = 6 + k * 13, y = 0;
            for (int s = 0; s < 8; ++s) {
                float nx = x + (hash01(k, s, seed + 3) - 0.5f) * 8, ny = y + 5;
                c.line(x, y, nx, ny, Rgb{178, 140, 84});
                x = nx, y = ny;
            }
        }
    } else if (extra == 2) {  // clay streaks
        for (int k = 0; k < 4; ++k) {
            float y = 5 + k * 9;
            c.line(0, y, 40, y + 3, shade(base, 1.2f));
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

void drawThemedTile(Cell& c, int theme, int piece) { themedTile(c, Themes[theme], Pieces[piece], piece); }

void drawEarth(Cell& c, int variant, int reseed) {
    switch (variant) {
        case 0: earth(c, Pal::Earth, 110 + reseed, 0); break;
        case 1: earth(c, Pal::Loam, 111 + reseed, 0); break;
        case 2: earth(c, Pal::Earth, 112 + reseed, 1); break;
        case 3: earth(c, Pal::Clay, 113 + reseed, 2); break;
        case 4: earth(c, Pal::Sand, 114 + reseed, 0); break;
        default: earth(c, Pal::Gravel, 115 + reseed, 3); break;
    }
}

}  // namespace art
