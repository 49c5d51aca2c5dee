// quarzel-tool measure LEVEL SOLUTION [WALKS]: how hard a level is, on one line:
// "steps S reactions R deaths D of W". S is the length of the solution that solves it;
// R counts the cave reactions the solution sets off one after another (a stretch of steps
// in which something loose moves or something armed waits counts once: a chain is one
// reaction); D counts how many of W random walks of a minute die. Exit status 1 when the
// solution does not solve the level.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_state.h"
#include "level/level.h"
#include "sim/cave_object.h"
#include "sim/player.h"
#include "sim/replay.h"
#include "sim/solution_file.h"
#include "sim/world_step.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_support.h"
#include "tools/quarzel_tool/tool_walks.h"

namespace {
constexpr int ExitMeasured = 0;
constexpr int ExitNotSolved = 1;
constexpr int ExitBadInput = 2;
constexpr int DefaultWalks = 40;

bool caveStirring() {
    for (int row = 0; row < GridRows; ++row)
        for (int col = 0; col < GridColumns; ++col) {
            const CaveObject* o = objectAt(col, row);
            if (o && (o->isMoving() || o->triggerTime != 0)) return true;
        }
    return false;
}

struct SolutionRun {
    bool solved = false;
    int64_t steps = 0;
    int reactions = 0;
};

SolutionRun runSolution(const char* levelPath, const Solution& solution) {
    loadFresh(levelPath);
    beginReplay();
    SolutionRun run;
    bool stirring = caveStirring();
    for (int i = 0; i < solution.lineCount && !run.solved; ++i) {
        for (int32_t n = 0; n < solution.lines[i].count; ++n) {
            replayStep(solution.lines[i].keys);
            ++run.steps;
            bool now = caveStirring();
            if (now && !stirring) ++run.reactions;
            stirring = now;
            if (levelCompleted()) {
                run.solved = !playerDied();
                break;
            }
            if (playerDied()) return run;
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
    if (!readSolutionFile(argv[1], *solution)) {
        std::printf("%s: cannot read solution\n", argv[1]);
        return ExitBadInput;
    }
    if (!openGameDataFor(argv[0])) return ExitBadInput;
    SolutionRun run = runSolution(argv[0], *solution);
    WalkRandom random{static_cast<uint32_t>(run.steps) ^ 0x51a7u};
    int deaths = 0;
    for (int w = 0; w < walks; ++w) deaths += randomWalk(argv[0], random) == WalkEnd::Dead ? 1 : 0;
    std::printf("steps %lld reactions %d deaths %d of %d%s\n", static_cast<long long>(run.steps), run.reactions,
                deaths, walks, run.solved ? "" : " unsolved");
    releaseFresh();
    closeGameData();
    return run.solved ? ExitMeasured : ExitNotSolved;
}
