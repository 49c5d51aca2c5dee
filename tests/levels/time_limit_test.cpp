// SPDX-License-Identifier: GPL-3.0-or-later
// The timed levels: each shipped solution wins within its level's TIME with 10 to 25 %
// to spare, the route search still finds a route within it, enough hard and themed caves
// carry one, and a slower route than the shipped one runs out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/levels/tool_run.h"

namespace {
constexpr int StepMs = 20;
constexpr int LeastSlackPercent = 10;
constexpr int MostSlackPercent = 25;
constexpr int LeastTimedLevels = 8;

std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

std::string solutionOf(const std::string& level) {
    return std::string(QZ_SOURCE_DIR) + "/data/solutions/" + stem(level) + ".txt";
}

// The seconds of the level's TIME line; 0 when it has none.
int timeLimitOf(const std::string& level) {
    std::ifstream in(std::string(QZ_GAME_DIR) + "/" + level);
    std::string line;
    int seconds = 0;
    while (std::getline(in, line)) {
        if (line.rfind("TIME ", 0) == 0) seconds = std::stoi(line.substr(5));
        if (line.rfind("CRYSTALS", 0) == 0) break;
    }
    return seconds;
}

// The number after the verdict word, when the first word is `verdict`; -1 otherwise.
long stepsWhen(const std::string& output, const std::string& verdict) {
    std::istringstream words(output);
    std::string word;
    long steps = -1;
    if (words >> word && word == verdict && words >> steps) return steps;
    return -1;
}

constexpr long SolveBudget = 400000;     // hard22, the slowest, needs about 81,000
constexpr long UnboundedSeconds = 3600;  // the budget above ends the search first

struct TimedLevel {
    std::string level;
    int seconds;
};

std::vector<TimedLevel> timedLevels(const std::vector<std::string>& levels) {
    std::vector<TimedLevel> timed;
    for (const std::string& level : levels)
        if (int seconds = timeLimitOf(level)) timed.push_back({level, seconds});
    return timed;
}
}  // namespace

TEST(TimeLimits, EachTimedLevelIsWonInTimeWithSlackByItsSolutionAndTheSolver) {
    std::vector<TimedLevel> timed = timedLevels(listedLevels());
    for (const TimedLevel& t : timed) {
        SCOPED_TRACE(t.level);
        long limitMs = t.seconds * 1000L;
        ToolRun replay = runTool("replay " + t.level + " " + solutionOf(t.level));
        long steps = stepsWhen(replay.output, "solved");
        ASSERT_GT(steps, 0) << replay.output;
        long played = steps * StepMs;
        long slackPercent = (limitMs - played) * 100 / played;
        EXPECT_GE(slackPercent, LeastSlackPercent) << steps << " steps against TIME " << t.seconds;
        EXPECT_LE(slackPercent, MostSlackPercent) << steps << " steps against TIME " << t.seconds;
        // A budget of expansions, not of seconds: the search must find the route on a slow or
        // busy machine too (a sanitizer build runs it several times slower).
        ToolRun solve = runTool("solve " + t.level + " --budget " + std::to_string(SolveBudget) +
                                " --seconds " + std::to_string(UnboundedSeconds));
        long found = stepsWhen(solve.output, "solved");
        EXPECT_GT(found, 0) << solve.output;
        EXPECT_LE(found * StepMs, limitMs) << solve.output;
    }
}

TEST(TimeLimits, EnoughHardAndThemedLevelsAreTimed) {
    std::vector<std::string> levels;
    for (const char* list : {"levels_hard.txt", "levels_pack1.txt", "levels_pack2.txt", "levels_pack3.txt"})
        for (const std::string& level : packLevels(list)) levels.push_back(level);
    EXPECT_GE(static_cast<int>(timedLevels(levels).size()), LeastTimedLevels);
}

// The shipped route of Chain Reaction with four seconds of waiting first is too slow: the
// replay ends in the step that uses up the limit.
TEST(TimeLimits, ASlowerRouteRunsOutOfTime) {
    const std::string level = "data/level/hard16.dat";
    int seconds = timeLimitOf(level);
    ASSERT_GT(seconds, 0);
    std::ifstream shipped(solutionOf(level));
    std::stringstream route;
    route << "200 -\n" << shipped.rdbuf();
    const std::string path = ::testing::TempDir() + "slow_chain_reaction.txt";
    std::ofstream(path) << route.str();
    ToolRun run = runTool("replay " + level + " " + path);
    EXPECT_EQ(stepsWhen(run.output, "out-of-time"), seconds * 1000L / StepMs) << run.output;
    EXPECT_EQ(run.status, 1);
}
