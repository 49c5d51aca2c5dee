// SPDX-License-Identifier: GPL-3.0-or-later
// Runs quarzel-tool from the game folder and keeps what it printed and its exit status.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

inline const char* const PackLists[] = {"levels_easy.txt",  "levels_medium.txt", "levels_hard.txt",
                                        "levels_pack1.txt", "levels_pack2.txt",  "levels_pack3.txt"};

// The level files one pack list names, in list order, as paths from the game folder.
inline std::vector<std::string> packLevels(const std::string& list) {
    std::vector<std::string> levels;
    std::ifstream in(std::string(QZ_GAME_DIR) + "/data/" + list);
    std::string line;
    while (std::getline(in, line) && line != "END") {
        std::istringstream words(line);
        std::string code, level;
        if (words >> code >> level) levels.push_back(level);
    }
    return levels;
}

inline std::vector<std::string> listedLevels() {
    std::vector<std::string> levels;
    for (const char* list : PackLists)
        for (const std::string& level : packLevels(list)) levels.push_back(level);
    return levels;
}
