// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/play_history.h"

#include "record/recording.h"
#include "sim/cave.h"
#include "sim/solution_file.h"

// Keeps copies of the cave at even step distances and rebuilds a step from an earlier copy by
// replaying recorded keys. begin must come first, then afterStep after each step; without a first
// copy afterStep keeps nothing and rewindTo returns false. Thinning and rewinding both keep a
// copy's slot tied to its step. A spacing below 1 becomes 1, which keeps the divisions valid.
PlayHistory::PlayHistory(int64_t spacing) : firstSpacing_(spacing > 0 ? spacing : 1), spacing_(firstSpacing_) {}
PlayHistory::~PlayHistory() = default;

void PlayHistory::begin(const Cave& start) {
    checkpoints_.clear();
    spacing_ = firstSpacing_;
    checkpoints_.push_back(std::make_unique<Cave>(start));
}

void PlayHistory::clear() {
    checkpoints_.clear();
    spacing_ = firstSpacing_;
}

// Copies 0, 2, 4 move to slots 0, 1, 2, so with the spacing doubled from 128 to 256, slot 1 holds
// step 256.
void PlayHistory::thinOut() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < checkpoints_.size(); i += 2) checkpoints_[kept++] = std::move(checkpoints_[i]);
    checkpoints_.resize(kept);
    spacing_ *= 2;
}

void PlayHistory::afterStep(int64_t steps, const Cave& cave) {
    if (checkpoints_.empty() || steps % spacing_ != 0) return;
    if (static_cast<int64_t>(checkpoints_.size()) != steps / spacing_) return;  // not the next one
    if (checkpoints_.size() >= MaxCheckpoints) {
        thinOut();
        if (steps % spacing_ != 0) return;
    }
    checkpoints_.push_back(std::make_unique<Cave>(cave));
}

bool PlayHistory::rewindTo(int64_t step, const Recording& recording, Cave& out) {
    if (checkpoints_.empty() || step < 0 || step > recording.steps) return false;
    std::size_t index = static_cast<std::size_t>(step / spacing_);
    if (index >= checkpoints_.size()) index = checkpoints_.size() - 1;
    out = *checkpoints_[index];
    checkpoints_.resize(index + 1);
    int64_t from = static_cast<int64_t>(index) * spacing_;
    // Find the run that holds step `from`, then play on from there.
    int64_t passed = 0;
    for (int i = 0; i < recording.lineCount() && passed < step; ++i) {
        const SolutionLine& run = recording.line(i);
        int64_t runEnd = passed + run.count;
        // Steps before the checkpoint are already in `out`: a rewind to 300 at spacing 128 starts
        // from 256 and plays 44.
        for (int64_t s = passed > from ? passed : from; s < runEnd && s < step; ++s) stepCave(out, run.keys);
        passed = runEnd;
    }
    return true;
}

std::size_t PlayHistory::memoryBytes() const { return checkpoints_.size() * sizeof(Cave); }
