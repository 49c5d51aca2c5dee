// SPDX-License-Identifier: GPL-3.0-or-later
// The set as a whole: no two caves share a block of their drawing, no random walk wins
// any of them, most of each cave's earth is used by its play, and every wrong order a
// solution file names is either still a win or told to the player within five seconds. Each check also runs on a small fixture that must fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/levels/tool_run.h"

namespace {
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += " " + w;
    return text;
}

std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

std::string solutionOf(const std::string& level) { return std::string(QZ_SOURCE_DIR) + "/data/solutions/" + stem(level) + ".txt"; }

// A cave of earth with `rows` drawn from its second row down.
std::string writeCave(const std::string& name, const std::string& rows, int crystals) {
    const std::string path = ::testing::TempDir() + name + ".dat";
    const std::string wall(20, 'X');
    std::string grid = rows;
    for (size_t drawn = rows.size() / 21; drawn < 13; ++drawn) grid += "X------------------X\n";
    std::ofstream(path) << name << "\n" << wall << "\n" << grid << wall << "\nCRYSTALS " << crystals << "\n";
    return path;
}

bool hasWrongOrders(const std::string& solution) {
    std::ifstream in(solution);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("# WRONG", 0) == 0) return true;
    return false;
}

// Pairs (in name order) that still share a block, each to be mended: the list may only shrink. A pair that
// no longer shares one must leave it, and no other pair may join.
const std::set<std::string> TwinsStillToMend = {};
}  // namespace

TEST(Audit, NoTwoListedLevelsShareABlockButThoseStillToMend) {
    ToolRun run = runTool("twins" + joined(listedLevels()));
    std::istringstream lines(run.output);
    std::string word, a, b;
    std::set<std::string> found;
    while (lines >> word) {
        if (word != "twins" || !(lines >> a >> b)) continue;
        std::string x = stem(a), y = stem(b);
        found.insert(x < y ? x + " " + y : y + " " + x);
    }
    for (const std::string& pair : found) EXPECT_TRUE(TwinsStillToMend.count(pair)) << "new twins: " << pair;
    for (const std::string& pair : TwinsStillToMend)
        EXPECT_TRUE(found.count(pair)) << pair << " no longer share a block: strike them from the list";
    EXPECT_EQ(run.status, found.empty() ? 0 : 1) << run.output;
}

TEST(Audit, TwinsFindsABlockCopiedIntoAnotherCaveAndNotBareWalls) {
    const std::string block = "XS-*--1-B----------X\nX--TTT-OOO---------X\nX--E---1*----------X\n";
    const std::string a = writeCave("twin_a", block, 2);
    const std::string b = writeCave("twin_b", "X------------------X\n" + block, 2);
    const std::string walls = writeCave("walls_a", "XS-++++++++++++----X\nX--+-----------+---X\n", 0);
    const std::string wallsToo = writeCave("walls_b", "XS-++++++++++++----X\nX--+-----------+---X\n", 0);
    ToolRun twins = runTool("twins " + a + " " + b);
    EXPECT_EQ(twins.status, 1) << twins.output;
    EXPECT_NE(twins.output.find("twins "), std::string::npos) << twins.output;
    ToolRun bare = runTool("twins " + walls + " " + wallsToo);
    EXPECT_EQ(bare.status, 0) << bare.output;
    EXPECT_EQ(runTool("twins " + a).status, 2);
}

// The 18 by 13 cells inside the frame, as the level file draws them.
std::vector<std::string> interiorRows(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);  // the title
    std::vector<std::string> rows;
    for (int row = 0; row < 15 && std::getline(in, line); ++row)
        if (row >= 1 && row <= 13) rows.push_back(line.size() >= 19 ? line.substr(1, 18) : std::string(18, ' '));
    return rows;
}

// Percent of the interior that is earth at the start and still earth when the shipped
// solution has won: room the cave has but its play never uses.
int untouchedEarth(const std::string& level) {
    const std::string end = ::testing::TempDir() + "untouched_end.dat";
    ToolRun run = runTool("replay " + level + " " + solutionOf(level) + " --save " + end);
    EXPECT_EQ(run.output.rfind("solved ", 0), 0u) << level << ": " << run.output;
    std::vector<std::string> before = interiorRows(std::string(QZ_GAME_DIR) + "/" + level), after = interiorRows(end);
    int untouched = 0;
    for (size_t r = 0; r < before.size() && r < after.size(); ++r)
        for (size_t c = 0; c < before[r].size() && c < after[r].size(); ++c)
            untouched += before[r][c] == '-' && after[r][c] == '-' ? 1 : 0;
    return 100 * untouched / (18 * 13);
}

// One pack per case, so the packs run side by side.
class PackFiller : public ::testing::TestWithParam<const char*> {};

TEST_P(PackFiller, EarthNoPlayTouchesStaysAMinority) {
    constexpr int MostMedianPercent = 35;
    constexpr int MostPercent = 60;
    std::vector<int> shares;
    for (const std::string& level : packLevels(GetParam())) {
        int share = untouchedEarth(level);
        EXPECT_LE(share, MostPercent) << level;
        shares.push_back(share);
    }
    ASSERT_FALSE(shares.empty());
    std::sort(shares.begin(), shares.end());
    const size_t n = shares.size();
    EXPECT_LE(shares[(n - 1) / 2] + shares[n / 2], 2 * MostMedianPercent) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Packs, PackFiller, ::testing::ValuesIn(PackLists));

// One pack per case, so the packs' walks run side by side.
class PackWalks : public ::testing::TestWithParam<const char*> {};

TEST_P(PackWalks, NoneOf200RandomWalksFinishesALevel) {
    std::vector<std::string> levels = packLevels(GetParam());
    ASSERT_FALSE(levels.empty());
    ToolRun run = runTool("walks --count 200 --seed 28" + joined(levels));
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Packs, PackWalks, ::testing::ValuesIn(PackLists));

TEST(Audit, WalksFinishALevelWhoseCrystalLiesBesideTheStart) {
    const std::string open = writeCave("walk_free", "XS1----------------X\nX1-----------------X\n", 1);
    ToolRun run = runTool("walks --count 20 " + open);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(" of 20"), std::string::npos) << run.output;
}

TEST(Audit, EveryWrongOrderOfTheShippedSolutionsWinsOrIsTold) {
    int tables = 0;
    for (const std::string& level : listedLevels()) {
        const std::string solution = solutionOf(level);
        if (!hasWrongOrders(solution)) continue;
        ++tables;
        ToolRun run = runTool("orders " + level + " " + solution);
        EXPECT_EQ(run.status, 0) << level << ":\n" << run.output;
    }
    EXPECT_GT(tables, 0);
}

// A boulder held by earth over a bomb beside the only crystal: fetching the crystal from
// below wins; digging out from under the boulder drops it on the bomb, whose blast takes the
// crystal, and the game must say so. Waiting at the start loses nothing and is told nothing.
TEST(Audit, OrdersTellsAToldLossFromASilentOne) {
    const std::string cave = writeCave("orders_bomb", "XS-*---------------X\nX------------------X\nX--T1--------------X\n", 1);
    const std::string solution = ::testing::TempDir() + "orders_bomb.txt";
    std::ofstream(solution) << "# down and round below the bomb\n"
                            << "80 D\n60 R\n40 U\n"
                            << "# WRONG under the boulder first\n"
                            << "#| FIRST 20\n#| 20 R\n#| MISTAKE\n#| 20 R\n#| 40 L\n"
                            << "# WRONG wait at the start\n"
                            << "#| MISTAKE\n#| 20 -\n";
    ToolRun run = runTool("orders " + cave + " " + solution);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("ok under the boulder first: lost-at"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("FAIL wait at the start: no notice by 250"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("orders 1 of 2"), std::string::npos) << run.output;
}
