// SPDX-License-Identifier: GPL-3.0-or-later
// Subcommands of quarzel-tool; each lives in a file of its own.
#pragma once

// Each takes the arguments after the subcommand name and returns the exit status.
using ToolCommand = int (*)(int argc, char** argv);

struct ToolEntry {
    const char* name;
    const char* summary;
    ToolCommand run;
    const char* usage;      // the arguments, for COMMAND --help; null: the command answers it
    bool needsGame;         // reads the game's data: runs in the game folder
};

int toolPack(int argc, char** argv);  // tool_pack.cpp
int toolList(int argc, char** argv);  // tool_pack.cpp
int toolCat(int argc, char** argv);   // tool_pack.cpp
int toolReplay(int argc, char** argv);  // tool_replay.cpp
int toolLint(int argc, char** argv);    // tool_lint.cpp
int toolBypass(int argc, char** argv);    // tool_bypass.cpp
int toolShot(int argc, char** argv);      // tool_shot.cpp, in quarzel-tool-draw
int toolShotProgram(int argc, char** argv);  // tool_draw_program.cpp: runs quarzel-tool-draw
int toolMeasure(int argc, char** argv);   // tool_measure.cpp
int toolVerifyRecords(int argc, char** argv);  // tool_records.cpp
int toolSolve(int argc, char** argv);          // tool_solve.cpp
int toolNeeds(int argc, char** argv);          // tool_solve.cpp
int toolTwins(int argc, char** argv);   // tool_twins.cpp
int toolWalks(int argc, char** argv);   // tool_walks.cpp
int toolOrders(int argc, char** argv);  // tool_orders.cpp
int toolExport(int argc, char** argv);  // tool_share.cpp
int toolImport(int argc, char** argv);  // tool_share.cpp
