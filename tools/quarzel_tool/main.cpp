// quarzel-tool: level replay, archive packing and level checks, using the game's own code.
#include <cstdio>
#include <cstring>

#include "tools/quarzel_tool/tool_commands.h"

// Each subcommand's file defines its entry point; add new ones to the table.
static const ToolEntry Commands[] = {
    {"pack", "pack files and folders into an archive", toolPack},
    {"list", "list the members of an archive", toolList},
    {"cat", "write an archive member to standard output", toolCat},
    {"replay", "play a level with a solution file and tell how it ends", toolReplay},
    {"bypass", "try to finish a level with the crystals that move nothing loose", toolBypass},
    {"shot", "draw the first frame of a level into a BMP picture", toolShot},
    {"measure", "measure how hard a level is: solution, reactions, random deaths", toolMeasure},
    {"lint", "report what makes level files broken", toolLint},
    {"solve", "search for a route through a level, optionally without a mechanism", toolSolve},
    {"needs", "tell which mechanisms a level's solution really needs", toolNeeds},
    {"twins", "find caves that share blocks of their drawing", toolTwins},
    {"walks", "count the random walks that finish or die in levels", toolWalks},
    {"orders", "play the wrong orders a solution names and check each is told", toolOrders},
    {"verify-records", "replay every record of a folder against its level", toolVerifyRecords},
    {nullptr, nullptr, nullptr},
};

static int usage() {
    std::printf("usage: quarzel-tool COMMAND [ARGS...]\n");
    for (const ToolEntry& c : Commands)
        if (c.name) std::printf("  %-14s %s\n", c.name, c.summary);
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    for (const ToolEntry& c : Commands)
        if (c.name && std::strcmp(c.name, argv[1]) == 0) return c.run(argc - 2, argv + 2);
    return usage();
}
