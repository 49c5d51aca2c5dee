// Until the sound system exists, samples are simply not played.
#include "sound/sound_play.h"

namespace {
SampleListener sampleListener = nullptr;
}

void setSampleListener(SampleListener listener) { sampleListener = listener; }

void playSample(int sample) {
    if (sampleListener) sampleListener(sample, false);
}

void playSampleUnlessPlaying(int sample) {
    if (sampleListener) sampleListener(sample, true);
}
