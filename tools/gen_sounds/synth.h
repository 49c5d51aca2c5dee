// SPDX-License-Identifier: GPL-3.0-or-later
// A small additive synthesiser: a sample is a few layers of tone or filtered noise,
// each with a pitch sweep, an attack and an exponential decay, optionally repeated.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Layer {
    Wave wave = Wave::Sine;
    float startHz = 0;     // pitch at the start; for noise the low-pass corner
    float endHz = 0;       // pitch (or corner) reached at the end, swept exponentially
    float at = 0;          // start time in seconds
    float length = 0;      // seconds; 0 = unused layer
    float attack = 0.002f; // seconds to full level
    float decay = 0;       // time constant of the fall after the attack; 0 holds the level
    float gain = 1;
    float lowpassHz = 0;   // extra low-pass on tones; 0 = none
    float highpassHz = 0;  // 0 = none
    float tremoloHz = 0;   // amplitude wobble
    float tremoloDepth = 0;
    int repeats = 1;       // copies of the layer, `spacing` seconds apart
    float spacing = 0;
    float jitter = 0;      // random shift of each copy, as a fraction of `spacing`
    float pitchJitter = 0; // random pitch change of each copy, as a fraction
};

constexpr int MaxLayers = 6;

struct Recipe {
    int sample = 0;          // its number in the sample list
    const char* name = "";   // file name under data/sound/, without ".wav"
    float length = 0;        // seconds
    float loudnessDb = -14;  // loudest 50 ms, as RMS in dB below full scale
    uint32_t seed = 1;       // noise and jitter are repeatable
    std::array<Layer, MaxLayers> layers{};
};

std::vector<float> renderRecipe(const Recipe& recipe, int rate);

// Scales so the loudest 50 ms window has the recipe's RMS, then lowers it further if
// needed so no peak goes above PeakLimit; gives the 16-bit samples.
constexpr float PeakLimit = 0.89f;  // about -1 dB
std::vector<int16_t> balanceLoudness(const std::vector<float>& signal, float loudnessDb, int rate);
