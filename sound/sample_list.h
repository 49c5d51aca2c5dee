// SPDX-License-Identifier: GPL-3.0-or-later
// The sample list data/sound.txt: a "SAMPLES n" line, then one line per sample whose
// position in the list is its number. Reading it is kept apart from loading the WAVs
// so the reader can be checked against any input without an audio device.
#pragma once
#include <array>

constexpr int SampleCapacity = 32;     // one OpenAL buffer per sample number
constexpr int SampleLineLength = 80;   // a line read takes at most 79 characters

struct SampleList {
    // Path of each listed sample; empty when its line named none, so it still takes its number.
    std::array<std::array<char, SampleLineLength>, SampleCapacity> paths{};
    int count = 0;

    const char* path(int sample) const { return paths[sample].data(); }
};

// Reads the list through the file functions. Returns false when the file cannot be
// opened; a list that ends early, or lines beyond the 32nd, give a shorter list.
bool readSampleList(const char* listPath, SampleList& list);
