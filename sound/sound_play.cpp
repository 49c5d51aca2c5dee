// Until the sound system exists, samples are simply not played.
#include "sound/sound_play.h"

void playSample(int) {}
void playSampleUnlessPlaying(int) {}
