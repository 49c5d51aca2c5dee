// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool measure LEVEL SOLUTION [WALKS]: how hard a level is, on one line:
// "steps S reactions R deaths D of W". S is the length of the solution that solves it;
// R counts the cave reactions the solution sets off one after another (a stretch of steps
// in which something loose moves or something armed waits counts once: a chain is one
// reaction); D counts how many of W random walks of a minute die. A timed level adds
// " time T slack P%": its limit in seconds and how much longer than the solution that is.
// Exit status 1 when the solution does not solve the level.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "level/cave_object.h"
#include "level/level.h"
#include "sim/cave.h"
#include "sim/solution_file.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_support.h"
#include "tools/quarzel_tool/tool_walks.h"

namespace {
constexpr int ExitMeasured = 0;
constexpr int ExitNotSolved = 1;
constexpr int ExitBadInput = 2;
constexpr int DefaultWalks = 40;

bool caveStirring(const Cave& cave) {
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* o = cave.level.objectOfCell(i);
        if (o && (o->isMoving() || o->triggerTime != 0)) return true;
    }
    return false;
}

struct SolutionRun {
    bool solved = false;
    int64_t steps = 0;
    int reactions = 0;
    int32_t timeLimit = 0;
};

void printTimeLimit(const SolutionRun& run) {
    if (run.timeLimit <= 0 || run.steps <= 0) return;
    int64_t played = run.steps * StepLength;
    int64_t slack = (int64_t{run.timeLimit} * MsPerSecond - played) * 100 / played;
    std::printf(" time %d slack %lld%%", run.timeLimit, static_cast<long long>(slack));
}

SolutionRun runSolution(Cave& cave, const char* levelPath, const Solution& solution) {
    loadFresh(cave, levelPath);
    SolutionRun run;
    run.timeLimit = cave.level.timeLimit;
    bool stirring = caveStirring(cave);
    for (int i = 0; i < solution.lineCount; ++i) {
        for (int32_t n = 0; n < solution.lines[i].count; ++n) {
            stepCave(cave, solution.lines[i].keys);
            ++run.steps;
            bool now = caveStirring(cave);
            if (now && !stirring) ++run.reactions;
            stirring = now;
            PlayOutcome outcome = playOutcome(cave);
            run.solved = outcome == PlayOutcome::Solved;
            if (outcome != PlayOutcome::Running) return run;
        }
    }
    return run;
}
}  // namespace

int toolMeasure(int argc, char** argv) {
    int walks = argc == 3 ? std::atoi(argv[2]) : DefaultWalks;
    if ((argc != 2 && argc != 3) || walks < 0 || walks > MostWalks) {
        std::printf("usage: quarzel-tool measure LEVEL SOLUTION [WALKS]\n");
        return ExitBadInput;
    }
    auto solution = std::make_unique<Solution>();
    if (const char* problem = readSolutionFile(argv[1], *solution)) {
        std::printf("%s: %s\n", argv[1], problem);
        return ExitBadInput;
    }
    if (!openGameDataFor(argv[0])) return ExitBadInput;
    auto cave = std::make_unique<Cave>();
    SolutionRun run = runSolution(*cave, argv[0], *solution);
    WalkRandom random{static_cast<uint32_t>(run.steps) ^ 0x51a7u};
    int deaths = 0;
    for (int w = 0; w < walks; ++w) deaths += randomWalk(*cave, argv[0], random) == WalkEnd::Dead ? 1 : 0;
    std::printf("steps %lld reactions %d deaths %d of %d", static_cast<long long>(run.steps), run.reactions, deaths,
                walks);
    printTimeLimit(run);
    std::printf("%s\n", run.solved ? "" : " unsolved");
    closeGameData();
    return run.solved ? ExitMeasured : ExitNotSolved;
}
