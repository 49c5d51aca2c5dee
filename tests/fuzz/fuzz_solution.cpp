// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the solution reader and, when they hold a cave as well, plays
// it: the input is a level file, a line "=====", then a solution. Whatever the cave and
// the keys, every object must stay in the cell it belongs to and the player in the grid.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "level/cave_object.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "sim/cave.h"
#include "sim/replay.h"
#include "sim/solution_file.h"
#include "tests/support/fuzz_scratch_file.h"

namespace {
constexpr int MaxPlayedSteps = 1000;  // enough for chains of falls, blasts and lifts; keeps runs fast
constexpr char Separator[] = "\n=====\n";

void checkGrid() {
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* object = game.level()->objectOfCell(i);
        if (object && (object->col != i % GridColumns || object->row != i / GridColumns)) __builtin_trap();
    }
    if (!insideGrid(game.player()->col, game.player()->row)) __builtin_trap();
}

void play(const Solution& solution) {
    beginReplay();
    int played = 0;
    for (int i = 0; i < solution.lineCount; ++i) {
        for (int n = 0; n < solution.lines[i].count; ++n) {
            if (++played > MaxPlayedSteps) return;
            replayStep(solution.lines[i].keys);
            checkGrid();
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const char* split = static_cast<const char*>(memmem(text, size, Separator, sizeof Separator - 1));
    const char* solutionText = split ? split + sizeof Separator - 1 : text;
    size_t solutionSize = size - static_cast<size_t>(solutionText - text);

    auto solution = std::make_unique<Solution>();
    int badLine = 0;
    bool ok = parseSolution(solutionText, solutionSize, *solution, badLine);
    if (ok != (badLine == 0) || solution->lineCount > MaxSolutionLines) __builtin_trap();
    for (int i = 0; i < solution->lineCount; ++i) {
        const SolutionLine& line = solution->lines[i];
        if (line.count < 1 || line.count > MaxStepsPerLine || line.keys > 0xF) __builtin_trap();
    }
    if (!ok || !split) return 0;

    Player& player = game.givePlayer();
    game.openLevel();
    game.now = 1000;
    game.cave->crystalsCollected = 0;
    loadLevelFromText(text, static_cast<size_t>(split - text) + 1);
    play(*solution);
    releaseCurrentLevel();
    game.dropPlayer();
    game.keys.fill(0);
    return 0;
}
