// SPDX-License-Identifier: GPL-3.0-or-later
// Every way of playing a cave plays it the same: the frame loop (recording, rewinding),
// the replay of a solution, quarzel-tool replay and measure, and the editor's test-play
// give the same verdict after the same step, and the in-process ones the same cave bytes.
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "editor/test_play.h"
#include "gfx/animation.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/keys.h"
#include "record/recording.h"
#include "sim/replay.h"
#include "tests/record/record_fixture.h"
#include "tests/support/key_events.h"

using namespace recordtest;

namespace {
struct PlayedRun {
    PlayOutcome outcome = PlayOutcome::Running;
    int64_t steps = 0;
    std::unique_ptr<Cave> cave = std::make_unique<Cave>();
};

struct Case {
    const char* name;
    std::string level;        // level text
    int64_t steps;            // keys of keysAt(step) for this many steps at most
    uint8_t keys;             // held throughout instead, unless None
    int64_t savedAfter = 0;   // the frame loop saves the game here and all drivers go on from it
    int64_t rewindAt = 0;     // the frame loop rewinds a hundred steps here, then plays on
};

uint8_t keysOf(const Case& c, int64_t step) { return c.keys != HeldKey::None ? c.keys : keysAt(step); }

// The keys as a solution file's text.
std::string solutionText(const Case& c, int64_t from) {
    Recording keys;
    keys.begin("", false);
    for (int64_t s = from; s < c.steps; ++s) keys.addStep(keysOf(c, s));
    std::string text(1 << 20, '\0');
    long length = keys.write(text.data(), text.size(), nullptr);
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

std::string runTool(const std::string& args) {
    std::string command = "'" QZ_GAME_DIR "/quarzel-tool' " + args + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    return output;
}

// The parts of a cave every driver owns alike: the step count and the game's own
// level index and scenario are the driver's business.
void normalise(Cave& cave) {
    cave.steps = 0;
    cave.levelIndex = 0;
    cave.scenario = 0;
}

struct DriversTest : RecordTest {
    std::array<Animation, AnimationCount> savedAnimations = animations;

    void SetUp() override {
        RecordTest::SetUp();
        writeFile("data/cells.txt", "END\n");  // the tools' table: every record at its defaults
    }
    void TearDown() override {
        animations = savedAnimations;
        RecordTest::TearDown();
    }

    // The frame loop: one frame of 20 ms a step, the keys held, the verdict of the game.
    // Its steps count from `from`, the step the loaded file was saved at.
    PlayedRun frameLoop(const Case& c, const std::string& path, int64_t from, int64_t until) {
        PlayedRun run;
        start(path);
        bool rewound = false;
        for (int64_t s = from; s < until; s = from + currentRecording().steps) {
            if (c.rewindAt > 0 && s == c.rewindAt && !rewound) {
                EXPECT_TRUE(rewindPlay(RewindSteps));
                rewound = true;
                continue;
            }
            hold(keysOf(c, s));
            game.now += StepLength;
            runPlaySteps();
            run.outcome = currentOutcome();
            if (run.outcome != PlayOutcome::Running) break;
        }
        hold(HeldKey::None);
        run.steps = currentRecording().steps;
        copyGameCave(*run.cave);
        normalise(*run.cave);
        return run;
    }

    // The replay of a solution, as quarzel-tool replay runs it.
    PlayedRun replay(const Case& c, const std::string& path, int64_t from) {
        PlayedRun run;
        EXPECT_EQ(loadCave(*run.cave, path.c_str()), 0);
        std::string text = solutionText(c, from);
        auto solution = std::make_unique<Solution>();
        int bad = 0;
        EXPECT_TRUE(parseSolution(text.data(), text.size(), *solution, bad));
        ReplayResult result = replayCave(*run.cave, *solution);
        run.outcome = playOutcome(*run.cave);
        run.steps = result.steps;
        normalise(*run.cave);
        return run;
    }

    // The editor's test-play of the same text.
    PlayedRun testPlay(const Case& c, const std::string& path, int64_t from) {
        PlayedRun run;
        startTestPlay(readFile(path), path.c_str());
        bool rewound = false;
        for (int64_t s = from; s < c.steps && run.outcome == PlayOutcome::Running; s = from + testPlayRecording().steps) {
            if (c.rewindAt > 0 && s == c.rewindAt && !rewound) {
                // Backspace as the test-play's frame reads it: a tap inside one poll goes back
                // once; held, again only after the game's wait; let go, no more.
                qztest::tapKey(SDLK_BACKSPACE);
                EXPECT_TRUE(rewindTestPlayOnBackspace(game.now));
                game.keys[Key::Backspace] = 1;
                EXPECT_FALSE(rewindTestPlayOnBackspace(game.now + 1)) << "again only after a wait";
                EXPECT_TRUE(rewindTestPlayOnBackspace(game.now + RewindRepeatWait));
                game.keys[Key::Backspace] = 0;
                EXPECT_FALSE(rewindTestPlayOnBackspace(game.now + 2 * RewindRepeatWait));
                EXPECT_EQ(testPlayRecording().steps, c.rewindAt - from - 2 * RewindSteps);
                rewound = true;
                continue;
            }
            run.outcome = testPlayStep(keysOf(c, s));
        }
        EXPECT_EQ(rewound, c.rewindAt > 0);
        run.steps = testPlayRecording().steps;
        endTestPlay();
        copyGameCave(*run.cave);
        normalise(*run.cave);
        return run;
    }
};

const char* outcomeWord(PlayOutcome outcome) {
    return outcome == PlayOutcome::Solved ? "solved" : outcome == PlayOutcome::Dead ? "dead" : "unsolved";
}
}  // namespace

TEST_F(DriversTest, EveryDriverGivesTheSameVerdictStepAndCave) {
    Case cases[] = {
        {"wandering", smallCave(), 400, HeldKey::None},
        {"solved", caveText({"", " S 0", "XXXX"}), 30, HeldKey::Right},
        {"dead", fatalCave(), 300, HeldKey::Down},
        // The last crystal is taken in the step a boulder kills the player: dead for all.
        {"solved and dead in one step", caveText({"", "  *", "", " S 0", "XXXX"}), 30, HeldKey::Right},
        {"across a saved game", smallCave(), 400, HeldKey::None, 150},
        {"rewound", smallCave(), 400, HeldKey::None, 0, 300},
    };
    ASSERT_EQ(loadCellTable("data/cells.txt"), 0);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("data/level/cave.dat", c.level);
        std::string path = "data/level/cave.dat";
        int64_t from = 0;
        if (c.savedAfter > 0) {
            frameLoop(c, path, 0, c.savedAfter);
            testing::internal::CaptureStdout();
            ASSERT_TRUE(game.level()->saveLevel("cave.sav"));
            testing::internal::GetCapturedStdout();
            path = "cave.sav";
            from = c.savedAfter;
        }
        PlayedRun loop = frameLoop(c, path, from, c.steps);
        PlayedRun replayed = replay(c, path, from);
        PlayedRun played = testPlay(c, path, from);
        int64_t loopSteps = loop.steps;  // a loaded saved game starts a recording of its own
        EXPECT_EQ(replayed.outcome, loop.outcome);
        EXPECT_EQ(played.outcome, loop.outcome);
        EXPECT_EQ(replayed.steps, loopSteps);
        EXPECT_EQ(played.steps, loopSteps);
        EXPECT_TRUE(replayed.cave->sameBytes(*loop.cave)) << "replay and frame loop";
        EXPECT_TRUE(played.cave->sameBytes(*loop.cave)) << "test-play and frame loop";

        writeFile("keys.txt", solutionText(c, from));
        std::string expected = std::string(outcomeWord(loop.outcome)) + " " + std::to_string(loopSteps);
        EXPECT_EQ(runTool("replay " + path + " keys.txt").rfind(expected, 0), 0u) << "quarzel-tool replay";
        std::string measured = runTool("measure " + path + " keys.txt 0");
        EXPECT_EQ(measured.rfind("steps " + std::to_string(loopSteps) + " ", 0), 0u) << measured;
        EXPECT_EQ(measured.find(" unsolved") == std::string::npos, loop.outcome == PlayOutcome::Solved) << measured;
    }
    freeCellBitmaps();
}
