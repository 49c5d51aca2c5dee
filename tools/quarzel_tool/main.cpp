// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool: level replay, archive packing and level checks, using the game's own code.
#include <cstdio>
#include <cstring>

#include "app/version.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_paths.h"

namespace {
// Looks up the first argument in Commands and returns the status of the function found there. main
// itself answers the global help and version requests, and run handles what the commands share:
// help from the table's usage text, then the game folder step, then the call. Commands see only
// the arguments after their own name.
constexpr int ExitOk = 0;
// Also the status when the game folder step fails, not just for a missing or unknown command.
constexpr int ExitUsage = 2;

// Each subcommand's file defines its entry point; add new ones to the table. The archive
// commands work on the files of the current folder; the others find the game's folder as
// the game does.
constexpr ToolEntry Commands[] = {
    {"pack", "pack files and folders into an archive", toolPack, nullptr, false},
    {"list", "list the members of an archive", toolList, nullptr, false},
    {"cat", "write an archive member to standard output", toolCat, nullptr, false},
    {"replay", "play a level with a solution file and tell how it ends", toolReplay,
     "LEVEL SOLUTION [--save OUT]", true},
    {"bypass", "try to finish a level with the crystals that move nothing loose", toolBypass,
     "LEVEL [--drops] [--route OUT]", true},
    {"shot", "draw the first frame of a level into a BMP picture", toolShotProgram, "LEVEL OUT.bmp", true},
    {"measure", "measure how hard a level is: solution, reactions, random deaths", toolMeasure,
     "LEVEL SOLUTION [WALKS]", true},
    {"lint", "report what makes level files broken", toolLint, "LEVEL...", true},
    {"solve", "search for a route through a level, optionally without a mechanism", toolSolve,
     nullptr, true},  // its own --help names the mechanisms
    {"needs", "tell which mechanisms a level's solution really needs", toolNeeds, "LEVEL SOLUTION", true},
    {"twins", "find caves that share blocks of their drawing", toolTwins, "LEVEL LEVEL...", true},
    {"walks", "count the random walks that finish or die in levels", toolWalks, "[--count N] [--seed S] LEVEL...", true},
    {"orders", "play the wrong orders a solution names and check each is told", toolOrders, "LEVEL SOLUTION", true},
    {"verify-records", "replay every record of a folder against its level", toolVerifyRecords, "FOLDER", true},
    {"export", "write a level and its solution as one shared cave file", toolExport,
     "LEVEL [SOLUTION] OUT.qzcave", true},
    {"import", "add a shared cave file to MY CAVES", toolImport, "FILE", true},
};

bool isHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

// The caller picks stream and status: requested help goes to stdout with 0, a bare call to stdout
// with 2, an unknown command to stderr with 2.
int usage(std::FILE* out, int status) {
    std::fprintf(out, "usage: quarzel-tool COMMAND [ARGS...]\n"
                      "       quarzel-tool COMMAND --help | --help | --version\n");
    for (const ToolEntry& c : Commands) std::fprintf(out, "  %-14s %s\n", c.name, c.summary);
    return status;
}

// Exact, case-sensitive match. The pointer leads into the constant table, so it stays valid and
// nobody frees it; null means no such command.
const ToolEntry* findCommand(const char* name) {
    for (const ToolEntry& c : Commands)
        if (std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
}

int run(const ToolEntry& c, int argc, char** argv) {
    // Comes before the folder step, so this help works without the game's data. A row whose usage
    // is null falls through, and its command receives --help as an ordinary argument, after the
    // folder step if needsGame is set.
    if (argc > 0 && isHelp(argv[0]) && c.usage) {
        std::printf("usage: quarzel-tool %s %s\n%s\n", c.name, c.usage, c.summary);
        return ExitOk;
    }
    if (c.needsGame && !enterToolGameFolder(argc, argv)) return ExitUsage;
    return c.run(argc, argv);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(stdout, ExitUsage);
    if (isHelp(argv[1])) return usage(stdout, ExitOk);
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("quarzel-tool %s\n", GameVersion);
        return ExitOk;
    }
    // For `quarzel-tool lint A B`, run gets argc 2 with A as argv[0]. For a command alone argc is
    // 0 and argv[0] is the closing null pointer, which is why run tests argc before reading it.
    if (const ToolEntry* c = findCommand(argv[1])) return run(*c, argc - 2, argv + 2);
    std::fprintf(stderr, "quarzel-tool: unknown command %s\n", argv[1]);
    return usage(stderr, ExitUsage);
}
