// SPDX-License-Identifier: GPL-3.0-or-later
// The caves a play passed through, kept as a copy every so many steps, so a rewind to
// any step replays at most that many steps of the recording, however long the play.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct Cave;
struct Recording;

class PlayHistory {
public:
    // Measured (bench_cave, bench_world): a step of a busy cave takes about 2.5 us, a copy
    // of the cave (45 KB) about 0.3 us. A checkpoint every 128 steps, thinned out to one
    // every 512 by the end of a 30-minute play, keeps a rewind under 1.3 ms.
    static constexpr int64_t DefaultSpacing = 128;
    // At most this many checkpoints are kept (256 caves, 11.6 MB); a longer play keeps
    // every other one and doubles the spacing, so memory stays bounded and the whole play
    // still rewinds.
    static constexpr std::size_t MaxCheckpoints = 256;

    explicit PlayHistory(int64_t spacing = DefaultSpacing);
    ~PlayHistory();
    PlayHistory(const PlayHistory&) = delete;
    PlayHistory& operator=(const PlayHistory&) = delete;

    // Starts the history of a play at `start`, before its first step.
    void begin(const Cave& start);
    void clear();
    bool empty() const { return checkpoints_.empty(); }
    // Called after step `steps` of the play; a copy of `cave` is kept when one is due.
    void afterStep(int64_t steps, const Cave& cave);
    // The cave `step` steps into the play: the last checkpoint at or before it, then the
    // recording's keys. Later checkpoints go, since the play continues from there.
    // False when there is no history or the recording does not reach `step`.
    bool rewindTo(int64_t step, const Recording& recording, Cave& out);

    int64_t spacing() const { return spacing_; }
    std::size_t checkpointCount() const { return checkpoints_.size(); }
    std::size_t memoryBytes() const;

private:
    void thinOut();

    std::vector<std::unique_ptr<Cave>> checkpoints_;  // checkpoint i holds step i * spacing_
    int64_t firstSpacing_;
    int64_t spacing_;
};
