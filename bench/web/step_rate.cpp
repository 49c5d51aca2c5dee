// SPDX-License-Identifier: GPL-3.0-or-later
// World steps per second: every shipped solution replayed a few times, natively or in
// WebAssembly under node, timing only the steps (loading the levels is left out).
// Run in the game folder: step_rate SOURCE_DIR [ROUNDS]; prints "steps N seconds S rate R".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "gfx/animation.h"
#include "sim/cave.h"
#include "sim/replay.h"
#include "sim/solution_file.h"

namespace {
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> listedLevels() {
    std::vector<std::string> levels;
    for (const char* pack : {"easy", "medium", "hard", "pack1", "pack2", "pack3"}) {
        std::istringstream list(readText(std::string("data/levels_") + pack + ".txt"));
        std::string code, level;
        while (list >> code && code != "END") {
            std::getline(list >> level, code);
            levels.push_back(level);
        }
    }
    return levels;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: step_rate SOURCE_DIR [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    mountArchive(GameArchiveFile, WholeFile);
    loadCellTable(CellTableFile);
    long long steps = 0;
    double seconds = 0;
    for (const std::string& level : listedLevels()) {
        std::string name = level.substr(level.rfind('/') + 1);
        name = name.substr(0, name.rfind('.'));
        std::string text = readText(std::string(argv[1]) + "/data/solutions/" + name + ".txt");
        auto solution = std::make_unique<Solution>();
        int badLine = 0;
        if (!parseSolution(text.data(), text.size(), *solution, badLine)) continue;
        for (int r = 0; r < rounds; ++r) {
            auto cave = std::make_unique<Cave>();
            loadCave(*cave, level.c_str());
            auto began = std::chrono::steady_clock::now();
            ReplayResult result = replayCave(*cave, *solution);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            steps += result.steps;
        }
    }
    std::fprintf(stderr, "steps %lld seconds %.3f rate %.0f\n", steps, seconds, steps / seconds);
    return 0;
}
