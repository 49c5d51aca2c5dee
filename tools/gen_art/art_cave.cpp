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

void cracks(Cell& c, int seed, int count) {
    for (int k = 0; k < count; ++k) {
        float x = 4 + hash01(k, 1, seed) * 32, y = 4 + hash01(k, 2, seed) * 32;
        for (int s = 0; s < 6; ++s) {
            float nx = x + (hash01(k, s + 3, seed) - 0.5f) * 10, ny = y + (hash01(k, s + 9, seed) - 0.3f) * 8;
            c.line(x, y, nx, ny, shade(c.get(int(x), int(y)), 0.55f));
            c.line(x + 1, y + 1, nx + 1, ny + 1, shade(c.get(int(x), int(y)), 1.18f));
            x = nx, y = ny;
        }
    }
}

// Irregular stones: the cell is split into a few lumps, each with its own bevel.
void lumpyWall(Cell& c, Rgb base, int seed) {
    stoneTexture(c, base, seed, 0.45f);
    const int split = 14 + int(hash01(1, 1, seed) * 12);
    const int splitLow = 12 + int(hash01(2, 2, seed) * 16);
    auto lump = [&](int x, int y, int w, int h) { c.bevel(x, y, w, h, 2, 1.3f, 0.6f); };
    lump(0, 0, split, 20);
    lump(split, 0, 40 - split, 20);
    lump(0, 20, splitLow, 20);
    lump(splitLow, 20, 40 - splitLow, 20);
}

}  // namespace

void drawRockWall(Cell& c) {
    lumpyWall(c, Pal::Rock, 11);
    cracks(c, 12, 1);
}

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

// The three themed tile sets share one layout: a 3 x 3 frame, a middle and four inner corners.
struct TileTheme {
    Rgb base;
    Rgb trim;
    int seed;
    int style;  // 0 granite blocks, 1 sandstone with carvings, 2 basalt with glowing seams
};

constexpr TileTheme Granite{{108, 116, 134}, {170, 180, 200}, 81, 0};
constexpr TileTheme Sandstone{{196, 156, 92}, {242, 206, 110}, 91, 1};
constexpr TileTheme Basalt{{56, 50, 60}, {255, 118, 34}, 101, 2};

void themeTexture(Cell& c, const TileTheme& t) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float n = noise(x, y, t.style == 1 ? 14 : 7, t.seed);
            float f = 1.0f + (n - 0.5f) * 0.3f + (hash01(x, y, t.seed) - 0.5f) * (t.style == 0 ? 0.22f : 0.08f);
            if (t.style == 1) f += 0.06f * std::sin(y * 0.9f + n * 3);  // strata
            c.set(x, y, shade(t.base, f));
        }
    if (t.style == 2) {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                float s = std::fabs(noise(x, y, 11, t.seed + 5) - 0.5f);
                if (s < 0.035f) c.set(x, y, mix(t.trim, Rgb{255, 220, 120}, 1.0f - s / 0.035f));
                else if (s < 0.07f) c.set(x, y, mix(c.get(x, y), t.trim, 0.45f));
            }
    }
}

struct Edges {
    bool top, left, right, bottom;
    int innerCorner;  // -1 none, 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
};

void themedTile(Cell& c, const TileTheme& t, Edges e) {
    themeTexture(c, t);
    const int d = 4;
    auto lit = [&](int x, int y) { c.set(x, y, shade(c.get(x, y), 1.4f)); };
    auto dark = [&](int x, int y) { c.set(x, y, shade(c.get(x, y), 0.5f)); };
    for (int k = 0; k < d; ++k)
        for (int i = 0; i < 40; ++i) {
            if (e.top) lit(i, k);
            if (e.left && i >= k) lit(k, i);
            if (e.bottom && i >= k) dark(i, 39 - k);
            if (e.right && i >= (e.top ? k + 1 : 0)) dark(39 - k, i);
        }
    if (e.top || e.left || e.right || e.bottom) {
        // A thin trim line just inside the frame's outer edge.
        Rgb trim = t.style == 2 ? shade(t.trim, 0.8f) : t.trim;
        for (int i = 0; i < 40; ++i) {
            if (e.top) c.set(i, d + 1, trim);
            if (e.bottom) c.set(i, 38 - d, shade(trim, 0.75f));
            if (e.left) c.set(d + 1, i, trim);
            if (e.right) c.set(38 - d, i, shade(trim, 0.75f));
        }
    }
    if (e.innerCorner >= 0) {
        int cx = (e.innerCorner % 2) ? 40 - d : 0, cy = (e.innerCorner / 2) ? 40 - d : 0;
        for (int y = cy; y < cy + d; ++y)
            for (int x = cx; x < cx + d; ++x) (e.innerCorner < 2 ? dark(x, y) : lit(x, y));
    }
    if (!e.top && !e.left && !e.right && !e.bottom && e.innerCorner < 0) {
        // The middle tile carries the theme's mark.
        if (t.style == 0) {
            c.bevel(8, 8, 24, 24, 2, 1.25f, 0.65f);
        } else if (t.style == 1) {
            for (float a = 0; a < 12.0f; a += 0.05f) {
                float r = 2 + a * 1.1f;
                c.set(int(20 + r * std::cos(a)), int(20 + r * std::sin(a)), shade(t.base, 0.55f));
                c.set(int(21 + r * std::cos(a)), int(21 + r * std::sin(a)), shade(t.trim, 1.1f));
            }
        } else {
            c.ball(20, 20, 5, Rgb{255, 150, 50}, 0.9f);
        }
    }
}

// Earth is soft: grain and small stones, no hard bevel, a darker lower edge.
void earth(Cell& c, Rgb base, int seed, int extra) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float f = 0.92f + (noise(x, y, 5, seed) - 0.5f) * 0.35f + (hash01(x, y, seed) - 0.5f) * 0.3f;
            if (y < 2) f += 0.15f;
            if (y > 37) f -= 0.2f;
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

void drawThemedTile(Cell& c, int theme, int piece) { themedTile(c, Themes[theme], Pieces[piece]); }

void drawEarth(Cell& c, int variant) {
    switch (variant) {
        case 0: earth(c, Pal::Earth, 110, 0); break;
        case 1: earth(c, Pal::Loam, 111, 0); break;
        case 2: earth(c, Pal::Earth, 112, 1); break;
        case 3: earth(c, Pal::Clay, 113, 2); break;
        case 4: earth(c, Pal::Sand, 114, 0); break;
        default: earth(c, Pal::Gravel, 115, 3); break;
    }
}

}  // namespace art
