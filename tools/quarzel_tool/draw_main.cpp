// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool-draw: the one command of quarzel-tool that needs SDL, `shot`, in a program of
// its own, so that the tool itself starts without loading SDL, OpenAL or FluidSynth.
// quarzel-tool runs it in the game folder with the arguments after `shot`.
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_paths.h"

int main(int argc, char** argv) {
    constexpr int ExitBadInput = 2;
    if (!enterToolGameFolder(argc - 1, argv + 1)) return ExitBadInput;
    return toolShot(argc - 1, argv + 1);
}
