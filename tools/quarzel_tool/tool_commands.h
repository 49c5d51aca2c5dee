// Subcommands of quarzel-tool; each lives in a file of its own.
#pragma once

// Each takes the arguments after the subcommand name and returns the exit status.
using ToolCommand = int (*)(int argc, char** argv);

struct ToolEntry {
    const char* name;
    const char* summary;
    ToolCommand run;
};
