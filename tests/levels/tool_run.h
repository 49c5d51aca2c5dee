// Runs quarzel-tool from the game folder and keeps what it printed and its exit status.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ToolRun {
    int status = -1;
    std::string output;
};

inline ToolRun runTool(const std::string& args) {
    ToolRun run;
    std::string command = "cd " + std::string(QZ_GAME_DIR) + " && ./quarzel-tool " + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
