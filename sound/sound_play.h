// SPDX-License-Identifier: GPL-3.0-or-later
// The one narrow place through which the cave, the menus and the shell play samples:
// nothing sounds while there is no sound system.
#pragma once

struct SoundSystem;

// The sound system the game's samples play on; the app sets it once it is open.
extern SoundSystem* gameSound;

void playSample(int sample);
void playSampleUnlessPlaying(int sample);

// What plays a sample on the sound system: the sound system's own, put in place wherever it
// is part of the program; the headless tools have none and stay silent.
using SamplePlayer = void (*)(SoundSystem& sound, int sample, bool unlessPlaying);
void setSamplePlayer(SamplePlayer player);

// Test hook: when set, every request above is reported to it first (unlessPlaying tells the two
// apart), so headless tests can check which samples the rules asked for. The game never sets it.
using SampleListener = void (*)(int sample, bool unlessPlaying);
void setSampleListener(SampleListener listener);
