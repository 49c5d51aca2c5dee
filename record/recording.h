// SPDX-License-Identifier: GPL-3.0-or-later
// A play as it happened: the arrow keys that reached the player in each 20 ms step from
// the state the play started in, kept as runs of equal keys, the way solution files
// hold them, so any recording can be replayed by the solution reader and the replay.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/solution_file.h"

constexpr int RecordingSourceSize = 96;  // a level file path or the saved game's
// A run takes 8 bytes; even a key change in every step of a 30-minute play (90,000 runs)
// takes 720 KB. Past this many runs (8 MiB) a play is still counted, no longer kept.
constexpr int64_t MaxRecordedRuns = int64_t{1} << 20;

struct Recording {
    std::vector<SolutionLine> runs;      // each count at most MaxStepsPerLine
    int64_t steps = 0;
    bool full = false;                   // more key changes than a solution file holds: it
                                         // still rewinds, but is no run to keep as a file
    bool capped = false;                 // past MaxRecordedRuns: its keys are no longer all kept
    bool fromSavedGame = false;          // started from a loaded save, not the level's start
    std::array<char, RecordingSourceSize> source{};  // the file the play started from

    // Starts an empty recording of a play that begins with the state read from `path`.
    void begin(const char* path, bool savedGame);
    // One more step with `keys` (HeldKey bits) held. Once full, steps are still counted
    // but no longer kept, and the recording says so rather than lying about its keys.
    void addStep(uint8_t keys);
    // Keeps only the first `count` steps (count within 0..steps).
    void truncate(int64_t count);
    int lineCount() const { return static_cast<int>(runs.size()); }
    const SolutionLine& line(int i) const { return runs[static_cast<std::size_t>(i)]; }
    int64_t totalSteps() const;
    // The recording as solution text: `comments` first (each a full line with its line
    // feed, may be null), then one "COUNT KEYS" line per run. The length written, or -1
    // when it does not fit in `capacity` bytes.
    long write(char* out, std::size_t capacity, const char* comments) const;
};

// The keys letters of one run as the solution reader reads them: "-" or letters of UDLR.
void formatKeys(uint8_t keys, char out[5]);
