// SPDX-License-Identifier: GPL-3.0-or-later
// A hint is the search run from wherever the player stands: from points along the shipped
// solution of every easy level it finds a way on within a budget of expansions that takes
// well under two seconds on one core (bench_solve measures the rate), and that way plays
// to the level's end. The budget is counted, not timed, so a slow or sanitized build
// asks the same of the search as a fast one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/hint.h"
#include "gfx/animation.h"
#include "level/level.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/notice.h"
#include "sim/cave.h"
#include "sim/solution_file.h"
#include "solve/search_cave.h"
#include "solve/solver.h"

namespace {
// The hardest sampled point needs about 8,700 expansions; a native build makes over 10,000
// a second.
constexpr int64_t AnswerExpansions = 20000;
constexpr double NoTimeLimit = 3600.0;
constexpr int SamplePoints = 3;  // a quarter, half and three quarters of the way

std::vector<std::string> easyLevels() {
    std::ifstream in(std::string(QZ_GAME_DIR) + "/data/levels_easy.txt");
    std::vector<std::string> levels;
    std::string code, level;
    while (in >> code && code != "END" && in >> level) {
        levels.push_back(level);
        std::string rest;
        std::getline(in, rest);
    }
    return levels;
}

std::vector<uint8_t> shippedKeys(const std::string& level) {
    std::string name = level.substr(level.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));
    std::ifstream in(std::string(QZ_SOURCE_DIR) + "/data/solutions/" + name + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    auto solution = std::make_unique<Solution>();
    int badLine = 0;
    std::vector<uint8_t> keys;
    if (!parseSolution(s.data(), s.size(), *solution, badLine)) return keys;
    for (int i = 0; i < solution->lineCount; ++i) keys.insert(keys.end(), solution->lines[i].count, solution->lines[i].keys);
    return keys;
}

class Hint : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The cell table sets how long the reactions take, as in play.
        ASSERT_EQ(chdir(QZ_GAME_DIR), 0);
        ASSERT_EQ(loadCellTable(CellTableFile), 0);
    }
};
}  // namespace

TEST_F(Hint, FromPointsOfEveryEasySolutionAWayOnIsFoundWithinTheHintsBudget) {
    std::vector<std::string> levels = easyLevels();
    ASSERT_GE(levels.size(), 10u);
    auto bench = std::make_unique<CaveBench>();
    auto start = std::make_unique<SearchCave>();
    auto point = std::make_unique<SearchCave>();
    for (const std::string& level : levels) {
        std::vector<uint8_t> keys = shippedKeys(level);
        ASSERT_FALSE(keys.empty()) << level;
        ASSERT_TRUE(bench->load(level.c_str(), *start)) << level;
        for (int p = 1; p <= SamplePoints; ++p) {
            size_t at = keys.size() * p / (SamplePoints + 1);
            *point = *start;
            for (size_t i = 0; i < at; ++i) stepCave(*point, keys[i]);
            ASSERT_EQ(playOutcome(*point), PlayOutcome::Running) << level << " at " << at;
            SolveLimits limits;
            limits.expansions = AnswerExpansions;
            limits.seconds = NoTimeLimit;
            SolveResult r = solveCave(*bench, *point, limits);
            EXPECT_TRUE(r.solved) << level << " from step " << at << ": best " << r.bestCrystals << " of " << r.needed
                                  << " after " << r.expansions << " expansions";
            if (!r.solved) continue;
            RouteCheck check = checkRoute(*bench, *point, r.keys);
            EXPECT_EQ(check.result, CaveResult::Solved) << level << " from step " << at;
        }
    }
}

namespace {
// The game's own cave, as a level from the level selection would leave it.
class GameHint : public ::testing::Test {
protected:
    void SetUp() override {
        resetHints();
        clearNotice();
        game.givePlayer();
    }
    void TearDown() override {
        resetHints();
        releaseCurrentLevel();
        game.dropPlayer();
    }
    static void load(const char* fixture) {
        ASSERT_EQ(replaceCurrentLevel((std::string(QZ_TEST_DATA) + "/solve/" + fixture).c_str()), 0);
    }
    // The frame loop's calls until the search has answered; the search runs a few seconds at most.
    static void framesUntilAnswered() {
        for (int frame = 0; frame < 2000 && hintState() == HintState::Searching; ++frame) {
            hintFrame();
            usleep(5000);
        }
    }
};
}  // namespace

TEST_F(GameHint, ShowsTheWayOnAsATrailWhileThePlayerFollowsIt) {
    load("push.dat");
    requestGameHint();
    EXPECT_EQ(hintState(), HintState::Searching) << "the answer is taken by a later frame";
    framesUntilAnswered();
    ASSERT_EQ(hintState(), HintState::Shown);
    const HintTrail& trail = shownHintTrail();
    ASSERT_EQ(trail.count, 4) << "push, then two cells to the crystal";
    for (int i = 0; i < trail.count; ++i) {
        EXPECT_EQ(trail.steps[i].col, 1 + i);
        EXPECT_EQ(trail.steps[i].row, 1);
    }
    EXPECT_EQ(trail.steps[0].dc, 1);
    EXPECT_EQ(trail.steps[0].dr, 0);
    game.player()->placeAt(2, 1);  // along the trail: it stays
    hintFrame();
    EXPECT_EQ(hintState(), HintState::Shown);
    game.player()->placeAt(2, 2);  // off it: it goes
    hintFrame();
    EXPECT_EQ(hintState(), HintState::Idle);
    EXPECT_EQ(shownHintTrail().count, 0);
}

TEST_F(GameHint, NoWayFoundTellsThePlayerToRewindOrRestart) {
    load("no_route.dat");
    requestGameHint();
    framesUntilAnswered();
    EXPECT_EQ(hintState(), HintState::Idle);
    ASSERT_NE(currentNotice(game), nullptr);
    EXPECT_STREQ(currentNotice(game), NoWayNotice);
}

// The frame loop steps the game's own cave while the search plays its copy on the other
// thread (run under ThreadSanitizer by CI); leaving the level stops the search at once,
// without an answer or a notice.
TEST_F(GameHint, TheGameStepsOnWhileTheSearchRunsAndLeavingStopsIt) {
    constexpr int Frames = 20;
    ASSERT_EQ(replaceCurrentLevel((std::string(QZ_GAME_DIR) + "/data/level/hard13.dat").c_str()), 0);
    requestGameHint();
    ASSERT_EQ(hintState(), HintState::Searching);
    for (int frame = 0; frame < Frames; ++frame) {
        stepGameCave(frame % 2 == 0 ? HeldKey::Down : HeldKey::None);
        hintFrame();
        usleep(1000);
    }
    EXPECT_EQ(hintState(), HintState::Searching) << "this cave takes the search longer than a few frames";
    resetHints();
    EXPECT_EQ(hintState(), HintState::Idle);
    EXPECT_EQ(currentNotice(game), nullptr);
}
