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

#include "level/level.h"
#include "sim/cave.h"
#include "sim/cave_object.h"
#include "sim/solution_file.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_support.h"

namespace {
constexpr int ExitMeasured = 0;
constexpr int ExitNotSolved = 1;
constexpr int ExitBadInput = 2;
constexpr int DefaultWalks = 40;
constexpr int MaxWalks = 10000;
constexpr int WalkSteps = 3000;     // a minute of play
constexpr int ShortestHold = 10;    // a random walk holds each choice for 10 to 59 steps
constexpr int HoldSpread = 50;
constexpr long MaxSolutionBytes = 4 * 1024 * 1024;
constexpr std::array<uint8_t, 5> WalkKeys{HeldKey::None, HeldKey::Up, HeldKey::Down, HeldKey::Left, HeldKey::Right};

bool caveStirring(const Cave& cave) {
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* o = cave.level.objectOfCell(i);
        if (o && (o->isMoving() || o->triggerTime != 0)) return true;
    }
    return false;
}

void loadFresh(Cave& cave, const char* levelPath) {
    QuietOutput quiet;
    loadCave(cave, levelPath);
}

struct SolutionRun {
    bool solved = false;
    int64_t steps = 0;
    int reactions = 0;
};

SolutionRun runSolution(Cave& cave, const char* levelPath, const Solution& solution) {
    loadFresh(cave, levelPath);
    SolutionRun run;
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

// A small generator of its own, so every machine walks the same walks.
struct WalkRandom {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

bool randomWalkDies(Cave& cave, const char* levelPath, WalkRandom& random) {
    loadFresh(cave, levelPath);
    int steps = 0;
    while (steps < WalkSteps) {
        uint8_t keys = WalkKeys[random.next() % WalkKeys.size()];
        int hold = ShortestHold + static_cast<int>(random.next() % HoldSpread);
        for (int i = 0; i < hold && steps < WalkSteps; ++i, ++steps) {
            stepCave(cave, keys);
            PlayOutcome outcome = playOutcome(cave);
            if (outcome != PlayOutcome::Running) return outcome == PlayOutcome::Dead;
        }
    }
    return false;
}

bool readSolution(const char* path, Solution& solution) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<char> text;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && static_cast<long>(text.size()) < MaxSolutionBytes)
        text.insert(text.end(), chunk, chunk + n);
    std::fclose(f);
    int badLine = 0;
    return parseSolution(text.data(), text.size(), solution, badLine);
}
}  // namespace

int toolMeasure(int argc, char** argv) {
    int walks = argc == 3 ? std::atoi(argv[2]) : DefaultWalks;
    if ((argc != 2 && argc != 3) || walks < 0 || walks > MaxWalks) {
        std::printf("usage: quarzel-tool measure LEVEL SOLUTION [WALKS]\n");
        return ExitBadInput;
    }
    auto solution = std::make_unique<Solution>();
    if (!readSolution(argv[1], *solution)) {
        std::printf("%s: cannot read solution\n", argv[1]);
        return ExitBadInput;
    }
    int status = ExitBadInput;
    if (openGameData() != 0) std::printf("cannot read the cell table\n");
    else if (!levelReadable(argv[0])) std::printf("%s: cannot read level\n", argv[0]);
    else {
        auto cave = std::make_unique<Cave>();
        SolutionRun run = runSolution(*cave, argv[0], *solution);
        WalkRandom random{static_cast<uint32_t>(run.steps) ^ 0x51a7u};
        int deaths = 0;
        for (int w = 0; w < walks; ++w) deaths += randomWalkDies(*cave, argv[0], random) ? 1 : 0;
        std::printf("steps %lld reactions %d deaths %d of %d%s\n", static_cast<long long>(run.steps), run.reactions,
                    deaths, walks, run.solved ? "" : " unsolved");
        status = run.solved ? ExitMeasured : ExitNotSolved;
    }
    closeGameData();
    return status;
}
