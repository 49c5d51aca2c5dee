// SPDX-License-Identifier: GPL-3.0-or-later
// The things that stand in cells and react: crystals, boulders, crates, bombs, eggs,
// breaking blocks, erasers, teleporters, levers, lifts, and the blast.
#include <array>

#include "tools/gen_art/sheets.h"

namespace art {
namespace {

constexpr float Pi = 3.14159265f;

// Outline shapes of the five cuts, as points on a unit square around the centre.
std::vector<Point> gemOutline(int shape, float cx, float cy, float s) {
    std::vector<Point> pts;
    auto ring = [&](int n, float rx, float ry, float turn) {
        for (int i = 0; i < n; ++i) {
            float a = turn + 2 * Pi * i / n;
            pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
    };
    switch (shape) {
        case 0: ring(8, s, s * 0.92f, Pi / 8); break;            // round brilliant
        case 1: ring(6, s * 0.78f, s, Pi / 2); break;            // tall hexagon
        case 2:                                                  // step cut
            pts = {{cx - s * 0.55f, cy - s}, {cx + s * 0.55f, cy - s}, {cx + s * 0.85f, cy - s * 0.7f},
                   {cx + s * 0.85f, cy + s * 0.7f}, {cx + s * 0.55f, cy + s}, {cx - s * 0.55f, cy + s},
                   {cx - s * 0.85f, cy + s * 0.7f}, {cx - s * 0.85f, cy - s * 0.7f}};
            break;
        case 3: ring(4, s * 0.85f, s, -Pi / 2); break;           // rhombus
        default:                                                 // pointed shard
            pts = {{cx, cy - s}, {cx + s * 0.5f, cy - s * 0.45f}, {cx + s * 0.5f, cy + s * 0.75f},
                   {cx, cy + s}, {cx - s * 0.5f, cy + s * 0.75f}, {cx - s * 0.5f, cy - s * 0.45f}};
            break;
    }
    return pts;
}

constexpr std::array<Rgb, 5> CrystalColours{Pal::Ruby, Pal::Sapphire, Pal::Emerald, Pal::Topaz, Pal::Amethyst};
constexpr std::array<int, 5> CrystalShapes{0, 1, 2, 3, 4};

}  // namespace

// Facets: each outer edge joins the smaller table in the middle; an edge facing the
// light is bright, one facing away dark.
void drawGem(Cell& c, int shape, Rgb colour, float cx, float cy, float size) {
    std::vector<Point> outer = gemOutline(shape, cx, cy, size);
    std::vector<Point> table;
    for (Point p : outer) table.push_back({cx - size * 0.08f + (p.x - cx) * 0.45f, cy - size * 0.1f + (p.y - cy) * 0.45f});
    c.polygon(outer, colour);
    for (size_t i = 0; i < outer.size(); ++i) {
        size_t j = (i + 1) % outer.size();
        float nx = (outer[i].x + outer[j].x) / 2 - cx, ny = (outer[i].y + outer[j].y) / 2 - cy;
        float len = std::sqrt(nx * nx + ny * ny) + 0.001f;
        float light = -(nx + ny) / len * 0.7071f;
        c.polygon({outer[i], outer[j], table[j], table[i]}, shade(colour, 1.0f + 0.5f * light));
    }
    c.polygon(table, shade(colour, 1.3f));
    c.line(table[0].x, table[0].y, table[table.size() / 2].x, table[table.size() / 2].y, shade(colour, 1.5f));
}

void drawGlint(Cell& c, float x, float y, float size) {
    const Rgb glow{255, 255, 220};
    c.line(x - size, y, x + size, y, glow);
    c.line(x, y - size, x, y + size, glow);
    c.line(x - size * 0.4f, y - size * 0.4f, x + size * 0.4f, y + size * 0.4f, glow);
    c.line(x - size * 0.4f, y + size * 0.4f, x + size * 0.4f, y - size * 0.4f, glow);
    c.set(int(x), int(y), Pal::White);
}

void drawCrystal(Cell& c, int which, int glint) {
    drawGem(c, CrystalShapes[which], CrystalColours[which], 20, 21, 14);
    c.outline(Pal::Ink);
    if (glint >= 0) {
        const float sizes[3] = {3, 6, 3};
        const Point spots[3] = {{13, 13}, {15, 12}, {17, 11}};
        drawGlint(c, spots[glint].x, spots[glint].y, sizes[glint]);
    }
}

// Status icon for a collected crystal: the needed crystal's cut in gold, with a tick.
void drawCollectedIcon(Cell& c) {
    drawGem(c, CrystalShapes[2], Pal::Gold, 20, 21, 14);
    c.line(11, 21, 17, 28, Pal::White, 3);
    c.line(17, 28, 30, 12, Pal::White, 3);
    c.outline(Pal::Ink);
}

// Status-line icon, 24 x 24, of crystal `which`: bright once collected, a dim socket of the
// same cut while still needed, so the row reads as the cave's own crystal filling up.
void drawCrystalIcon(Cell& c, int which, bool collected) {
    Rgb colour = collected ? CrystalColours[which] : mix(shade(CrystalColours[which], 0.55f), Rgb{84, 84, 96}, 0.35f);
    drawGem(c, CrystalShapes[which], colour, 12, 12.5f, 11);
    c.outline(collected ? Pal::Ink : Rgb{150, 150, 160});
    if (collected) drawGlint(c, 8, 7, 3);
}

namespace {
// A round stone; `turn` rotates its grain so the rolling frames show it turning.
void stoneBall(Cell& c, float turn, bool banded) {
    const float cx = 20, cy = 21, r = 17;
    float ca = std::cos(turn), sa = std::sin(turn);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float wobble = 1.0f + (noise(std::atan2(dy, dx) * 6 + 10, 0, 1.5f, 7) - 0.5f) * 0.12f;
            float d2 = (dx * dx + dy * dy) / (r * r * wobble * wobble);
            if (d2 > 1.0f) continue;
            float nz = std::sqrt(1.0f - d2);
            float light = std::max(0.0f, (-0.55f * dx / r - 0.6f * dy / r + 0.58f * nz));
            float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;  // texture coordinates turn with the stone
            float grain = noise(u + 40, v + 40, 4, 9) - 0.5f;
            Rgb base = Pal::Stone;
            if (banded && std::fabs(v) < 3.5f) base = Rgb{196, 120, 66};
            if (banded && std::fabs(v) < 1.0f) base = Rgb{230, 170, 90};
            c.set(x, y, shade(base, 0.3f + 0.95f * light + grain * 0.25f));
        }
    c.outline(Pal::Ink);
}
}  // namespace

void drawBoulder(Cell& c) { stoneBall(c, 0.6f, false); }
void drawRollingBoulder(Cell& c, int frame) { stoneBall(c, frame * Pi / 4, true); }

void drawCrate(Cell& c) {
    for (int y = 2; y < 39; ++y)
        for (int x = 2; x < 39; ++x)
            c.set(x, y, shade(Pal::Wood, 0.85f + noise(x * 0.25f, y * 2.5f, 2, 15) * 0.3f));
    for (int k = 0; k < 3; ++k) c.line(3, 12.5f + k * 8, 37, 12.5f + k * 8, shade(Pal::Wood, 0.6f));
    c.bevel(2, 2, 37, 37, 4, 1.35f, 0.55f);
    c.line(7, 7, 33, 33, shade(Pal::Wood, 1.15f), 4);
    c.line(7, 8, 33, 34, shade(Pal::Wood, 0.7f), 1);
    for (int k = 0; k < 4; ++k) c.ball((k % 2) ? 33.5f : 7.5f, (k / 2) ? 33.5f : 7.5f, 1.6f, Pal::Steel, 0.9f);
    c.outline(Pal::Ink);
}

void drawBomb(Cell& c) {
    c.ball(20, 23, 14, Rgb{58, 58, 72}, 0.9f);
    for (int x = 7; x < 34; ++x)
        for (int y = 21; y < 26; ++y)
            if (c.opaque(x, y)) c.set(x, y, shade(Rgb{196, 40, 36}, 0.7f + 0.5f * (1 - std::fabs(x - 17.0f) / 17)));
    c.fillRect(17, 6, 7, 5, shade(Pal::Steel, 0.8f));
    c.bevel(17, 6, 7, 5, 1);
    c.line(21, 6, 25, 2, Rgb{200, 170, 120}, 2);
    drawGlint(c, 27, 3, 3);
    c.outline(Pal::Ink);
}

namespace {
void eggShell(Cell& c) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float dx = (x + 0.5f - 20) / 13.0f, dy = (y + 0.5f - 22) / 16.0f;
            if (dy < 0) dx *= 1.0f + 0.25f * -dy;  // narrower at the top
            float d2 = dx * dx + dy * dy;
            if (d2 > 1) continue;
            float light = std::max(0.0f, -0.5f * dx - 0.6f * dy + 0.6f * std::sqrt(1 - d2));
            Rgb shell = (hash01(x / 2, y / 2, 16) > 0.85f) ? Rgb{150, 186, 140} : Rgb{226, 220, 190};
            c.set(x, y, shade(shell, 0.4f + 0.8f * light));
        }
}
}  // namespace

void drawEgg(Cell& c, int crack) {
    if (crack < 4) {
        eggShell(c);
        const Point path[6] = {{8, 20}, {14, 24}, {18, 19}, {23, 25}, {28, 20}, {33, 23}};
        for (int k = 0; k + 1 < 6 && k < crack * 2; ++k)
            c.line(path[k].x, path[k].y, path[k + 1].x, path[k + 1].y, Pal::Ink, crack >= 3 ? 2 : 1);
        if (crack >= 2) drawGlint(c, 18, 21, float(crack));
    } else {
        // The shell falls apart around the emerald inside.
        drawGem(c, CrystalShapes[2], Pal::Emerald, 20, 21, crack == 4 ? 11 : 14);
        for (int k = 0; k < 3; ++k) {
            float x = 8 + k * 12, y = crack == 4 ? 30.0f : 34.0f;
            c.polygon({{x, y}, {x + 7, y - 3 + k}, {x + 6, y + 4}}, Rgb{226, 220, 190});
        }
    }
    c.outline(Pal::Ink);
}

void drawFragileBlock(Cell& c, int stage) {
    const Rgb plate{146, 158, 180};  // blue-grey, apart from the cream chalk wall
    const int drop = stage * 5;
    if (stage >= 5) {  // the last crumbs on their way down
        for (int k = 0; k < 6; ++k) c.fillRect(4 + k * 6, 30 + (k % 3) * 3, 3, 3, shade(plate, 0.8f));
        return;
    }
    for (int piece = 0; piece < 4; ++piece) {
        int px = (piece % 2) * 20, py = (piece / 2) * 20;
        int sx = stage ? ((piece % 2) ? stage : -stage) : 0, sy = stage ? drop + (piece / 2) * stage : 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                if (stage > 0 && hash01(x / 3 + piece * 7, y / 3, 17 + stage) < stage * 0.12f) continue;
                c.set(px + x + sx, py + y + sy, shade(plate, 0.85f + noise(px + x, py + y, 5, 18) * 0.3f));
            }
        c.bevel(px + sx, py + sy, 20, 20, 1, 1.3f, 0.6f);
    }
    if (stage == 0) {
        c.bevel(0, 0, 40, 40, 2, 1.3f, 0.6f);
        c.line(6, 4, 15, 16, shade(plate, 0.45f));
        c.line(15, 16, 12, 27, shade(plate, 0.45f));
        c.line(15, 16, 30, 21, shade(plate, 0.45f));
        c.line(30, 21, 35, 34, shade(plate, 0.45f));
    }
}

namespace {
void glassPane(Cell& c) {
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 39; ++x) c.set(x, y, shade(Pal::Glass, 0.75f + 0.35f * (1 - (x + y) / 80.0f)));
    c.bevel(1, 1, 38, 38, 3, 1.45f, 0.6f);
    c.line(8, 28, 28, 8, shade(Pal::Glass, 1.6f), 2);
    c.line(16, 32, 32, 16, shade(Pal::Glass, 1.4f), 1);
}
}  // namespace

// Whole, then cracked, then eight shards that fly apart, fall and shrink.
void drawGlassBlock(Cell& c, int stage) {
    if (stage <= 1) {
        glassPane(c);
        if (stage == 1) {
            const Point rays[5] = {{2, 8}, {14, 38}, {38, 30}, {34, 2}, {8, 38}};
            for (Point p : rays) c.line(21, 19, p.x, p.y, Pal::White);
        }
        c.outline(Pal::Ink);
        return;
    }
    // The pane breaks into eight triangles from its middle to its rim; each shrinks about
    // its own centre, moves outward and falls.
    const Point rim[8] = {{1, 1}, {20, 1}, {39, 1}, {39, 20}, {39, 39}, {20, 39}, {1, 39}, {1, 20}};
    const float shrink = 1.0f - 0.15f * (stage - 1), push = (stage - 1) * 1.5f, drop = (stage - 2) * (stage - 2) * 1.2f;
    for (int k = 0; k < 8; ++k) {
        Point a{20, 20}, b = rim[k], d = rim[(k + 1) % 8];
        Point mid{(a.x + b.x + d.x) / 3, (a.y + b.y + d.y) / 3};
        float dx = mid.x - 20, dy = mid.y - 20, len = std::sqrt(dx * dx + dy * dy) + 0.01f;
        auto place = [&](Point p) {
            return Point{mid.x + (p.x - mid.x) * shrink + dx / len * push, mid.y + (p.y - mid.y) * shrink + dy / len * push + drop};
        };
        Point pa = place(a), pb = place(b), pd = place(d);
        c.polygon({pa, pb, pd}, shade(Pal::Glass, 0.85f + 0.12f * (k % 3)));
        c.line(pb.x, pb.y, pd.x, pd.y, shade(Pal::Glass, 1.5f));
    }
    c.outline(Pal::Ink);
}

void drawEraser(Cell& c) {
    const Rgb rubber{232, 128, 148}, sleeve{60, 96, 190};
    for (int y = 8; y < 34; ++y)
        for (int x = 3; x < 37; ++x) c.set(x, y, x < 20 ? sleeve : rubber);
    c.bevel(3, 8, 34, 26, 3, 1.35f, 0.6f);
    for (int x = 4; x < 19; x += 4) c.line(x, 10, x + 3, 31, shade(sleeve, 1.25f));
    for (int y = 8; y < 34; ++y) {  // rounded corners
        if (y < 10 || y > 31) c.clear(3, y), c.clear(36, y);
    }
    c.outline(Pal::Ink);
}

void drawChalkWall(Cell& c) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            c.set(x, y, shade(Pal::Chalk, 0.9f + (hash01(x, y, 23) - 0.5f) * 0.12f + (noise(x, y, 6, 24) - 0.5f) * 0.2f));
    for (int row = 0; row < 3; ++row) {
        int y = row * 13 + 12;
        c.line(0, y, 40, y, shade(Pal::Chalk, 0.65f));
        int off = (row % 2) ? 8 : 24;
        c.line(off, y - 12, off, y, shade(Pal::Chalk, 0.65f));
    }
    c.bevel(0, 0, 40, 40, 2, 1.1f, 0.6f);
    for (int k = 0; k < 3; ++k)  // chalk scribbles
        c.line(6 + k * 10, 30, 11 + k * 10, 34, Rgb{150, 170, 210});
}

// A soft cloud that swells and thins out in an ordered dither, so it fades evenly.
void drawPuff(Cell& c, int stage) {
    constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const float grow = 5 + stage * 2.2f;
    for (int k = 0; k < 6; ++k) {
        float a = k * 2 * Pi / 6 + stage * 0.2f;
        c.ball(20 + std::cos(a) * grow, 21 + std::sin(a) * grow * 0.8f - stage, 7.5f + stage * 0.4f, Rgb{214, 212, 220}, 0.15f);
    }
    c.ball(20, 20 - stage, 8 + stage * 0.5f, Rgb{236, 234, 240}, 0.15f);
    const int holes = stage * 3;  // out of 16
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (c.opaque(x, y) && Bayer[y % 4][x % 4] < holes) c.clear(x, y);
}

void drawTeleporter(Cell& c, int frame) {
    c.fillRect(2, 31, 36, 8, shade(Pal::Steel, 0.8f));
    c.bevel(2, 31, 36, 8, 2);
    for (int y = 2; y < 34; ++y)
        for (int x = 3; x < 37; ++x) {
            float dx = (x + 0.5f - 20) / 16.5f, dy = (y + 0.5f - 17) / 15.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 1) continue;
            if (d > 0.82f) {
                c.set(x, y, shade(Rgb{60, 190, 210}, 1.2f - 0.6f * (dx + dy)));
                continue;
            }
            float a = std::atan2(dy, dx) + d * 5 - frame * (2 * Pi / 3) / 6;  // three arms: six steps turn one arm on
            float swirl = 0.5f + 0.5f * std::sin(a * 3);
            c.set(x, y, mix(Rgb{40, 20, 90}, Rgb{120, 230, 255}, swirl * (1 - d) + 0.1f));
        }
    drawGlint(c, 20, 17, 2 + (frame % 3));
    c.outline(Pal::Ink);
}

// A slab of ice to slide along: a bright, wet upper face and long horizontal streaks, so it
// reads as a floor and not as the glass block.
void drawSlideFloor(Cell& c) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float f = 0.75f + 0.2f * (1 - y / 40.0f) + (noise(x * 0.15f, y * 2.0f, 2, 28) - 0.5f) * 0.25f;
            c.set(x, y, shade(Rgb{110, 170, 220}, f));
        }
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 40; ++x) c.set(x, y, shade(Rgb{200, 240, 255}, 1.0f - y * 0.04f));
    for (int k = 0; k < 3; ++k) {
        int y = 14 + k * 8, x0 = 4 + (k * 13) % 17;
        c.line(float(x0), float(y), float(x0 + 18), float(y), shade(Rgb{200, 240, 255}, 0.95f));
    }
    c.bevel(0, 0, 40, 40, 2, 1.3f, 0.55f);
    drawGlint(c, 30, 3, 3);
}

void drawLever(Cell& c, bool handleRight) {
    c.fillRect(4, 28, 32, 11, shade(Pal::Steel, 0.75f));
    c.bevel(4, 28, 32, 11, 2);
    c.ball(20, 29, 5, shade(Pal::Steel, 0.9f), 0.7f);
    float tipX = handleRight ? 32 : 8;
    c.line(20, 28, tipX, 8, Rgb{90, 84, 80}, 3);
    c.ball(tipX, 7, 5, Rgb{214, 40, 40}, 0.9f);
    // An arrow shows which way the cave turns: down on one side, up on the other.
    Rgb arrow = Pal::HazardYellow;
    float ax = handleRight ? 9 : 31, dir = handleRight ? 1 : -1;
    c.line(ax, 20 - 6 * dir, ax, 20 + 5 * dir, arrow, 2);
    c.polygon({{ax - 4, 20 + 4 * dir}, {ax + 4, 20 + 4 * dir}, {ax, 20 + 9 * dir}}, arrow);
    c.outline(Pal::Ink);
}

// The lift stands in its own cell and reaches into the cell above: its picture is 40 x 80
// and is drawn 40 pixels higher. `raise` lifts the platform from the lower cell's top (0)
// to the upper cell's top (40). Nothing is drawn above the platform, where the load rides.
void drawLift(Cell& c, int raise) {
    const int top = 40 - raise;
    const Rgb metal = shade(Pal::Steel, 0.8f);
    c.fillRect(2, 70, 36, 10, metal);  // base
    c.bevel(2, 70, 36, 10, 2);
    for (int y = top + 6; y < 70; ++y) {  // scissor arms between base and platform
        float t = float(y - top - 6) / std::max(1, 64 - top);
        int span = 14;
        int xl = 20 - span + int(2 * span * std::fabs(std::fmod(t * (1 + raise / 20.0f) * 2, 2.0f) - 1));
        c.set(xl, y, Rgb{70, 74, 86});
        c.set(xl + 1, y, Rgb{150, 156, 170});
        c.set(40 - xl, y, Rgb{70, 74, 86});
        c.set(39 - xl, y, Rgb{150, 156, 170});
    }
    c.fillRect(18, top + 6, 4, 64 - top, Rgb{96, 100, 112});  // piston
    c.fillRect(19, top + 6, 1, 64 - top, Rgb{170, 176, 190});
    for (int x = 0; x < 40; ++x)  // platform with hazard stripes
        for (int y = top; y < top + 6; ++y)
            c.set(x, y, (((x + y) / 5) % 2) ? Pal::HazardYellow : Rgb{40, 38, 44});
    c.bevel(0, top, 40, 6, 1);
}

void drawBlast(Cell& c, int frame) {
    const float r = 10 + frame * 2.5f;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float dx = x + 0.5f - 20, dy = y + 0.5f - 20;
            float d = std::sqrt(dx * dx + dy * dy);
            float ragged = r * (0.8f + 0.4f * noise(std::atan2(dy, dx) * 5 + 9, frame * 3.0f, 1.3f, 26));
            if (d > ragged) continue;
            float t = d / ragged;
            Rgb fire = t < 0.35f ? Rgb{255, 250, 200} : t < 0.7f ? Rgb{255, 190, 40} : Rgb{230, 80, 20};
            float smoke = noise(x, y, 4, 27 + frame) + (frame - 3) * 0.35f;  // smoke in soft clumps at the end
            if (frame >= 4 && smoke > 0.85f) fire = shade(Rgb{100, 92, 90}, 0.8f + 0.4f * noise(x, y, 2, 28));
            c.set(x, y, fire);
        }
}

}  // namespace art
