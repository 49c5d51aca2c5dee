// SPDX-License-Identifier: GPL-3.0-or-later
// SDL 1.2 key codes the game reads; the held-key table is indexed by them.
#pragma once

namespace Key {
constexpr int Backspace = 8;
constexpr int Return = 13;
constexpr int Pause = 19;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Plus = 43;    // a '+' key of its own, on layouts that have one
constexpr int Minus = 45;
constexpr int Equals = 61;  // '+' with Shift on US-style keyboards: read as plus unshifted too
constexpr int H = 104;
constexpr int L = 108;
constexpr int R = 114;
constexpr int N = 110;
constexpr int P = 112;
constexpr int S = 115;
constexpr int T = 116;
constexpr int V = 118;
constexpr int KeypadMinus = 269;
constexpr int KeypadPlus = 270;
constexpr int Up = 273;
constexpr int Down = 274;
constexpr int Right = 275;
constexpr int Left = 276;
constexpr int PageUp = 280;
constexpr int PageDown = 281;
constexpr int F1 = 282;
constexpr int F4 = 285;
constexpr int F10 = 291;
constexpr int RightControl = 305;
constexpr int LeftControl = 306;
constexpr int RightAlt = 307;
constexpr int LeftAlt = 308;
}  // namespace Key
