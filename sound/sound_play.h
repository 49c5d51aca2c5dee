// The one narrow place through which the cave, the menus and the shell play samples:
// nothing sounds while there is no sound system.
#pragma once

void playSample(int sample);
void playSampleUnlessPlaying(int sample);
