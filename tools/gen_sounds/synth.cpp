// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the layers of a recipe and balances the loudness of the result.
#include "tools/gen_sounds/synth.h"

#include <algorithm>
#include <cmath>

namespace {
// Adds up a recipe's layers as floating-point samples, then scales the mix to 16 bits. For each
// copy of a layer, renderRecipe draws the jitters and renderCopy runs oscillator, filters and
// envelope sample by sample into the shared buffer. One Random, seeded by the recipe, serves both,
// so the order of layers, copies and draws decides the output. balanceLoudness needs the finished
// mix, because it looks for the loudest window and the peak of the whole signal.
constexpr float TwoPi = 6.2831853f;
constexpr float ReleaseSeconds = 0.008f;  // every copy fades to zero, so no sample ends in a click
constexpr float WindowSeconds = 0.05f;

// A repeatable noise source, so each build writes the same files.
struct Random {
    uint32_t state;
    float next() {  // -1 .. 1
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly: 0 gives -1, and 16777215 gives just under 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

struct OnePole {
    float state = 0;
    float lowpass(float x, float hz, int rate) {
        // The share of the gap to x closed per sample: 1000 Hz at a rate of 22050 gives 1 -
        // exp(-0.285), about 0.25.
        float a = 1.0f - std::exp(-TwoPi * hz / static_cast<float>(rate));
        state += a * (x - state);
        return state;
    }
};

float oscillator(Wave wave, float phase, Random& random) {
    switch (wave) {
        case Wave::Sine: return std::sin(TwoPi * phase);
        case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw: return 2.0f * phase - 1.0f;
        case Wave::Noise: return random.next();
    }
    return 0;
}

float envelope(const Layer& layer, float t) {
    // With attack 0 this test already fails at t = 0, so nothing is divided by zero.
    float level = t < layer.attack ? t / layer.attack
                  : layer.decay > 0 ? std::exp(-(t - layer.attack) / layer.decay)
                                    : 1.0f;
    float untilEnd = layer.length - t;
    if (untilEnd < ReleaseSeconds) level *= std::max(0.0f, untilEnd / ReleaseSeconds);
    if (layer.tremoloDepth > 0)
        level *= 1.0f - layer.tremoloDepth * (0.5f + 0.5f * std::sin(TwoPi * layer.tremoloHz * t));
    return level;
}

// One copy of a layer, added into the signal from `start` on.
void renderCopy(const Layer& layer, float start, float pitch, Random& random, int rate, std::vector<float>& out) {
    const int first = static_cast<int>(start * static_cast<float>(rate));
    const int count = static_cast<int>(layer.length * static_cast<float>(rate));
    const float ratio = layer.endHz / layer.startHz;
    float phase = 0;
    OnePole tone, toneAgain, low;
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        if (first + i < 0) continue;
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // Equal times give equal pitch ratios: a sweep from 800 to 200 Hz passes 400 Hz halfway.
        float hz = layer.startHz * pitch * std::pow(ratio, t / layer.length);
        float x = oscillator(layer.wave, phase, random);
        // Phase is accumulated rather than computed from t, so the wave stays continuous while hz
        // changes. The wrap below keeps it in the 0 to 1 range that the oscillator's formulas
        // expect.
        phase += hz / static_cast<float>(rate);
        phase -= std::floor(phase);
        // Two poles, so a dull thud really loses its hiss.
        float corner = layer.wave == Wave::Noise ? std::min(hz, 0.45f * static_cast<float>(rate)) : layer.lowpassHz;
        if (corner > 0) x = toneAgain.lowpass(tone.lowpass(x, corner, rate), corner, rate);
        // Subtracting the low-passed part leaves the high frequencies.
        if (layer.highpassHz > 0) x -= low.lowpass(x, layer.highpassHz, rate);
        out[static_cast<size_t>(first + i)] += layer.gain * envelope(layer, t) * x;
    }
}
}  // namespace

std::vector<float> renderRecipe(const Recipe& recipe, int rate) {
    std::vector<float> out(static_cast<size_t>(recipe.length * static_cast<float>(rate)), 0.0f);
    Random random{recipe.seed};
    for (const Layer& layer : recipe.layers) {
        // Also guards renderCopy, which divides by length and startHz and raises endHz / startHz
        // to a power.
        if (layer.length <= 0 || layer.startHz <= 0 || layer.endHz <= 0) continue;
        for (int copy = 0; copy < layer.repeats; ++copy) {
            // With spacing 0.1 and jitter 0.5, copy 2 starts 0.15 to 0.25 s after `at`. Both
            // random numbers are drawn even when the jitters are 0.
            float start = layer.at + static_cast<float>(copy) * layer.spacing + layer.jitter * layer.spacing * random.next();
            float pitch = 1.0f + layer.pitchJitter * random.next();
            renderCopy(layer, std::max(0.0f, start), pitch, random, rate, out);
        }
    }
    return out;
}

std::vector<int16_t> balanceLoudness(const std::vector<float>& signal, float loudnessDb, int rate) {
    const size_t window = static_cast<size_t>(WindowSeconds * static_cast<float>(rate));
    double loudest = 0, sum = 0;
    float peak = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        sum += double(signal[i]) * signal[i];
        // Keeps a running sum of the last `window` squares, 1102 samples at a rate of 22050,
        // instead of summing each window anew.
        if (i >= window) sum -= double(signal[i - window]) * signal[i - window];
        loudest = std::max(loudest, sum / double(window));  // a sound shorter than the window counts as padded with silence
        peak = std::max(peak, std::fabs(signal[i]));
    }
    std::vector<int16_t> samples(signal.size(), 0);
    // Silent or empty input has no level to scale from; returning here avoids dividing by zero.
    if (loudest <= 0 || peak <= 0) return samples;
    float scale = std::pow(10.0f, loudnessDb / 20.0f) / static_cast<float>(std::sqrt(loudest));
    // The smaller scale wins: for -14 dB and a loudest RMS of 0.1 the scale is about 2, but a peak
    // of 0.6 limits it to 1.48.
    scale = std::min(scale, PeakLimit / peak);
    for (size_t i = 0; i < signal.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(signal[i] * scale, -1.0f, 1.0f) * 32767.0f));
    return samples;
}
