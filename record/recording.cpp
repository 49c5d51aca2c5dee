// SPDX-License-Identifier: GPL-3.0-or-later
// Building recordings step by step and writing them as solution text.
#include "record/recording.h"

#include <cstdio>
#include <cstring>

// Collects the keys of a play as runs of equal keys, cuts them back to an earlier step and writes
// them as solution text. begin resets everything before a play; addStep then grows the last run or
// opens another. `steps` counts every step, and the runs add up to it until `capped` is set. A
// source path too long for its array is cut.
void Recording::begin(const char* path, bool savedGame) {
    runs.clear();
    steps = 0;
    full = false;
    capped = false;
    fromSavedGame = savedGame;
    source = {};
    std::snprintf(source.data(), source.size(), "%s", path ? path : "");
}

void Recording::addStep(uint8_t keys) {
    ++steps;
    // Must come before the merge below: once a step was dropped, a later one with the last run's
    // keys would otherwise join that run across the gap.
    if (capped) return;
    if (!runs.empty()) {
        SolutionLine& last = runs.back();
        if (last.keys == keys && last.count < MaxStepsPerLine) {
            ++last.count;
            return;
        }
    }
    if (static_cast<int64_t>(runs.size()) >= MaxRecordedRuns) {
        capped = true;
        return;
    }
    runs.push_back(SolutionLine{1, keys});
    full = runs.size() > static_cast<std::size_t>(MaxSolutionLines);
}

void Recording::truncate(int64_t count) {
    if (count < 0) count = 0;
    if (count >= steps) return;
    int64_t kept = 0;
    std::size_t line = 0;
    // Runs of 5, 5 and 5 cut to 7 steps become 5 and 2.
    for (; line < runs.size() && kept < count; ++line) {
        SolutionLine& run = runs[line];
        if (kept + run.count > count) run.count = static_cast<int32_t>(count - kept);
        kept += run.count;
    }
    runs.resize(line);
    steps = count;
    capped = capped && kept < count;  // steps past the kept runs are gone now
    full = runs.size() > static_cast<std::size_t>(MaxSolutionLines);
}

int64_t Recording::totalSteps() const {
    int64_t total = 0;
    for (const SolutionLine& run : runs) total += run.count;
    return total;
}

void formatKeys(uint8_t keys, char out[5]) {
    constexpr struct {
        uint8_t bit;
        char letter;
    } Letters[] = {{HeldKey::Up, 'U'}, {HeldKey::Down, 'D'}, {HeldKey::Left, 'L'}, {HeldKey::Right, 'R'}};
    int n = 0;
    // The table's order fixes the text: Right and Up held give "UR". Four letters and the zero
    // fill the 5 bytes exactly.
    for (const auto& l : Letters)
        if (keys & l.bit) out[n++] = l.letter;
    if (n == 0) out[n++] = '-';
    out[n] = '\0';
}

long Recording::write(char* out, std::size_t capacity, const char* comments) const {
    std::size_t used = 0;
    auto append = [&](const char* text, std::size_t length) {
        // Equality is refused too, which leaves a byte for the terminating zero.
        if (used + length >= capacity) return false;
        std::memcpy(out + used, text, length);
        used += length;
        out[used] = '\0';
        return true;
    };
    if (capacity == 0) return -1;
    out[0] = '\0';
    if (comments && !append(comments, std::strlen(comments))) return -1;
    for (const SolutionLine& run : runs) {
        char keys[5];
        formatKeys(run.keys, keys);
        char line[32];
        int n = std::snprintf(line, sizeof line, "%d %s\n", run.count, keys);
        if (n <= 0 || !append(line, static_cast<std::size_t>(n))) return -1;
    }
    return static_cast<long>(used);
}
