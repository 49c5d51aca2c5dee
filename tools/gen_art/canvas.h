// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing on one cell of a sheet: clipped to the cell, lit from the top left, and
// never producing a colour the 16-bit screen would mistake for the transparent magenta.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/common/bmp_writer.h"

namespace art {

inline int clampByte(float v) { return std::clamp(int(std::lround(v)), 0, 255); }

inline Rgb rgb(float r, float g, float b) { return {uint8_t(clampByte(r)), uint8_t(clampByte(g)), uint8_t(clampByte(b))}; }

inline Rgb mix(Rgb a, Rgb b, float t) {
    return rgb(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t);
}

// Brightness factor: below 1 darkens, above 1 brightens towards white.
inline Rgb shade(Rgb c, float f) {
    if (f <= 1.0f) return rgb(c.r * f, c.g * f, c.b * f);
    return mix(c, Rgb{255, 255, 255}, std::min(f - 1.0f, 1.0f));
}

// Deterministic pixel noise in 0..1, so every build draws the same pictures.
inline float hash01(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise with features about `scale` pixels across.
inline float noise(float x, float y, float scale, int seed) {
    float fx = x / scale, fy = y / scale;
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// The same, repeating every 40 pixels (one cell) in both directions, so that a texture
// made of it runs on from one cell into the next; `scale` must divide 40.
inline float cellNoise(float x, float y, int scale, int seed) {
    const int period = 40 / scale;
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    float fx = x / scale, fy = y / scale;
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = hash01(wrap(ix), wrap(iy), seed), b = hash01(wrap(ix + 1), wrap(iy), seed);
    float c = hash01(wrap(ix), wrap(iy + 1), seed), d = hash01(wrap(ix + 1), wrap(iy + 1), seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// 0 at the cell's border rising to 1 at `margin` pixels in: what a variant changes is
// weighted by it, so every variant meets its neighbours with the same border.
inline float insideWeight(int x, int y, float margin) {
    float d = float(std::min(std::min(x, 39 - x), std::min(y, 39 - y)));
    return std::clamp(d / margin, 0.0f, 1.0f);
}

struct Point {
    float x, y;
};

// A rectangle of a sheet addressed in its own coordinates.
struct Cell {
    Picture* sheet = nullptr;
    int ox = 0, oy = 0, w = 0, h = 0;

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    bool opaque(int x, int y) const { return inside(x, y) && !(get(x, y) == Magenta); }
    Rgb get(int x, int y) const { return inside(x, y) ? sheet->get(ox + x, oy + y) : Magenta; }

    // Colours that 16-bit 5-6-5 pixels would fold onto the key are moved off it;
    // the key itself, written on purpose, punches a hole.
    void set(int x, int y, Rgb c) {
        if (!inside(x, y)) return;
        if (!(c == Magenta) && (c.r >> 3) == 31 && (c.g >> 2) == 0 && (c.b >> 3) == 31) c.g = 8;
        sheet->set(ox + x, oy + y, c);
    }
    void clear(int x, int y) {
        if (inside(x, y)) sheet->set(ox + x, oy + y, Magenta);
    }
    void blend(int x, int y, Rgb c, float a) {
        if (!opaque(x, y)) return;
        set(x, y, mix(get(x, y), c, a));
    }

    void fillRect(int x, int y, int rw, int rh, Rgb c) {
        for (int j = y; j < y + rh; ++j)
            for (int i = x; i < x + rw; ++i) set(i, j, c);
    }
    void clearAll() {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) clear(i, j);
    }

    // A ball lit from the top left; `base` is the colour at the half-lit point.
    void ball(float cx, float cy, float r, Rgb base, float shine = 0.6f) {
        for (int j = int(cy - r) - 1; j <= int(cy + r) + 1; ++j)
            for (int i = int(cx - r) - 1; i <= int(cx + r) + 1; ++i) {
                float nx = (i + 0.5f - cx) / r, ny = (j + 0.5f - cy) / r;
                float d2 = nx * nx + ny * ny;
                if (d2 > 1.0f) continue;
                float nz = std::sqrt(1.0f - d2);
                float light = std::max(0.0f, -0.55f * nx - 0.6f * ny + 0.58f * nz);
                float f = 0.35f + 0.95f * light;
                Rgb c = shade(base, f);
                float highlight = std::pow(std::max(0.0f, light), 18.0f) * shine;
                set(i, j, mix(c, Rgb{255, 255, 240}, highlight));
            }
    }

    void disc(float cx, float cy, float r, Rgb c) { ellipse(cx, cy, r, r, c); }
    void ellipse(float cx, float cy, float rx, float ry, Rgb c) {
        for (int j = int(cy - ry) - 1; j <= int(cy + ry) + 1; ++j)
            for (int i = int(cx - rx) - 1; i <= int(cx + rx) + 1; ++i) {
                float nx = (i + 0.5f - cx) / rx, ny = (j + 0.5f - cy) / ry;
                if (nx * nx + ny * ny <= 1.0f) set(i, j, c);
            }
    }

    // Even-odd scanline fill through pixel centres.
    void polygon(const std::vector<Point>& pts, Rgb c) {
        if (pts.size() < 3) return;
        for (int j = 0; j < h; ++j) {
            float yc = j + 0.5f;
            std::vector<float> xs;
            for (size_t k = 0; k < pts.size(); ++k) {
                Point a = pts[k], b = pts[(k + 1) % pts.size()];
                if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc))
                    xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2)
                for (int i = int(std::ceil(xs[k] - 0.5f)); i <= int(std::floor(xs[k + 1] - 0.5f)); ++i) set(i, j, c);
        }
    }

    void line(float x0, float y0, float x1, float y1, Rgb c, float width = 1.0f) {
        float len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
        int steps = std::max(1, int(len * 2));
        for (int s = 0; s <= steps; ++s) {
            float t = float(s) / steps;
            float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            if (width <= 1.0f)
                set(int(std::floor(x)), int(std::floor(y)), c);
            else
                disc(x, y, width / 2, c);
        }
    }

    // Raised block: lit upper and left edges, shaded lower and right edges.
    void bevel(int x, int y, int rw, int rh, int depth, float lit = 1.35f, float dark = 0.55f) {
        for (int d = 0; d < depth; ++d) {
            for (int i = x + d; i < x + rw - d; ++i) {
                blendShade(i, y + d, lit);
                blendShade(i, y + rh - 1 - d, dark);
            }
            for (int j = y + d + 1; j < y + rh - 1 - d; ++j) {
                blendShade(x + d, j, lit);
                blendShade(x + rw - 1 - d, j, dark);
            }
        }
    }
    void blendShade(int x, int y, float f) {
        if (opaque(x, y)) set(x, y, shade(get(x, y), f));
    }

    // A one-pixel rim around everything opaque, so objects stand out on any ground.
    void outline(Rgb c) {
        std::vector<std::pair<int, int>> rim;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (!opaque(i, j) && (opaque(i - 1, j) || opaque(i + 1, j) || opaque(i, j - 1) || opaque(i, j + 1)))
                    rim.emplace_back(i, j);
        for (auto [i, j] : rim) set(i, j, c);
    }

    // A faint drop shadow to the lower right of the opaque pixels.
    void dropShadow(int off, Rgb c) {
        std::vector<std::pair<int, int>> spots;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (!opaque(i, j) && opaque(i - off, j - off)) spots.emplace_back(i, j);
        for (auto [i, j] : spots) set(i, j, c);
    }
};

}  // namespace art
