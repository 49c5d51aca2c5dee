// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool replay LEVEL SOLUTION [--save OUT]: plays a level headless with the held
// keys of a solution file and prints one line: "solved N", "dead N", "out-of-time N" (a timed
// level whose time ran out in step N) or "unsolved N", followed by " lost-at M" when after
// step M the game would have told the player the cave is lost.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/archive.h"
#include "archive/file_functions.h"
#include "gfx/animation.h"
#include "sim/cave.h"
#include "sim/replay.h"
#include "sim/solution_file.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_replay.h"
#include "tools/quarzel_tool/tool_support.h"

namespace {
constexpr int ExitSolved = 0;
constexpr int ExitNotSolved = 1;
constexpr int ExitBadInput = 2;

struct ReplayArgs {
    const char* level = nullptr;
    const char* solution = nullptr;
    const char* saveTo = nullptr;
};

// Takes --save at any position, so "A --save B C" gives level A, solution C and output B. A second
// --save, one without a value, or a third positional argument fails.
bool parseArgs(int argc, char** argv, ReplayArgs& args) {
    int positional = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--save") == 0) {
            if (i + 1 >= argc || args.saveTo) return false;
            args.saveTo = argv[++i];
        } else if (positional == 0) {
            args.level = argv[i];
            ++positional;
        } else if (positional == 1) {
            args.solution = argv[i];
            ++positional;
        } else {
            return false;
        }
    }
    return positional == 2;
}

// A line of 0 means the problem belongs to the whole file, and the number is left out.
int reportBadInput(const char* path, int line, const char* what) {
    if (line > 0) std::printf("%s:%d: %s\n", path, line, what);
    else std::printf("%s: %s\n", path, what);
    return ExitBadInput;
}

int printResult(const ReplayResult& result) {
    long long steps = static_cast<long long>(result.steps);
    std::printf("%s %lld", outcomeWord(result.outcome), steps);
    // A negative step means the cave never showed itself lost. The notice can follow any outcome
    // word and has no effect on the exit status.
    if (result.lostAtStep >= 0) std::printf(" lost-at %lld", static_cast<long long>(result.lostAtStep));
    std::printf("\n");
    return result.outcome == ReplayOutcome::Solved ? ExitSolved : ExitNotSolved;
}

int replayLevel(const ReplayArgs& args, const Solution& solution) {
    return printResult(replayLevelFile(args.level, solution, args.saveTo));
}
}  // namespace

const char* outcomeWord(ReplayOutcome outcome) {
    switch (outcome) {
    case ReplayOutcome::Solved: return "solved";
    case ReplayOutcome::Dead: return "dead";
    case ReplayOutcome::OutOfTime: return "out-of-time";
    default: return "unsolved";
    }
}

// Expects the game data to be open and the level to be readable; both toolReplay and verifyRecord
// check this first. Each call plays in a new Cave, so nothing carries over from one record to the
// next. A null saveTo skips saving.
ReplayResult replayLevelFile(const char* level, const Solution& solution, const char* saveTo) {
    auto cave = std::make_unique<Cave>();
    {
        // The inner block ends the life of quiet before the replay starts; saving below gets an
        // object of its own.
        QuietOutput quiet;
        loadCave(*cave, level);
    }
    ReplayResult result = replayCave(*cave, solution);
    // Saves the cave as the replay left it, whatever the outcome, so an unsolved run can be saved
    // too.
    if (saveTo) {
        QuietOutput quiet;
        saveCave(*cave, saveTo);
    }
    return result;
}

int toolReplay(int argc, char** argv) {
    ReplayArgs args;
    if (!parseArgs(argc, argv, args)) {
        std::printf("usage: quarzel-tool replay LEVEL SOLUTION [--save OUT]\n");
        return ExitBadInput;
    }
    std::vector<char> text;
    // The solution is read and parsed before the game data is opened, so these early returns have
    // nothing to close.
    if (const char* problem = readSolutionText(args.solution, text)) return reportBadInput(args.solution, 0, problem);
    auto solution = std::make_unique<Solution>();
    int badLine = 0;
    if (!parseSolution(text.data(), text.size(), *solution, badLine)) {
        return reportBadInput(args.solution, badLine, "malformed line, expected COUNT KEYS");
    }
    // From here on there is no early return: each branch only sets status, so closeGameData runs
    // even when the cell table could not be read. The output path is tested before the replay, so
    // a bad one is reported without playing the level.
    int cellTable = openGameData();
    int status = ExitBadInput;
    if (cellTable != 0) status = reportBadInput(CellTableFile, 0, "cannot read cell table");
    else if (!levelReadable(args.level)) status = reportBadInput(args.level, 0, "cannot read level");
    else if (args.saveTo && !fileWritable(args.saveTo)) status = reportBadInput(args.saveTo, 0, "cannot write");
    else status = replayLevel(args, *solution);
    closeGameData();
    return status;
}
