// SPDX-License-Identifier: GPL-3.0-or-later
// No listed level can be finished without its puzzle: quarzel-tool bypass --drops, which
// takes only the crystals that move nothing (or let a lone boulder drop harmlessly), must
// fail on every level but the first of the easy pack, which teaches digging and collecting.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/levels/tool_run.h"

namespace {
const std::string FreeToFinish = "data/level/easy01.dat";
}  // namespace

TEST(Bypass, NoListedLevelButTheFirstIsFinishedByFreeCrystals) {
    std::vector<std::string> levels = listedLevels();
    ASSERT_GT(levels.size(), 60u);
    for (const std::string& level : levels) {
        ToolRun run = runTool("bypass --drops " + level);
        if (level == FreeToFinish) {
            EXPECT_EQ(run.status, 0) << level << ": " << run.output;  // the planner can finish a level
        } else {
            EXPECT_EQ(run.status, 1) << level << " is finished without its puzzle: " << run.output;
            EXPECT_EQ(run.output.rfind("unsolved ", 0), 0u) << level << ": " << run.output;
        }
    }
}

// The first edition's Forge Floor: its top passage and the crystals under the boulders of the
// lower gallery gave 6 of the 6 asked. Taking only what moves nothing at all gives 4; with the
// drops the planner finishes it, and its route replays solved in the game with the monsters.
TEST(Bypass, FindsTheWayRoundTheFirstEditionForgeFloor) {
    const std::string level = std::string(QZ_TEST_DATA) + "/pack2_01_first_edition.dat";
    ToolRun strict = runTool("bypass " + level);
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.output.find("free 4 of 6"), std::string::npos) << strict.output;

    const std::string route = ::testing::TempDir() + "forge_floor_route.txt";
    ToolRun drops = runTool("bypass --drops " + level + " --route " + route);
    EXPECT_EQ(drops.status, 0) << drops.output;
    ToolRun replay = runTool("replay " + level + " " + route);
    EXPECT_EQ(replay.status, 0) << replay.output;
    EXPECT_EQ(replay.output.rfind("solved ", 0), 0u) << replay.output;
}

// The first moves are a player's own: holding one arrow key from the start for eight
// seconds runs into no trap, whichever key it is.
TEST(Bypass, NoLevelKillsAPlayerWhoHoldsOneKeyFromTheStart) {
    const std::string solution = ::testing::TempDir() + "one_key.txt";
    for (const char* key : {"D", "U", "L", "R"}) {
        std::ofstream(solution) << "400 " << key << "\n";
        for (const std::string& level : listedLevels()) {
            ToolRun run = runTool("replay " + level + " " + solution);
            EXPECT_EQ(run.output.rfind("dead", 0), std::string::npos) << level << " holding " << key << ": " << run.output;
        }
    }
}

// A boulder let down onto an egg is one reaction; a walk that digs only earth sets off none.
// A boulder let down onto an egg is one reaction, however long the crack takes.
TEST(Measure, CountsTheReactionsASolutionSetsOff) {
    const std::string level = ::testing::TempDir() + "measure_egg.dat";
    std::string rows = "XS-*---------------X\nX------------------X\nX-- ---------------X\nX--E---------------X\n";
    for (int i = 0; i < 9; ++i) rows += "X------------------X\n";
    const std::string wall(20, 'X');
    std::ofstream(level) << "Egg\n" << wall << "\n" << rows << wall << "\nCRYSTALS 1\n";
    const std::string solution = ::testing::TempDir() + "measure_egg.txt";
    // Under the boulder from the side and back out; then the hatched crystal from the side.
    std::ofstream(solution) << "20 R\n20 D\n20 R\n20 L\n80 -\n40 D\n20 R\n";
    ToolRun run = runTool("measure " + level + " " + solution + " 5");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.rfind("steps ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(" reactions 1 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" of 5"), std::string::npos) << run.output;

    const std::string picture = ::testing::TempDir() + "measure_egg.bmp";
    ToolRun shot = runTool("shot " + level + " " + picture);
    EXPECT_EQ(shot.status, 0) << shot.output;
    std::ifstream bmp(picture, std::ios::binary);
    char magic[2] = {};
    bmp.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
}

TEST(Bypass, RefusesBadArguments) {
    EXPECT_EQ(runTool("bypass").status, 2);
    EXPECT_EQ(runTool("bypass a.dat b.dat").status, 2);
    EXPECT_EQ(runTool("bypass no_such_level.dat").status, 2);
}

// A solution over 4 MiB is refused by measure as by replay, with the same line: measure once
// cut it there silently and measured what was left.
TEST(Measure, RefusesASolutionOver4MiBAsReplayDoes) {
    const std::string solution = ::testing::TempDir() + "huge_solution.txt";
    {
        std::ofstream out(solution);
        const std::string line = "1 R\n";
        for (long written = 0; written <= 4L * 1024 * 1024; written += static_cast<long>(line.size())) out << line;
    }
    const std::string level = "data/level/easy01.dat";
    ToolRun measure = runTool("measure " + level + " " + solution + " 0");
    ToolRun replay = runTool("replay " + level + " " + solution);
    EXPECT_EQ(measure.status, 2) << measure.output;
    EXPECT_EQ(replay.status, 2) << replay.output;
    EXPECT_EQ(measure.output, solution + ": solution larger than 4 MiB, refused\n");
    EXPECT_EQ(replay.output, measure.output);
    std::remove(solution.c_str());
}
