// SPDX-License-Identifier: GPL-3.0-or-later
// The short intro before the backdrop cave: a logo fading in and out with a jingle,
// "PRESENTS" beneath it, then the full-screen picture with a second sound.
#pragma once

namespace Anim {
constexpr int IntroLogo = 205;     // drawn at (255, 230), faded through its sheet's alpha
constexpr int IntroPicture = 340;  // drawn at (0, 0), 800 by 600
}  // namespace Anim

namespace IntroTiming {
constexpr int FadeInEnd = 1100;      // the logo reaches full strength here ...
constexpr int FadeOutStart = 2200;   // ... holds until here ...
constexpr int FadeOutEnd = 4400;     // ... and is gone here
constexpr int PresentsUntil = 4500;  // "PRESENTS" shows between FadeOutStart and this
constexpr int PictureFrom = 5000;
constexpr int End = 10000;
}  // namespace IntroTiming

constexpr int MaxLogoAlpha = 220;

// Alpha of the logo t ms into the intro (only set while t < FadeOutEnd).
int introLogoAlpha(int t);

// The intro is a state of the frame loop: startIntro, then one introFrame a frame (it
// draws, shows and reads input) until it answers false: it ended, or Escape, Space or F10
// is held, or the game is asked to quit.
void startIntro();
bool introRunning();
bool introFrame();
// The intro from start to end at the frame rate, for a caller without a frame loop.
void runIntro();
