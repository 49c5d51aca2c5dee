// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool shot: handed to quarzel-tool-draw, found beside this program (a build, an
// unpacked archive) or in the installed libexec folder.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_folder.h"
#include "tools/quarzel_tool/tool_commands.h"

#ifndef QZ_INSTALLED_LIBEXEC_DIR
// Replaces the running process with the separate drawing program, passing the arguments on.
// findDrawProgram tries three folders in order and gives an empty string when it finds no
// executable. After a successful start toolShotProgram does not return, so the drawing program's
// exit status becomes the command's.
#define QZ_INSTALLED_LIBEXEC_DIR ""
#endif

namespace {
constexpr const char* DrawProgram = "quarzel-tool-draw";
constexpr const char* LibexecFromProgram = "/../libexec/quarzel/";
constexpr int ExitNotDrawn = 1;

std::string findDrawProgram() {
    std::string here = programFolder();
    std::array<std::string, 3> places = {here + "/", here + LibexecFromProgram,
                                         std::string(QZ_INSTALLED_LIBEXEC_DIR) + "/"};
    for (const std::string& place : places) {
        std::string path = place + DrawProgram;
        // With an empty `here` the first candidate would be a path at the filesystem root.
        if (!here.empty() && access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}
}  // namespace

int toolShotProgram(int argc, char** argv) {
    std::string program = findDrawProgram();
    if (program.empty()) {
        std::printf("shot: cannot find %s beside quarzel-tool\n", DrawProgram);
        return ExitNotDrawn;
    }
    std::vector<char*> args;
    // By convention argv[0] is the program itself, and execv needs the closing null pointer added
    // below.
    args.push_back(program.data());
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    // execv discards unwritten stdio buffers, so pending output must go out first.
    std::fflush(stdout);
    execv(program.c_str(), args.data());
    // Reached only when execv fails.
    std::printf("shot: cannot start %s\n", program.c_str());
    return ExitNotDrawn;
}
