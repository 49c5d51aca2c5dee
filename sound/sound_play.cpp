// SPDX-License-Identifier: GPL-3.0-or-later
// Every sample of the game is played from here; nothing sounds while there is no
// sound system.
#include "sound/sound_play.h"

SoundSystem* gameSound = nullptr;

namespace {
SampleListener sampleListener = nullptr;
SamplePlayer samplePlayer = nullptr;
}  // namespace

void setSampleListener(SampleListener listener) { sampleListener = listener; }
void setSamplePlayer(SamplePlayer player) { samplePlayer = player; }

void playSample(int sample) {
    if (sampleListener) sampleListener(sample, false);
    if (gameSound && samplePlayer) samplePlayer(*gameSound, sample, false);
}

void playSampleUnlessPlaying(int sample) {
    if (sampleListener) sampleListener(sample, true);
    if (gameSound && samplePlayer) samplePlayer(*gameSound, sample, true);
}
