// SPDX-License-Identifier: GPL-3.0-or-later
// The cave as a value: loading touches nothing of the game, a copy steps on its own, two
// threads step two caves at once, the hash follows the position, each step reports its
// mechanisms, and the verdict on a step that both completes and kills.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gfx/animation.h"
#include "play/game_state.h"
#include "sim/cave.h"
#include "sim/solution_file.h"
#include "tests/sim/world_fixture.h"

namespace {
// The rows padded to a full cave with the player parked in the bottom corner, out of harm.
std::string parkedCave(std::initializer_list<const char*> rows, const std::string& keywords = "", int crystals = 1) {
    std::string text = caveText(rows, keywords, crystals);
    std::size_t lastRow = text.find('\n') + 1 + (GridRows - 1) * (GridColumns + 1);
    if (text.find('S') >= lastRow) text[lastRow + GridColumns - 1] = 'S';
    return text;
}

std::unique_ptr<Cave> caveFrom(const std::string& text) {
    auto cave = std::make_unique<Cave>();
    EXPECT_EQ(loadCaveFromText(*cave, text.data(), text.size()), 0);
    return cave;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<Solution> solutionFile(const std::string& name) {
    std::string text = fileText(std::string(QZ_SOURCE_DIR) + "/data/solutions/" + name + ".txt");
    auto solution = std::make_unique<Solution>();
    int badLine = 0;
    EXPECT_TRUE(parseSolution(text.data(), text.size(), *solution, badLine)) << name;
    return solution;
}

// Plays the solution until the verdict is no longer Running.
PlayOutcome playThrough(Cave& cave, const Solution& solution) {
    for (int i = 0; i < solution.lineCount; ++i)
        for (int32_t n = 0; n < solution.lines[i].count; ++n) {
            stepCave(cave, solution.lines[i].keys);
            if (playOutcome(cave) != PlayOutcome::Running) return playOutcome(cave);
        }
    return playOutcome(cave);
}

// Every shipped level that has a solution.
std::vector<std::string> shippedLevels() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QZ_SOURCE_DIR) + "/data/solutions")) {
        std::string name = entry.path().stem().string();
        if (std::filesystem::exists(std::string(QZ_GAME_DIR) + "/data/level/" + name + ".dat")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(Cave, LoadingTouchesNothingOfTheRunningGame) {
    World w;  // the game's own current cave
    w.cave.load({"", " S 0", "XXXX"});
    Level* gameLevel = game.level();
    game.cave->crystalsCollected = 7;
    game.levelIndex = 3;
    auto cave = caveFrom(caveText({"", "   S0", "XXXX"}, "LEVEL 9\nGOTCRYSTALS 2\nMUSIC tune.mid\n"));
    EXPECT_EQ(game.level(), gameLevel);
    EXPECT_EQ(game.cave->crystalsCollected, 7);
    EXPECT_EQ(game.levelIndex, 3);
    EXPECT_EQ(cave->crystalsCollected, 2);
    EXPECT_EQ(cave->levelIndex, 9);
    EXPECT_EQ(cave->player.col, 3);
    EXPECT_EQ(cave->now, 0);
    EXPECT_EQ(cave->level.hasMusic, 1);
    EXPECT_EQ(loadCave(*cave, "no/such/level.dat"), 1);
}

TEST(Cave, ACopyStepsOnItsOwnAndTheSameKeysGiveTheSameBytes) {
    auto original = caveFrom(parkedCave({"  *", "", "", " S   0", "XXXXXXX"}));
    auto copy = std::make_unique<Cave>(*original);
    EXPECT_TRUE(copy->sameBytes(*original));
    EXPECT_EQ(copy->hash(), original->hash());
    for (int i = 0; i < 30; ++i) stepCave(*copy, HeldKey::Right);
    EXPECT_EQ(original->steps, 0);
    EXPECT_EQ(original->player.col, 1) << "the original has not moved";
    EXPECT_FALSE(copy->sameBytes(*original));
    EXPECT_NE(copy->hash(), original->hash());
    for (int i = 0; i < 30; ++i) stepCave(*original, HeldKey::Right);
    EXPECT_TRUE(copy->sameBytes(*original));
    EXPECT_EQ(copy->hash(), original->hash());
}

TEST(Cave, TheHashIgnoresTheClockButNotThePosition) {
    // The player walks a cell right and back, twice: the same position later hashes the same.
    auto cave = caveFrom(parkedCave({"", " S", "XXXX"}));
    auto walkThereAndBack = [&] {
        for (uint8_t keys : {HeldKey::Right, HeldKey::Left}) {
            stepCave(*cave, keys);
            for (int i = 0; i < 20; ++i) stepCave(*cave, HeldKey::None);
        }
    };
    uint64_t start = cave->hash();
    walkThereAndBack();
    uint64_t back = cave->hash();
    walkThereAndBack();
    EXPECT_EQ(cave->player.col, 1);
    EXPECT_NE(back, start) << "the player faces the other way";
    EXPECT_EQ(cave->hash(), back) << "the same position at a later clock";
    EXPECT_FALSE(cave->sameBytes(*caveFrom(parkedCave({"", " S", "XXXX"})))) << "the bytes keep the clock";
}

TEST(Cave, TwoThreadsStepTwoCavesAtOnceAsOneThreadSteps) {
    World w;  // puts the animation table back after the shipped one
    ASSERT_EQ(loadCellTable(QZ_GAME_DIR "/data/cells.txt"), 0);
    std::vector<std::string> names = shippedLevels();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string text = fileText(std::string(QZ_GAME_DIR) + "/data/level/" + name + ".dat");
        auto solution = solutionFile(name);
        auto alone = caveFrom(text);
        ASSERT_EQ(playThrough(*alone, *solution), PlayOutcome::Solved);
        auto first = caveFrom(text);
        auto second = caveFrom(text);
        PlayOutcome firstOutcome = PlayOutcome::Running;
        PlayOutcome secondOutcome = PlayOutcome::Running;
        std::thread a([&] { firstOutcome = playThrough(*first, *solution); });
        std::thread b([&] { secondOutcome = playThrough(*second, *solution); });
        a.join();
        b.join();
        EXPECT_EQ(firstOutcome, PlayOutcome::Solved);
        EXPECT_EQ(secondOutcome, PlayOutcome::Solved);
        EXPECT_TRUE(first->sameBytes(*alone));
        EXPECT_TRUE(second->sameBytes(*alone));
        EXPECT_EQ(first->steps, alone->steps);
    }
    freeCellBitmaps();
}

TEST(Cave, EachStepReportsTheMechanismsItSetGoing) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> rows;
        const char* keywords;
        uint8_t keys;
        int steps;
        StepEventKind event;
    };
    const Case cases[] = {
        {"push", {"", " S* ", "XXXX"}, "", HeldKey::Right, 2, StepEventKind::Push},
        {"collect", {"", " S0", "XXX"}, "", HeldKey::Right, 2, StepEventKind::CrystalCollected},
        {"undermine", {"  *", " S-", "XXX"}, "", HeldKey::Right, 2, StepEventKind::LooseUndermined},
        {"teleport", {" *", "", " P"}, "TELEPORT 1 2 5 5\n", HeldKey::None, 60, StepEventKind::Teleport},
        {"lift", {"", " *", " %", "XXX"}, "", HeldKey::None, 5, StepEventKind::LiftRises},
        {"bomb", {" *", "", " T", "XXX"}, "", HeldKey::None, 80, StepEventKind::BombBlasts},
        {"egg", {" *", "", " E", "XXX"}, "", HeldKey::None, 60, StepEventKind::EggCracks},
        {"fragile", {" *", "", " B", "XXX"}, "", HeldKey::None, 60, StepEventKind::BlockBreaks},
        {"lever", {"", " S&", "XXX"}, "", HeldKey::Right, 3, StepEventKind::LeverPulled},
        {"turn", {"", " S&", "XXX"}, "", HeldKey::Right, 40, StepEventKind::CaveTurned},
        {"monster", {"X*X", "X X", "XmX", "XXX"}, "", HeldKey::None, 5, StepEventKind::MonsterKilled},
        {"death", {" *", "", " S", "XXX"}, "", HeldKey::None, 60, StepEventKind::PlayerDied},
        {"sample", {"", " S-", "XXX"}, "", HeldKey::Right, 2, StepEventKind::Sample},
    };
    World w;  // the cell table's timings of the reactions
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cave = caveFrom(parkedCave(c.rows, c.keywords));
        int at = -1;
        for (int i = 0; i < c.steps && at < 0; ++i) {
            StepEvents events = stepCave(*cave, c.keys);
            if (events.has(c.event)) at = i;
            if (events.has(c.event)) EXPECT_GE(events.countOf(c.event), 1) << "listed as well as flagged";
        }
        EXPECT_GE(at, 0) << "never reported";
    }
    // A quiet cave reports nothing at all.
    auto quiet = caveFrom(parkedCave({"", " S", "XXX"}));
    StepEvents events = stepCave(*quiet, HeldKey::None);
    EXPECT_EQ(events.happened, 0u);
    EXPECT_EQ(events.count, 0);
}

TEST(Cave, ASampleOfAStepIsReportedNotPlayed) {
    SampleLog log;
    auto cave = caveFrom(parkedCave({"", " S-", "XXX"}));
    StepEvents events = stepCave(*cave, HeldKey::Right);
    ASSERT_TRUE(events.has(StepEventKind::Sample));
    EXPECT_EQ(events.list[0].value, Sample::Dig);
    EXPECT_TRUE(log.entries.empty()) << "nothing sounds behind the app's back";
}

TEST(Cave, AStepThatCompletesAndKillsIsDead) {
    // The player walks one cell towards the last crystal; the boulder above that cell lands
    // on it in the step the walk ends, and that step's key takes the crystal.
    auto cave = caveFrom(caveText({"", "  *", "", " S 0", "XXXX"}, "", 1));
    int steps = 0;
    while (playOutcome(*cave) == PlayOutcome::Running && steps < 100) {
        stepCave(*cave, HeldKey::Right);
        ++steps;
    }
    EXPECT_EQ(steps, 21);
    EXPECT_EQ(cave->crystalsCollected, 1);
    EXPECT_EQ(cave->player.dead, 1);
    EXPECT_EQ(playOutcome(*cave), PlayOutcome::Dead);
}

// A timed cave counts its time down by the steps alone: a copy taken earlier (what a
// rewind puts back) has the time of its step, and the step that uses up the last 20 ms
// ends the play as out of time, not as a death.
TEST(Cave, TheTimeLimitIsCountedByTheStepsAndACopyKeepsItsOwn) {
    auto cave = caveFrom(parkedCave({}, "TIME 1\n", 1));
    EXPECT_EQ(cave->level.timeLeft, 1000);
    for (int i = 0; i < 10; ++i) stepCave(*cave, HeldKey::None);
    EXPECT_EQ(cave->level.timeLeft, 800);
    auto earlier = std::make_unique<Cave>(*cave);
    for (int i = 0; i < 39; ++i) stepCave(*cave, HeldKey::None);
    EXPECT_EQ(playOutcome(*cave), PlayOutcome::Running);
    stepCave(*cave, HeldKey::None);
    EXPECT_EQ(cave->level.timeLeft, 0);
    EXPECT_EQ(playOutcome(*cave), PlayOutcome::Dead);
    EXPECT_TRUE(timeRanOut(*cave));
    EXPECT_EQ(cave->player.dead, 0);
    stepCave(*cave, HeldKey::None);
    EXPECT_EQ(cave->level.timeLeft, 0) << "never below nothing";
    *cave = *earlier;
    EXPECT_EQ(cave->level.timeLeft, 800);
    EXPECT_EQ(playOutcome(*cave), PlayOutcome::Running);

    auto untimed = caveFrom(parkedCave({}, "", 1));
    for (int i = 0; i < 200; ++i) stepCave(*untimed, HeldKey::None);
    EXPECT_EQ(playOutcome(*untimed), PlayOutcome::Running);
    EXPECT_FALSE(timeRanOut(*untimed));
}
