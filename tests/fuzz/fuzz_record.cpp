// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the record reader. Whatever it accepts must be a recording
// that writes out and reads back as the same runs and steps: a record the game keeps
// is always one it can read again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "record/record_file.h"
#include "record/recording.h"
#include "sim/solution_file.h"
#include "tests/support/fuzz_scratch_file.h"

namespace {
constexpr int64_t MaxRebuiltSteps = 200000;  // rebuilding step by step stays quick

bool sameRuns(const Recording& a, const Solution& b) {
    if (a.lineCount() != b.lineCount) return false;
    for (int i = 0; i < b.lineCount; ++i)
        if (a.line(i).count != b.lines[i].count || a.line(i).keys != b.lines[i].keys) return false;
    return true;
}

// Runs of equal keys next to each other merge when recorded step by step.
bool hasMergeableRuns(const Solution& s) {
    for (int i = 1; i < s.lineCount; ++i)
        if (s.lines[i].keys == s.lines[i - 1].keys) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto runs = std::make_unique<Solution>();
    RecordHeader header;
    RecordState state = parseRecord(reinterpret_cast<const char*>(data), size, header, *runs);
    if (state != RecordState::Kept && state != RecordState::Unreadable) __builtin_trap();
    if (state != RecordState::Kept) return 0;
    if (header.steps != runs->totalSteps() || header.steps < 1) __builtin_trap();
    if (header.steps > MaxRebuiltSteps) return 0;

    auto recording = std::make_unique<Recording>();
    recording->begin(header.level.data(), false);
    for (int i = 0; i < runs->lineCount; ++i)
        for (int32_t n = 0; n < runs->lines[i].count; ++n) recording->addStep(runs->lines[i].keys);
    if (recording->full || recording->steps != header.steps) __builtin_trap();
    if (!hasMergeableRuns(*runs) && !sameRuns(*recording, *runs)) __builtin_trap();

    char comments[RecordLevelNameSize + 128];
    recordComments(header.level.data(), header.hash, header.steps, "fuzz", comments, sizeof comments);
    auto text = std::make_unique<char[]>(MaxRecordBytes);
    long length = recording->write(text.get(), MaxRecordBytes, comments);
    if (length < 0) return 0;
    auto again = std::make_unique<Solution>();
    RecordHeader reread;
    if (parseRecord(text.get(), static_cast<size_t>(length), reread, *again) != RecordState::Kept) __builtin_trap();
    if (reread.steps != header.steps || reread.hash != header.hash || !sameRuns(*recording, *again))
        __builtin_trap();
    return 0;
}
