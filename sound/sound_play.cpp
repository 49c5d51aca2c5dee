// Every sample of the game is played from here; nothing sounds while there is no
// sound system.
#include "sound/sound_play.h"

#include "sound/sound_system.h"

SoundSystem* gameSound = nullptr;

namespace {
SampleListener sampleListener = nullptr;
}

void setSampleListener(SampleListener listener) { sampleListener = listener; }

void playSample(int sample) {
    if (sampleListener) sampleListener(sample, false);
    if (gameSound) gameSound->play(sample, 0);
}

void playSampleUnlessPlaying(int sample) {
    if (sampleListener) sampleListener(sample, true);
    if (gameSound) gameSound->playUnlessPlaying(sample, 0);
}
