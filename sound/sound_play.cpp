// Every sample of the game is played from here; nothing sounds while there is no
// sound system.
#include "sound/sound_play.h"

#include "app/game_state.h"
#include "sound/sound_system.h"

namespace {
SampleListener sampleListener = nullptr;
}

void setSampleListener(SampleListener listener) { sampleListener = listener; }

void playSample(int sample) {
    if (sampleListener) sampleListener(sample, false);
    if (game.sound) game.sound->play(sample, 0);
}

void playSampleUnlessPlaying(int sample) {
    if (sampleListener) sampleListener(sample, true);
    if (game.sound) game.sound->playUnlessPlaying(sample, 0);
}
