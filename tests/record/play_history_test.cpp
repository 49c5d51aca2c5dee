// SPDX-License-Identifier: GPL-3.0-or-later
// Rewinding from the play's history: the cave of any step, got from a checkpoint and the
// recording's keys, is the cave of a play replayed from its start to that step, on either
// side of a checkpoint, after the checkpoints were thinned out, and again after a rewind.
#include <gtest/gtest.h>

#include <memory>

#include "record/play_history.h"
#include "record/recording.h"
#include "sim/cave.h"
#include "tests/record/record_fixture.h"

using namespace recordtest;

namespace {
struct Play {
    std::unique_ptr<Cave> start = std::make_unique<Cave>();
    std::unique_ptr<Cave> cave = std::make_unique<Cave>();
    Recording recording;
    PlayHistory history;

    explicit Play(int64_t spacing) : history(spacing) {
        std::string text = smallCave();
        loadCaveFromText(*start, text.data(), text.size());
        *cave = *start;
        history.begin(*cave);
        recording.begin("small", false);
    }
    void playTo(int64_t steps) {
        while (recording.steps < steps) {
            uint8_t keys = keysAt(recording.steps);
            stepCave(*cave, keys);
            recording.addStep(keys);
            history.afterStep(recording.steps, *cave);
        }
    }
    // The same keys from the start, without any history.
    std::unique_ptr<Cave> replayedTo(int64_t steps) const {
        auto replayed = std::make_unique<Cave>(*start);
        for (int64_t s = 0; s < steps; ++s) stepCave(*replayed, keysAt(s));
        return replayed;
    }
};
}  // namespace

TEST(PlayHistory, RewindingToAnyStepGivesTheCaveOfAReplayFromTheStart) {
    constexpr int64_t Spacing = 16;
    Play play(Spacing);
    play.playTo(400);
    EXPECT_EQ(play.history.checkpointCount(), static_cast<std::size_t>(400 / Spacing + 1));
    // Descending, so each rewind finds the checkpoints before it still there.
    for (int64_t target : {int64_t{399}, int64_t{321}, int64_t{320}, int64_t{319}, int64_t{100}, int64_t{17},
                           int64_t{16}, int64_t{15}, int64_t{1}, int64_t{0}}) {
        SCOPED_TRACE(target);
        auto rewound = std::make_unique<Cave>();
        ASSERT_TRUE(play.history.rewindTo(target, play.recording, *rewound));
        auto replayed = play.replayedTo(target);
        EXPECT_EQ(rewound->now, target * StepLength);
        EXPECT_EQ(rewound->hash(), replayed->hash());
        replayed->steps = rewound->steps;  // a checkpoint counts the steps its copy has run
        EXPECT_TRUE(rewound->sameBytes(*replayed));
        EXPECT_LE(play.history.checkpointCount(), static_cast<std::size_t>(target / Spacing + 1));
    }
}

TEST(PlayHistory, APlayGoesOnFromARewindAndRewindsAgain) {
    Play play(8);
    play.playTo(300);
    auto rewound = std::make_unique<Cave>();
    ASSERT_TRUE(play.history.rewindTo(150, play.recording, *rewound));
    play.recording.truncate(150);
    *play.cave = *rewound;
    play.playTo(300);  // the same keys again: the same play
    EXPECT_TRUE(play.history.rewindTo(290, play.recording, *rewound));
    auto replayed = play.replayedTo(290);
    replayed->steps = rewound->steps;
    EXPECT_TRUE(rewound->sameBytes(*replayed));
    EXPECT_FALSE(play.history.rewindTo(301, play.recording, *rewound)) << "past the recording";
}

TEST(PlayHistory, ALongPlayThinsItsCheckpointsAndStillRewindsAnywhere) {
    Play play(1);
    const int64_t steps = static_cast<int64_t>(PlayHistory::MaxCheckpoints) * 3;
    play.playTo(steps);
    EXPECT_LE(play.history.checkpointCount(), PlayHistory::MaxCheckpoints);
    EXPECT_EQ(play.history.spacing(), 4);
    EXPECT_LE(play.history.memoryBytes(), PlayHistory::MaxCheckpoints * sizeof(Cave));
    for (int64_t target : {steps - 1, steps / 2 + 3, int64_t{5}}) {
        SCOPED_TRACE(target);
        auto rewound = std::make_unique<Cave>();
        ASSERT_TRUE(play.history.rewindTo(target, play.recording, *rewound));
        EXPECT_EQ(rewound->hash(), play.replayedTo(target)->hash());
    }
}
