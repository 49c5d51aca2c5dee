// The figures: the two miners the player steers, the four monsters, the mouse pointer.
#include "tools/gen_art/sheets.h"

namespace art {
namespace {

struct Outfit {
    Rgb helmet, shirt, trousers, boots, hair;
    bool ponytail;
};

constexpr Rgb Skin{236, 184, 140};
constexpr Outfit Man{{236, 188, 40}, {52, 96, 186}, {60, 70, 110}, {92, 58, 36}, {96, 60, 30}, false};
constexpr Outfit Woman{{236, 188, 40}, {42, 150, 96}, {120, 72, 48}, {92, 58, 36}, {206, 92, 40}, true};

void mirror(Cell& c) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w / 2; ++x) {
            Rgb a = c.get(x, y), b = c.get(c.w - 1 - x, y);
            a == Magenta ? c.clear(c.w - 1 - x, y) : c.set(c.w - 1 - x, y, a);
            b == Magenta ? c.clear(x, y) : c.set(x, y, b);
        }
}

void block(Cell& c, int x, int y, int w, int h, Rgb col) {
    c.fillRect(x, y, w, h, col);
    c.bevel(x, y, w, h, 1, 1.25f, 0.7f);
}

void leg(Cell& c, float hipX, float footX, float footY, const Outfit& o) {
    c.line(hipX, 29, footX, footY - 2, o.trousers, 4);
    c.fillRect(int(footX) - 2, int(footY) - 2, 5, 3, o.boots);
}

// Facing right; the left-facing frames are its mirror image.
void sideView(Cell& c, const Outfit& o, int step) {
    float swing = 4.5f * step;
    leg(c, 19, 20 - swing, 38, o);
    c.line(20, 19, 20 - swing * 0.8f, 26, shade(o.shirt, 0.7f), 3);  // far arm
    block(c, 15, 17, 10, 13, o.shirt);
    c.fillRect(15, 25, 10, 5, o.trousers);
    leg(c, 21, 20 + swing, 38, o);
    c.line(21, 19, 21 + swing * 0.8f + 1, 26, o.shirt, 3);  // near arm
    c.disc(21 + swing * 0.8f + 1, 27, 1.8f, Skin);
    if (o.ponytail) c.ellipse(12.5f, 14, 3, 5, o.hair);
    c.ball(20, 11, 6.5f, Skin, 0.3f);
    c.set(23, 11, Pal::Ink);
    c.set(23, 10, Pal::Ink);
    for (int y = 2; y < 10; ++y)  // helmet: upper half of a ball, brim forward, lamp in front
        for (int x = 12; x < 29; ++x) {
            float dx = (x + 0.5f - 20) / 7.5f, dy = (y + 0.5f - 10) / 7.5f;
            if (dx * dx + dy * dy <= 1) c.set(x, y, shade(o.helmet, 1.25f - 0.5f * (dx + dy + 1) / 2));
        }
    c.fillRect(13, 9, 16, 2, shade(o.helmet, 0.8f));
    c.disc(27, 6.5f, 2, Pal::White);
    c.fillRect(14, 10, 4, 4, o.hair);
}

void frontView(Cell& c, const Outfit& o, int step, bool back) {
    float liftL = step < 0 ? 2.5f : 0, liftR = step > 0 ? 2.5f : 0;
    leg(c, 17, 16.5f, 38 - liftL, o);
    leg(c, 23, 23.5f, 38 - liftR, o);
    block(c, 14, 17, 12, 13, o.shirt);
    c.fillRect(14, 25, 12, 5, o.trousers);
    if (!back) c.fillRect(17, 20, 6, 5, shade(o.trousers, 1.1f));  // bib of the overalls
    c.line(13, 19, 12, 26 - liftR, o.shirt, 3);
    c.line(27, 19, 28, 26 - liftL, o.shirt, 3);
    c.disc(12, 27 - liftR, 1.8f, Skin);
    c.disc(28, 27 - liftL, 1.8f, Skin);
    if (o.ponytail && back) c.ellipse(20, 17, 3, 5, o.hair);
    if (o.ponytail && !back) {
        c.ellipse(13.5f, 13, 2, 4, o.hair);
        c.ellipse(26.5f, 13, 2, 4, o.hair);
    }
    c.ball(20, 11.5f, 6.5f, back ? o.hair : Skin, 0.3f);
    if (!back) {
        c.set(18, 12, Pal::Ink), c.set(18, 11, Pal::Ink);
        c.set(22, 12, Pal::Ink), c.set(22, 11, Pal::Ink);
        c.line(19, 15, 21, 15, Rgb{170, 90, 80});
    }
    for (int y = 2; y < 10; ++y)
        for (int x = 12; x < 29; ++x) {
            float dx = (x + 0.5f - 20) / 8.0f, dy = (y + 0.5f - 10) / 7.5f;
            if (dx * dx + dy * dy <= 1) c.set(x, y, shade(o.helmet, 1.25f - 0.5f * (dx + dy + 1) / 2));
        }
    c.fillRect(11, 9, 18, 2, shade(o.helmet, 0.8f));
    if (!back) c.disc(20, 5.5f, 2.2f, Pal::White);
}

}  // namespace

void drawFigure(Cell& c, int figure, int dir, int step) {
    const Outfit& o = figure == 0 ? Man : Woman;
    if (dir == 0 || dir == 3) sideView(c, o, step);
    else frontView(c, o, step, dir == 1);
    c.outline(Pal::Ink);
    if (dir == 3) mirror(c);
}

// A small grave where the miner fell.
void drawDeadPlayer(Cell& c) {
    c.ellipse(20, 37, 17, 4, Rgb{70, 110, 50});
    for (int y = 6; y < 36; ++y)
        for (int x = 9; x < 31; ++x) {
            float dx = (x + 0.5f - 20) / 11.0f, dy = (y + 0.5f - 17) / 11.0f;
            if (y < 17 && dx * dx + dy * dy > 1) continue;
            c.set(x, y, shade(Rgb{150, 150, 160}, 1.1f - 0.4f * (x - 9) / 22.0f + (hash01(x, y, 31) - 0.5f) * 0.1f));
        }
    c.bevel(9, 17, 22, 19, 1);
    drawBlockText(c, "RIP", 12, 14, 1, Pal::Ink, Pal::Ink, 0);
    c.line(20, 25, 20, 33, shade(Pal::Ink, 2.0f), 2);
    c.line(16, 28, 24, 28, shade(Pal::Ink, 2.0f), 2);
    c.outline(Pal::Ink);
}

namespace {

void eyes(Cell& c, float y, float gap, Rgb white, Rgb pupil) {
    c.disc(20 - gap, y, 2.6f, white);
    c.disc(20 + gap, y, 2.6f, white);
    c.disc(20 - gap + 0.8f, y + 0.5f, 1.2f, pupil);
    c.disc(20 + gap + 0.8f, y + 0.5f, 1.2f, pupil);
}

void emberBeetle(Cell& c, int frame) {
    const Rgb shell{150, 30, 24}, glow{255, 160, 40};
    for (int k = 0; k < 3; ++k) {  // six legs, scuttling
        float off = ((frame + k) % 2) ? 2.5f : -2.5f;
        float y = 22 + k * 5;
        c.line(9, y, 3, y + off + 3, Rgb{60, 20, 16}, 2);
        c.line(31, y, 37, y - off + 3, Rgb{60, 20, 16}, 2);
    }
    c.ball(20, 25, 12, shell, 0.5f);
    c.line(20, 14, 20, 36, Pal::Ink);
    for (int k = 0; k < 4; ++k) {  // glowing cracks that pulse
        float y = 19 + k * 4.5f;
        Rgb g = shade(glow, 0.8f + 0.2f * ((frame + k) % 4));
        c.line(12 + k, y, 17, y + 2, g);
        c.line(28 - k, y, 23, y + 2, g);
    }
    c.ball(20, 12, 6, Rgb{70, 24, 20}, 0.4f);
    c.line(17, 8, 12, 2 + frame % 2, Rgb{60, 20, 16});
    c.line(23, 8, 28, 2 + frame % 2, Rgb{60, 20, 16});
    eyes(c, 11, 3, Rgb{255, 230, 90}, Pal::Ink);
}

void blueJelly(Cell& c, int frame) {
    const float squash[4] = {0, 1.5f, 3, 1.5f};
    const float rx = 14 + squash[frame], ry = 14 - squash[frame];
    const Rgb jelly{60, 120, 230};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float dx = (x + 0.5f - 20) / rx, dy = (y + 0.5f - (38 - ry)) / ry;
            if (dy > 0.35f || dx * dx + dy * dy > 1) continue;
            float light = std::max(0.0f, -0.5f * dx - 0.7f * dy);
            c.set(x, y, shade(jelly, 0.6f + 0.7f * light));
        }
    drawGem(c, 1, Pal::Sapphire, 20, 31 - ry * 0.4f, 5);  // the crystal it leaves behind
    c.ellipse(14, 38 - ry * 1.45f, 3, 2, Rgb{200, 230, 255});
    eyes(c, 38 - ry * 1.1f, 4.5f, Pal::White, Pal::Ink);
}

void goldenSpiker(Cell& c, int frame) {
    const float pulse = 3 + (frame % 2) * 2 + (frame == 2 ? 1 : 0);
    for (int k = 0; k < 10; ++k) {
        float a = k * 3.14159f / 5 + frame * 0.15f;
        float x = 20 + std::cos(a) * (11 + pulse), y = 21 + std::sin(a) * (11 + pulse);
        c.polygon({{20 + std::cos(a - 0.3f) * 9, 21 + std::sin(a - 0.3f) * 9}, {x, y},
                   {20 + std::cos(a + 0.3f) * 9, 21 + std::sin(a + 0.3f) * 9}},
                  k % 2 ? Pal::Emerald : shade(Pal::Emerald, 0.7f));
    }
    c.ball(20, 21, 11, Pal::Gold, 0.8f);
    eyes(c, 19, 4, Pal::White, Pal::Ink);
    c.line(16, 26, 24, 26, Pal::Ink);
}

void caveBat(Cell& c, int frame) {
    const float tip[4] = {-9, -2, 6, -2};
    const Rgb wing{110, 56, 150}, body{150, 80, 200};
    const float t = tip[frame];
    for (int side = -1; side <= 1; side += 2) {
        float s = float(side);
        c.polygon({{20 + 4 * s, 16}, {20 + 12 * s, 14 + t}, {20 + 19 * s, 18 + t}, {20 + 15 * s, 24 + t * 0.3f},
                   {20 + 11 * s, 21}, {20 + 7 * s, 25}},
                  wing);
        c.line(20 + 4 * s, 17, 20 + 19 * s, 18 + t, shade(wing, 0.6f));
    }
    c.ball(20, 21, 7, body, 0.4f);
    c.polygon({{14, 16}, {15, 9}, {18, 14}}, body);
    c.polygon({{26, 16}, {25, 9}, {22, 14}}, body);
    eyes(c, 19, 3, Rgb{255, 70, 60}, Pal::Ink);
    c.set(19, 25, Pal::White), c.set(21, 25, Pal::White);
}

}  // namespace

void drawMonster(Cell& c, int type, int frame) {
    switch (type) {
        case 0: caveBat(c, frame); break;
        case 1: emberBeetle(c, frame); break;
        case 2: blueJelly(c, frame); break;
        default: goldenSpiker(c, frame); break;
    }
    c.outline(Pal::Ink);
}

void drawPointer(Cell& c) {
    c.polygon({{1, 1}, {1, 23}, {6.5f, 18}, {10.5f, 27}, {14.5f, 25}, {10.5f, 16.5f}, {18, 16.5f}}, Pal::White);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (c.opaque(x, y)) c.set(x, y, mix(Pal::White, Pal::Ice, y / 40.0f));
    c.outline(Pal::Ink);
}

}  // namespace art
