// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool solve and needs on fixture caves and a few shipped levels: every route the
// solver writes replays solved in quarzel-tool replay, in the same number of steps.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/levels/tool_run.h"

namespace {
std::string fixture(const std::string& name) { return std::string(QZ_TEST_DATA) + "/solve/" + name; }
std::string temp(const std::string& name) { return ::testing::TempDir() + name; }

// "solved N ..." gives N; -1 for any other line.
long stepsOf(const std::string& line, const char* word) {
    std::string prefix = std::string(word) + " ";
    if (line.rfind(prefix, 0) != 0) return -1;
    return std::stol(line.substr(prefix.size()));
}

// Solves the level, writes the route and replays it; the steps the replay counted.
void expectSolvedAndReplayed(const std::string& level, const std::string& route, const std::string& options = "") {
    ToolRun solve = runTool("solve " + level + " --out " + route + " " + options);
    ASSERT_EQ(solve.status, 0) << level << ": " << solve.output;
    long steps = stepsOf(solve.output, "solved");
    ASSERT_GT(steps, 0) << solve.output;
    EXPECT_NE(solve.output.find(" expansions "), std::string::npos) << solve.output;
    EXPECT_NE(solve.output.find(" seconds "), std::string::npos) << solve.output;
    ToolRun replay = runTool("replay " + level + " " + route);
    EXPECT_EQ(replay.status, 0) << level << ": " << replay.output;
    EXPECT_EQ(stepsOf(replay.output, "solved"), steps) << level << ": " << replay.output;
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
}  // namespace

// Each cave's only route needs its mechanism: found with it, not found without.
TEST(SolveTool, OnlyRouteNeedsItsMechanism) {
    const std::pair<const char*, const char*> cases[] = {
        {"push.dat", "push"}, {"teleport.dat", "teleport"}, {"bomb.dat", "bomb"}, {"lift.dat", "lift"}};
    for (const auto& [cave, mechanism] : cases) {
        expectSolvedAndReplayed(fixture(cave), temp(std::string(cave) + ".route"));
        ToolRun forbidden = runTool("solve " + fixture(cave) + " --forbid " + mechanism + " --budget 20000");
        EXPECT_EQ(forbidden.status, 1) << cave << ": " << forbidden.output;
        EXPECT_EQ(forbidden.output.rfind("unsolved best 0 of 1 expansions ", 0), 0u) << cave << ": " << forbidden.output;
    }
}

TEST(SolveTool, SealedCaveEndsUnsolvedWithinItsBudget) {
    ToolRun run = runTool("solve " + fixture("no_route.dat") + " --budget 1000 --seconds 5");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output.rfind("unsolved best 0 of 1 expansions ", 0), 0u) << run.output;
}

// Walking straight on, cell after cell, runs into the boulder falling down the shaft
// across the corridor; the route waits for it to pass.
TEST(SolveTool, WaitsForTheBoulderToFallPast) {
    const std::string straight = temp("wait_straight.txt");
    std::string cellByCell;
    for (int cell = 0; cell < 7; ++cell) cellByCell += "1 R\n19 -\n";
    writeText(straight, cellByCell);
    ToolRun walk = runTool("replay " + fixture("wait.dat") + " " + straight);
    EXPECT_EQ(walk.output, "unsolved 140\n") << "the fixture needs no waiting";
    expectSolvedAndReplayed(fixture("wait.dat"), temp("wait.route"));
}

// Shipped levels the solver finishes in well under a second: among them one found only
// by coming back to a pushed bomb (medium13) and one against the clock (hard16).
TEST(SolveTool, ShippedRoutesReplaySolved) {
    for (const char* level : {"easy01", "easy02", "easy03", "medium01", "medium13", "hard15", "hard16"}) {
        expectSolvedAndReplayed(std::string("data/level/") + level + ".dat", temp(std::string(level) + ".route"),
                                "--seconds 30");
    }
}

// The crystal is ten cells along, four seconds' walk: with five seconds it is solved, and
// the replay counts the same time; with three every way runs out of time, as the miner's
// death ends it, and the search ends unsolved having tried them all.
TEST(SolveTool, ATimedCaveIsSolvedWithinItsTimeAndNotBeyondIt) {
    expectSolvedAndReplayed(fixture("timed.dat"), temp("timed.route"));
    std::ifstream in(fixture("timed.dat"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string shorter = temp("timed_3s.dat");
    writeText(shorter, text.replace(text.find("TIME 5"), 6, "TIME 3"));
    ToolRun run = runTool("solve " + shorter + " --budget 20000");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output.rfind("unsolved best 0 of 1 expansions ", 0), 0u) << run.output;
}

TEST(SolveTool, NeedsTellsNeededFromBypassed) {
    const std::string dir = ::testing::TempDir();
    const std::string pushRoute = temp("push_by_hand.txt");
    writeText(pushRoute, "1 R\n19 -\n1 R\n19 -\n1 R\n19 -\n");
    ToolRun needed = runTool("needs " + fixture("push.dat") + " " + pushRoute + " --routes " + dir);
    EXPECT_EQ(needed.status, 0) << needed.output;
    EXPECT_EQ(needed.output, "push needed\n");

    // The detour's boulder can be pushed aside, or walked round underneath.
    const std::string detourRoute = temp("detour_by_hand.txt");
    writeText(detourRoute, "1 R\n19 -\n1 D\n19 -\n1 R\n19 -\n1 R\n19 -\n1 U\n19 -\n");
    ToolRun bypassed = runTool("needs " + fixture("detour.dat") + " " + detourRoute + " --routes " + dir);
    EXPECT_EQ(bypassed.status, 0) << bypassed.output;
    const std::string written = dir + "/detour_without_push.txt";
    // The hand route also digs out from under the pushed boulder, which then drops.
    EXPECT_EQ(bypassed.output.rfind("push not needed: route written to " + written + "\n", 0), 0u) << bypassed.output;
    ToolRun replay = runTool("replay " + fixture("detour.dat") + " " + written);
    EXPECT_EQ(replay.status, 0) << replay.output;
}

TEST(SolveTool, BadInputIsOneLineAndStatusTwo) {
    const std::string cases[] = {
        "solve",
        "solve " + fixture("push.dat") + " --forbid nothing",
        "solve " + fixture("push.dat") + " --budget 0",
        "solve " + fixture("push.dat") + " --seconds -1",
        "solve data/level/no_such_level.dat",
        "solve " + fixture("push.dat") + " --out /no/such/folder/route.txt",
        "needs " + fixture("push.dat"),
        "needs " + fixture("push.dat") + " /no/such/solution.txt",
    };
    for (const std::string& args : cases) {
        ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << args << ": " << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << args << ": " << run.output;
    }
    ToolRun help = runTool("solve --help");
    EXPECT_EQ(help.status, 0);
    for (const char* name : {"push", "teleport", "lift", "bomb", "egg", "glass", "lever", "monster", "fall"})
        EXPECT_NE(help.output.find(std::string("  ") + name + " "), std::string::npos) << name;
}
