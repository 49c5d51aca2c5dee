// Every sample of the game is played from here; nothing sounds while there is no
// sound system.
#include "sound/sound_play.h"

#include "app/game_state.h"

namespace {
SampleListener sampleListener = nullptr;
SamplePlayer samplePlayer = nullptr;
}  // namespace

void setSampleListener(SampleListener listener) { sampleListener = listener; }
void setSamplePlayer(SamplePlayer player) { samplePlayer = player; }

void playSample(int sample) {
    if (sampleListener) sampleListener(sample, false);
    if (game.sound && samplePlayer) samplePlayer(*game.sound, sample, false);
}

void playSampleUnlessPlaying(int sample) {
    if (sampleListener) sampleListener(sample, true);
    if (game.sound && samplePlayer) samplePlayer(*game.sound, sample, true);
}
