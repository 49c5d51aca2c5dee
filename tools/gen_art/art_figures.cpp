// SPDX-License-Identifier: GPL-3.0-or-later
// The figures: the two miners the player steers, the four monsters, the mouse pointer.
#include "tools/gen_art/sheets.h"

namespace art {
namespace {

// Paints the figures into cells from simple shapes, laid from back to front so that later ones
// hide the joins of earlier ones. drawFigure() picks an Outfit and a view, and the step moves the
// limbs while the body rises one pixel; drawMonster() hands its frame to one painter per type. The
// outline comes after all the shapes, so it follows the finished silhouette, and only the
// left-facing miner is flipped after that. No state is kept between calls.
struct Outfit {
    Rgb helmet, shirt, trousers, boots, hair;
    bool ponytail;
};

constexpr Rgb Skin{236, 184, 140};
constexpr Outfit Man{{236, 188, 40}, {52, 96, 186}, {60, 70, 110}, {92, 58, 36}, {96, 60, 30}, false};
constexpr Outfit Woman{{236, 188, 40}, {42, 150, 96}, {120, 72, 48}, {92, 58, 36}, {206, 92, 40}, true};

// Swaps each pixel of the left half with its partner in the right half, so both are read before
// either is written. Magenta stands for transparent and is passed on as a cleared pixel. In a cell
// 40 wide, column 11 trades with column 28.
void mirror(Cell& c) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w / 2; ++x) {
            Rgb a = c.get(x, y), b = c.get(c.w - 1 - x, y);
            a == Magenta ? c.clear(c.w - 1 - x, y) : c.set(c.w - 1 - x, y, a);
            b == Magenta ? c.clear(x, y) : c.set(x, y, b);
        }
}

// The miner stands in the cell's inner 32 rows (4 to 36) with a large head, so the face
// reads at a glance: white eyes with dark pupils, brows, nose and mouth.
constexpr float HeadY = 15.5f, HeadR = 9.0f;
constexpr Rgb Mouth{150, 64, 60};

// The upper part of an ellipse centred on row 12.5, since the loop stops at row 11. Brightness
// falls towards the lower right: about 1.3 at the left rim and 0.75 at the right one.
void helmet(Cell& c, const Outfit& o, float cx, float rx) {
    for (int y = 4; y < 12; ++y)
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - 12.5f) / 8.0f;
            if (dx * dx + dy * dy <= 1) c.set(x, y, shade(o.helmet, 1.3f - 0.55f * (dx + dy + 1) / 2));
        }
}

void boot(Cell& c, float x, float y, const Outfit& o, float toe) {
    c.ellipse(x + toe, y, 3.5f, 2.0f, o.boots);
    c.set(int(x + toe) - 1, int(y) - 1, shade(o.boots, 1.4f));
}

// lookX must be 0 or 1: the pupil is two pixels wide in a white of three, so a larger shift would
// push it out of the eye.
void eye(Cell& c, int x, int y, int lookX, const Outfit& o) {
    c.fillRect(x, y, 3, 4, Pal::White);
    c.fillRect(x + lookX, y + 1, 2, 3, Pal::Ink);
    c.set(x + lookX, y + 1, Rgb{120, 150, 210});  // a glint in the pupil
    c.fillRect(x - 1, y - 2, 4, 1, shade(o.hair, 0.7f));  // brow
}

// Facing right; the left-facing frames are its mirror image.
void sideView(Cell& c, const Outfit& o, int step) {
    // The step's sign says which leg leads, and its size scales the stride. With step 1 the near
    // leg ends at x = 25.5 and the far one at 14.5; with 0 both hang straight and the body does
    // not rise.
    const float swing = 4.5f * step, bob = step != 0 ? -1.0f : 0.0f;
    const Rgb farTrousers = shade(o.trousers, 0.7f), farShirt = shade(o.shirt, 0.7f);
    c.line(19, 30, 19 - swing, 34.5f, farTrousers, 6);  // far leg and arm first
    boot(c, 19 - swing, 35.5f, o, 1.5f);
    c.line(19, 24 + bob, 19 - swing * 0.8f, 29.5f + bob, farShirt, 4);
    c.ellipse(20, 26.5f + bob, 7.5f, 5.5f, o.shirt);  // torso
    c.fillRect(13, 28 + int(bob), 15, 3, o.trousers);
    c.fillRect(13, 28 + int(bob), 15, 1, shade(o.trousers, 0.6f));  // belt
    c.line(21, 30, 21 + swing, 34.5f, o.trousers, 6);
    boot(c, 21 + swing, 35.5f, o, 1.5f);
    c.line(21, 24 + bob, 22 + swing * 0.8f, 29.5f + bob, shade(o.shirt, 1.15f), 4);
    c.disc(22 + swing * 0.8f, 30.5f + bob, 2, Skin);
    if (o.ponytail) c.polygon({{13, 13}, {8, 16}, {7, 25}, {10, 24}, {14, 18}}, o.hair);
    c.ball(20, HeadY + bob, HeadR, Skin, 0.2f);
    c.ellipse(14, HeadY + bob, 3, 5.5f, o.hair);  // hair at the back of the head
    // HeadY + bob is 15.5 or 14.5, so the face sits at row 15 or 14 and moves by exactly one pixel
    // along with the head.
    const int y = int(HeadY + bob);
    eye(c, 23, y - 2, 1, o);
    c.fillRect(28, y + 1, 2, 2, shade(Skin, 0.8f));  // nose
    c.line(23, y + 5, 26, y + 5, Mouth);
    helmet(c, o, 20, 9.5f);
    c.fillRect(11, 11 + int(bob), 21, 2, shade(o.helmet, 0.75f));  // brim, longer in front
    c.disc(28, 8 + bob, 2.5f, Rgb{255, 250, 200});                   // lamp
    c.set(27, 7 + int(bob), Pal::White);
}

// Serves both the front and the back view. Only the sign of step counts here: a negative one lifts
// the left foot by two pixels, a positive one the right foot.
void frontView(Cell& c, const Outfit& o, int step, bool back) {
    const float liftL = step < 0 ? 2.0f : 0, liftR = step > 0 ? 2.0f : 0, bob = step != 0 ? -1.0f : 0.0f;
    c.line(16.5f, 30, 16.5f, 34.5f - liftL, o.trousers, 6);
    c.line(23.5f, 30, 23.5f, 34.5f - liftR, o.trousers, 6);
    boot(c, 17, 35.5f - liftL, o, -0.5f);
    boot(c, 23, 35.5f - liftR, o, 0.5f);
    // Each arm takes the lift of the opposite leg, as in a natural walk. At step 1 the right boot
    // rises from 35.5 to 33.5, and the left hand from 30.5 to 27.5 with the bob included.
    c.line(12.5f, 24 + bob, 12, 29.5f - liftR + bob, shade(o.shirt, 0.85f), 4);
    c.line(27.5f, 24 + bob, 28, 29.5f - liftL + bob, shade(o.shirt, 0.85f), 4);
    c.disc(12, 30.5f - liftR + bob, 2, Skin);
    c.disc(28, 30.5f - liftL + bob, 2, Skin);
    c.ellipse(20, 26.5f + bob, 8.5f, 5.5f, o.shirt);
    c.fillRect(12, 28 + int(bob), 17, 3, o.trousers);
    c.fillRect(12, 28 + int(bob), 17, 1, shade(o.trousers, 0.6f));
    if (back) {
        c.fillRect(15, 22 + int(bob), 10, 7, Rgb{120, 84, 50});  // backpack
        c.bevel(15, 22 + int(bob), 10, 7, 1);
    } else {
        c.fillRect(17, 24 + int(bob), 7, 4, shade(o.trousers, 1.15f));  // bib of the overalls
    }
    // Drawn over the backpack but before the head. The head reaches down to about row 24.5 when
    // standing, so only the tip of the tail shows below it.
    if (o.ponytail && back) c.polygon({{18, 14}, {22, 14}, {22, 24}, {20, 26}, {18, 24}}, o.hair);
    if (o.ponytail && !back) {
        c.ellipse(11.5f, 17, 2, 5.5f, o.hair);
        c.ellipse(28.5f, 17, 2, 5.5f, o.hair);
    }
    c.ball(20, HeadY + bob, HeadR, back ? o.hair : Skin, 0.2f);
    if (!back) {
        const int y = int(HeadY + bob);
        // The eyes fill columns 15 to 17 and 22 to 24, which mirror each other across a cell 40
        // wide. The differing lookX values keep the pupils symmetric as well, at 15 to 16 and 23
        // to 24.
        eye(c, 15, y - 2, 0, o);
        eye(c, 22, y - 2, 1, o);
        c.fillRect(19, y + 2, 2, 1, shade(Skin, 0.78f));  // nose
        c.line(18, y + 5, 21, y + 5, Mouth);
        c.set(17, y + 4, Mouth), c.set(22, y + 4, Mouth);  // a smile
    }
    helmet(c, o, 20, 10);
    c.fillRect(10, 11 + int(bob), 21, 2, shade(o.helmet, 0.75f));
    if (!back) c.disc(20, 7.5f + bob, 2.5f, Rgb{255, 250, 200}), c.set(19, 6 + int(bob), Pal::White);
}

}  // namespace

// dir 0 is the side view as drawn, 3 the same view mirrored, 1 the back, and other values the
// front. A figure other than 0 wears the second outfit.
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
            // Above row 17 the stone is a half disc of radius 11, below it a plain block 22 wide.
            // Row 6, the top one, keeps only columns 17 to 22.
            if (y < 17 && dx * dx + dy * dy > 1) continue;
            c.set(x, y, shade(Rgb{150, 150, 160}, 1.1f - 0.4f * (x - 9) / 22.0f + (hash01(x, y, 31) - 0.5f) * 0.1f));
        }
    c.bevel(9, 17, 22, 19, 1);
    drawBlockText(c, "RIP", 12, 14, 1, Pal::Ink, Pal::Ink, 0);
    c.line(20, 25, 20, 33, shade(Pal::Ink, 2.0f), 2);
    c.line(16, 28, 24, 28, shade(Pal::Ink, 2.0f), 2);
    // The miner's helmet, lamp and all, left at the foot of the stone.
    for (int y = 28; y < 36; ++y)
        for (int x = 22; x < 38; ++x) {
            // The centre lies at row 36, just under the last row of the loop, so only the upper
            // half of the ellipse appears, resting on its brim.
            float dx = (x + 0.5f - 30) / 7.5f, dy = (y + 0.5f - 36) / 7.0f;
            if (dx * dx + dy * dy <= 1) c.set(x, y, shade(Man.helmet, 1.3f - 0.55f * (dx + dy + 1) / 2));
        }
    c.fillRect(21, 35, 18, 2, shade(Man.helmet, 0.7f));
    c.disc(30, 31.5f, 2, Rgb{255, 250, 200});
    c.outline(Pal::Ink);
}

namespace {

// gap is half the distance between the eyes, measured from x = 20. Both pupils shift the same way,
// right and down, so the eyes share one gaze.
void eyes(Cell& c, float y, float gap, Rgb white, Rgb pupil) {
    c.disc(20 - gap, y, 2.6f, white);
    c.disc(20 + gap, y, 2.6f, white);
    c.disc(20 - gap + 0.8f, y + 0.5f, 1.2f, pupil);
    c.disc(20 + gap + 0.8f, y + 0.5f, 1.2f, pupil);
}

void emberBeetle(Cell& c, int frame) {
    const Rgb shell{150, 30, 24}, glow{255, 160, 40};
    for (int k = 0; k < 3; ++k) {  // six legs, scuttling
        // Neighbouring legs alternate, and the right side uses the opposite sign. In frame 0 the
        // first left foot is at y = 22.5 and the first right foot at 27.5; the next frame swaps
        // them.
        float off = ((frame + k) % 2) ? 2.5f : -2.5f;
        float y = 22 + k * 5;
        c.line(9, y, 3, y + off + 3, Rgb{60, 20, 16}, 2);
        c.line(31, y, 37, y - off + 3, Rgb{60, 20, 16}, 2);
    }
    c.ball(20, 25, 12, shell, 0.5f);
    c.line(20, 14, 20, 36, Pal::Ink);
    for (int k = 0; k < 4; ++k) {  // glowing cracks that pulse
        float y = 19 + k * 4.5f;
        // Brightness runs from 0.8 to 1.4 over four frames. The brightest crack is k = 3 in frame
        // 0 and k = 2 in frame 1, so the glow climbs towards the head.
        Rgb g = shade(glow, 0.8f + 0.2f * ((frame + k) % 4));
        c.line(12 + k, y, 17, y + 2, g);
        c.line(28 - k, y, 23, y + 2, g);
    }
    c.ball(20, 12, 6, Rgb{70, 24, 20}, 0.4f);
    c.line(17, 8, 12, 2 + frame % 2, Rgb{60, 20, 16});
    c.line(23, 8, 28, 2 + frame % 2, Rgb{60, 20, 16});
    eyes(c, 11, 3, Rgb{255, 230, 90}, Pal::Ink);
}

// A dome of jelly sitting on the floor, squashing and stretching as it creeps.
void blueJelly(Cell& c, int frame) {
    const float squash[4] = {0, 1.5f, 3, 1.5f};
    const float rx = 16 + squash[frame], ry = 21 - squash[frame] * 1.5f;
    // The body is cut where dy passes 0.35, which is row 38 whatever ry is. From frame 0 to frame
    // 2 the top sinks from 9.65 to about 15.7 while the underside stays put.
    const float cy = 38 - 0.35f * ry;  // the flat underside rests on the cell's floor
    const Rgb jelly{60, 120, 230};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            float dx = (x + 0.5f - 20) / rx, dy = (y + 0.5f - cy) / ry;
            if (dy > 0.35f || dx * dx + dy * dy > 1) continue;
            float light = std::max(0.0f, -0.5f * dx - 0.7f * dy);
            c.set(x, y, shade(jelly, 0.6f + 0.7f * light));
        }
    drawGem(c, 1, Pal::Sapphire, 27, cy, 4);  // the crystal it leaves behind, deep inside
    c.ellipse(13, cy - ry * 0.65f, 3, 2, Rgb{200, 230, 255});
    eyes(c, cy - ry * 0.35f, 4.5f, Pal::White, Pal::Ink);
}

void goldenSpiker(Cell& c, int frame) {
    // Gives 3, 5, 4, 5 for frames 0 to 3, so the spike tips lie 16 to 18 pixels from the centre
    // and stay inside the cell.
    const float pulse = 3 + (frame % 2) * 2 + (frame == 2 ? 1 : 0);
    for (int k = 0; k < 10; ++k) {
        float a = k * 3.14159f / 5 + frame * 0.15f;
        float x = 20 + std::cos(a) * (13 + pulse), y = 21 + std::sin(a) * (13 + pulse);
        // The base corners lie at radius 11, under the ball of radius 12.5 drawn next, so the
        // spikes seem to grow out of the body.
        c.polygon({{20 + std::cos(a - 0.3f) * 11, 21 + std::sin(a - 0.3f) * 11}, {x, y},
                   {20 + std::cos(a + 0.3f) * 11, 21 + std::sin(a + 0.3f) * 11}},
                  k % 2 ? Pal::Emerald : shade(Pal::Emerald, 0.7f));
    }
    c.ball(20, 21, 12.5f, Pal::Gold, 0.8f);
    eyes(c, 19, 4.5f, Pal::White, Pal::Ink);
    c.line(16, 27, 24, 27, Pal::Ink);
}

void caveBat(Cell& c, int frame) {
    // Vertical shift of the wing tips: up, nearly level, down, nearly level. The outer points move
    // by all of it, the trailing one by 0.3 of it and the roots not at all, so the wing swings
    // from the body.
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

// frame must be 0 to 3, because the bat and the jelly use it to index tables of four entries. A
// type outside 0 to 2 draws the spiker.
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
    // The white shape serves as a mask: only its opaque pixels are recoloured, fading from white
    // at the tip towards ice, half way at row 20.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (c.opaque(x, y)) c.set(x, y, mix(Pal::White, Pal::Ice, y / 40.0f));
    c.outline(Pal::Ink);
}

}  // namespace art
