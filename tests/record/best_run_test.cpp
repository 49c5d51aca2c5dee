// SPDX-License-Identifier: GPL-3.0-or-later
// Which plays become a level's best run: the first completion, then only fewer steps;
// never a play completed by Ctrl+N, one from a loaded save, or a watched one.
#include <cstdio>
#include <memory>
#include <string>

#include "gfx/animation.h"
#include "level/cave_object.h"
#include "menu/help_seen.h"
#include "menu/menu.h"
#include "record/best_times.h"
#include "record/record_file.h"
#include "tests/record/record_fixture.h"

using namespace recordtest;

namespace {
constexpr const char* RecordPath = "data/records/easy/data/level/one.txt";

struct BestRunTest : RecordTest {
    void SetUp() override {
        RecordTest::SetUp();
        // A crystal five cells right of the start: 100 steps of Right collect it.
        writeFile("data/level/one.dat", caveText({"XXXXXXXX", "XS----1X", "XXXXXXXX"}, "", 1, "One"));
        writeFile("data/levels_easy.txt", "0 data/level/one.dat 0\nEND\n");
        testing::internal::CaptureStdout();
        loadLevelList("data/levels_easy.txt");
        testing::internal::GetCapturedStdout();
        game.levelIndex = 0;
        forgetBestTimes();
    }

    // Waits `idle` steps, then walks right until the level is completed.
    int64_t complete(int idle) {
        start("data/level/one.dat");
        for (int i = 0; i < 2000 && !levelCompleted(); ++i) {
            hold(i < idle ? HeldKey::None : HeldKey::Right);
            game.now += StepLength;
            runPlaySteps();
        }
        EXPECT_TRUE(levelCompleted());
        return currentRecording().steps;
    }

    // One frame of the level selection, on the first level, with `key` held.
    void pressInLevelSelection(int key) {
        testing::internal::CaptureStdout();
        closeAllMenus();
        openMenu(MenuId::SelectLevel);
        levelList.cursor = 0;
        game.keys[key] = 1;
        runMenus();
        testing::internal::GetCapturedStdout();
        game.keys[key] = 0;
    }

    int64_t keptSteps() {
        RecordHeader h;
        auto runs = std::make_unique<Solution>();
        return readRecord(RecordPath, "data/level/one.dat", h, *runs) == RecordState::Kept ? h.steps : -1;
    }
};
}  // namespace

TEST_F(BestRunTest, TheFirstCompletionAndEachFasterOneAreKept) {
    int64_t slow = complete(50);
    EXPECT_FALSE(keepBestRun());  // nothing to beat yet
    EXPECT_EQ(keptSteps(), slow);
    EXPECT_EQ(firstSolveSteps(), slow);  // the end-of-level screen shows this time
    EXPECT_EQ(bestTimeOf(0).state, RecordState::Kept);
    EXPECT_EQ(bestTimeOf(0).steps, slow);

    complete(80);
    EXPECT_FALSE(keepBestRun());
    EXPECT_EQ(keptSteps(), slow);
    EXPECT_EQ(firstSolveSteps(), 0);  // a slower second solve is nothing to tell
    EXPECT_EQ(newBestSteps(), 0);

    int64_t fast = complete(10);
    EXPECT_TRUE(keepBestRun());
    EXPECT_EQ(keptSteps(), fast);
    EXPECT_EQ(newBestSteps(), fast);
    EXPECT_EQ(previousBestSteps(), slow);
    EXPECT_EQ(firstSolveSteps(), 0);  // the new-best screen tells this one
    EXPECT_EQ(bestTimeOf(0).steps, fast);
    complete(0);
    markPlayUnfair();
    EXPECT_FALSE(keepBestRun());
    EXPECT_EQ(newBestSteps(), 0);  // an unfair play leaves no stale time behind
}

// The status line's clock runs from the first move, not from when the cave appeared.
TEST_F(BestRunTest, ThePlayClockStartsAtTheFirstMove) {
    start("data/level/one.dat");
    for (int i = 0; i < 40; ++i) {
        hold(HeldKey::None);
        game.now += StepLength;
        runPlaySteps();
    }
    EXPECT_EQ(playClockSteps(), -1);
    for (int i = 0; i < 10; ++i) {
        hold(HeldKey::Right);
        game.now += StepLength;
        runPlaySteps();
    }
    EXPECT_EQ(playClockSteps(), 10);
    hold(HeldKey::None);
    game.now += 3 * StepLength;
    runPlaySteps();
    EXPECT_EQ(playClockSteps(), 13);  // once started it runs on while the player rests
}

TEST_F(BestRunTest, UnfairSavedAndDamagedRunsAreHandledWithoutHarm) {
    complete(30);
    markPlayUnfair();
    EXPECT_FALSE(keepBestRun());
    EXPECT_FALSE(fs::exists(RecordPath));

    // From a loaded save the play does not start at the level's start.
    start("data/level/one.dat");
    testing::internal::CaptureStdout();
    game.level()->saveLevel(SaveFile);
    testing::internal::GetCapturedStdout();
    start(SaveFile);
    for (int i = 0; i < 200 && !levelCompleted(); ++i) {
        hold(HeldKey::Right);
        game.now += StepLength;
        runPlaySteps();
    }
    ASSERT_TRUE(levelCompleted());
    EXPECT_FALSE(keepBestRun());
    EXPECT_FALSE(fs::exists(RecordPath));

    // A damaged record is replaced by the next completion, not believed.
    writeFile(RecordPath, "# level data/level/one.dat\n# steps 3\n3 R\n");
    forgetBestTimes();
    EXPECT_EQ(bestTimeOf(0).state, RecordState::Unreadable);
    int64_t steps = complete(0);
    EXPECT_FALSE(keepBestRun());
    EXPECT_EQ(keptSteps(), steps);

    // No records folder can be made: a notice, and play goes on.
    fs::remove_all("data/records");
    writeFile("data/records", "");
    complete(0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(keepBestRun());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "I cannot write the best run data/records/easy/data/level/one.txt\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(prepareWatch(0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No best run of this level to watch yet\n");
}

// A play that asked for a hint is kept like any other, and its record and the best times
// say so; a later faster play without one takes its place without the mark.
TEST_F(BestRunTest, ARunThatAskedForAHintIsKeptWithItsMark) {
    start("data/level/one.dat");
    for (int i = 0; i < 2000 && !levelCompleted(); ++i) {
        if (i == 5) markPlayHinted();
        if (i == 40) ASSERT_TRUE(rewindPlay(20));  // taking moves back does not take the hint back
        hold(i < 30 ? HeldKey::None : HeldKey::Right);
        game.now += StepLength;
        runPlaySteps();
    }
    ASSERT_TRUE(levelCompleted());
    EXPECT_FALSE(keepBestRun());
    RecordHeader h;
    auto runs = std::make_unique<Solution>();
    ASSERT_EQ(readRecord(RecordPath, "data/level/one.dat", h, *runs), RecordState::Kept);
    EXPECT_TRUE(h.hinted);
    EXPECT_NE(readFile(RecordPath).find("\n# hint used\n"), std::string::npos);
    EXPECT_TRUE(bestTimeOf(0).hinted);

    complete(0);
    EXPECT_TRUE(keepBestRun());
    ASSERT_EQ(readRecord(RecordPath, "data/level/one.dat", h, *runs), RecordState::Kept);
    EXPECT_FALSE(h.hinted);
    EXPECT_FALSE(bestTimeOf(0).hinted);
}

// V in the level selection goes straight to the best run, past the level's help, which
// the player's own next play still shows.
TEST_F(BestRunTest, WatchingABestRunSkipsTheLevelsHelp) {
    writeFile("data/level/one.dat", caveText({"XXXXXXXX", "XS----1X", "XXXXXXXX"}, "HELP WALK RIGHT\n", 1, "One"));
    forgetHelpSeen();
    complete(0);
    keepBestRun();
    ASSERT_GT(keptSteps(), 0);
    pressInLevelSelection(Key::V);
    EXPECT_EQ(headMenuId(), 0);
    EXPECT_TRUE(watchingRun());
    EXPECT_FALSE(helpSeen(game.scenario, 0));
    runPlaySteps();  // the first frame of the watched level starts the run
    EXPECT_TRUE(watchingRun());

    pressInLevelSelection(Key::Return);
    EXPECT_EQ(headMenuId(), MenuId::GameHelp);
}

// A record kept where records were kept before (the level's file name alone) still reads,
// and so does its hash of the level's bytes alone; the next better run goes to the
// record of the level's own path, the old one left as it was.
TEST_F(BestRunTest, ARecordKeptTheOldWayStillReadsUntilABetterRunIsWritten) {
    int64_t slow = complete(80);
    EXPECT_FALSE(keepBestRun());
    std::string text = readFile(RecordPath);
    uint64_t bytes = 0;
    ASSERT_TRUE(hashLevelFile("data/level/one.dat", bytes));
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(bytes));
    size_t at = text.find("# hash ") + 7;
    text.replace(at, 16, hash);  // as written before the rule timings were hashed
    fs::remove(RecordPath);
    writeFile("data/records/easy/one.txt", text);
    forgetBestTimes();
    EXPECT_EQ(bestTimeOf(0).state, RecordState::Kept);
    EXPECT_EQ(bestTimeOf(0).steps, slow);
    complete(0);
    EXPECT_TRUE(keepBestRun());
    EXPECT_LT(keptSteps(), slow);
    EXPECT_EQ(readFile("data/records/easy/one.txt"), text);
}

// The rules' reaction times come from the cell table, not the level: a record made under
// other timings reads as outdated.
TEST_F(BestRunTest, ARecordMadeUnderOtherRuleTimingsIsOutdated) {
    complete(0);
    EXPECT_FALSE(keepBestRun());
    ASSERT_EQ(keptSteps() > 0, true);
    int frames = animationFrameCount(Kind::CrackAnim);
    int delay = animationFrameDelay(Kind::CrackAnim);
    setFrameTiming(Kind::CrackAnim, frames, delay + 20);
    RecordHeader h;
    auto runs = std::make_unique<Solution>();
    EXPECT_EQ(readRecord(RecordPath, "data/level/one.dat", h, *runs), RecordState::Outdated);
    setFrameTiming(Kind::CrackAnim, frames, delay);
    EXPECT_EQ(readRecord(RecordPath, "data/level/one.dat", h, *runs), RecordState::Kept);
}
