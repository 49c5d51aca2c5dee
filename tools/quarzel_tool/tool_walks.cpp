// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quarzel_tool/tool_walks.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "sim/cave.h"
#include "sim/solution_file.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_support.h"

namespace {
constexpr int WalkSteps = 3000;   // a minute of play
constexpr int ShortestHold = 10;  // each choice is held for 10 to 59 steps
constexpr int HoldSpread = 50;
constexpr std::array<uint8_t, 5> WalkKeys{HeldKey::None, HeldKey::Up, HeldKey::Down, HeldKey::Left, HeldKey::Right};
}  // namespace

void loadFresh(Cave& cave, const char* levelPath) {
    QuietOutput quiet;
    loadCave(cave, levelPath);
}

bool openGameDataFor(const char* levelPath) {
    bool ok = false;
    if (openGameData() != 0) std::printf("cannot read the cell table\n");
    else if (!levelReadable(levelPath)) std::printf("%s: cannot read level\n", levelPath);
    else ok = true;
    if (!ok) closeGameData();
    return ok;
}

const char* readSolutionFile(const char* path, Solution& solution) {
    std::vector<char> text;
    if (const char* problem = readSolutionText(path, text)) return problem;
    int badLine = 0;
    return parseSolution(text.data(), text.size(), solution, badLine) ? nullptr : "cannot read solution";
}

WalkEnd randomWalk(Cave& cave, const char* levelPath, WalkRandom& random) {
    loadFresh(cave, levelPath);
    // The walks measure the cave's own dangers over their whole minute: a time limit is left
    // out, so timing a level changes none of its figures, and a walk that wins late still counts.
    cave.level.timeLimit = 0;
    int steps = 0;
    while (steps < WalkSteps) {
        uint8_t keys = WalkKeys[random.next() % WalkKeys.size()];
        int hold = ShortestHold + static_cast<int>(random.next() % HoldSpread);
        for (int i = 0; i < hold && steps < WalkSteps; ++i, ++steps) {
            stepCave(cave, keys);
            PlayOutcome outcome = playOutcome(cave);
            if (outcome != PlayOutcome::Running) return outcome == PlayOutcome::Dead ? WalkEnd::Dead : WalkEnd::Solved;
        }
    }
    return WalkEnd::Alive;
}

namespace {
constexpr int ExitNoneSolved = 0;
constexpr int ExitSomeSolved = 1;
constexpr int ExitBadInput = 2;
constexpr int DefaultWalks = 200;
constexpr uint32_t DefaultSeed = 28;
}  // namespace

// quarzel-tool walks [--count N] [--seed S] LEVEL...: N random walks of a minute per level,
// from one fixed seed, so the answer is the same everywhere: "LEVEL solved K dead D of N".
// Exit status 1 when any walk finishes any level: no cave may be won by chance.
int toolWalks(int argc, char** argv) {
    int walks = DefaultWalks;
    uint32_t seed = DefaultSeed;
    int first = 0;
    for (; first + 1 < argc && argv[first][0] == '-'; first += 2) {
        if (std::strcmp(argv[first], "--count") == 0) walks = std::atoi(argv[first + 1]);
        else if (std::strcmp(argv[first], "--seed") == 0) seed = static_cast<uint32_t>(std::strtoul(argv[first + 1], nullptr, 10));
        else walks = -1;
    }
    if (first >= argc || walks < 0 || walks > MostWalks) {
        std::printf("usage: quarzel-tool walks [--count N] [--seed S] LEVEL...\n");
        return ExitBadInput;
    }
    for (int i = first; i < argc; ++i)
        if (!levelReadable(argv[i])) {
            std::printf("%s: cannot read level\n", argv[i]);
            return ExitBadInput;
        }
    if (!openGameDataFor(argv[first])) return ExitBadInput;
    int status = ExitNoneSolved;
    auto cave = std::make_unique<Cave>();
    for (int i = first; i < argc; ++i) {
        WalkRandom random{seed};
        int solved = 0, dead = 0;
        for (int w = 0; w < walks; ++w) {
            WalkEnd end = randomWalk(*cave, argv[i], random);
            solved += end == WalkEnd::Solved ? 1 : 0;
            dead += end == WalkEnd::Dead ? 1 : 0;
        }
        std::printf("%s solved %d dead %d of %d\n", argv[i], solved, dead, walks);
        if (solved > 0 && status == ExitNoneSolved) status = ExitSomeSolved;
    }
    closeGameData();
    return status;
}
