// SPDX-License-Identifier: GPL-3.0-or-later
// The hint's search in the browser, which gives the program no thread for it: the page
// starts a second copy of the game's program in a worker (hint_worker.js), which only
// searches, from each cave it is sent, while the game's frames go on. The answer comes
// back to the game as the route's keys.
#include <emscripten.h>

#include <cstring>
#include <memory>
#include <vector>

#include "archive/archive.h"
#include "gfx/animation.h"
#include "sim/cave.h"
#include "solve/hint.h"
#include "solve/search_cave.h"
#include "solve/solver.h"

extern "C" {
void qz_web_hint_post(const uint8_t* cave, int size);
void qz_web_hint_stop();
}

namespace {
constexpr int NoRoute = -1;
bool answered = false, routeFound = false;
std::vector<uint8_t> answer;
}  // namespace

void postHintSearch(const Cave& cave) {
    answered = false;
    qz_web_hint_post(cave.bytes(), static_cast<int>(sizeof cave));
}

bool takeHintAnswer(std::vector<uint8_t>& route, bool& found) {
    if (!answered) return false;
    answered = false;
    route = answer;
    found = routeFound;
    return true;
}

void stopHintSearch() {
    answered = false;
    qz_web_hint_stop();
}

// The page hands over the worker's answer: `count` keys of the route, or NoRoute.
extern "C" EMSCRIPTEN_KEEPALIVE void qz_web_hint_answer(const uint8_t* route, int count) {
    routeFound = count != NoRoute;
    answer.assign(route, route + (routeFound ? count : 0));
    answered = true;
}

// In the worker: the rules, read as the game reads them.
bool prepareHintWorker() {
    mountArchive(PatchArchiveFile, WholeFile);
    mountArchive(GameArchiveFile, WholeFile);
    return loadCellTable(CellTableFile) == 0;
}

// In the worker: the search from the cave in `bytes`, as the desktop's hint thread runs it.
// The route's first `capacity` keys go to `route`; answers their count, or NoRoute.
extern "C" EMSCRIPTEN_KEEPALIVE int qz_web_hint_solve(const uint8_t* bytes, int size, uint8_t* route, int capacity) {
    if (size != static_cast<int>(sizeof(Cave)) || capacity < 0) return NoRoute;
    auto cave = std::make_unique<Cave>();
    std::memcpy(static_cast<void*>(cave.get()), bytes, sizeof(Cave));
    static auto bench = std::make_unique<CaveBench>();
    SolveLimits limits;
    limits.seconds = HintSeconds;
    limits.memoryBytes = HintMemory;
    SolveResult r = solveCave(*bench, *cave, limits);
    if (!r.solved) return NoRoute;
    int count = static_cast<int>(r.keys.size()) < capacity ? static_cast<int>(r.keys.size()) : capacity;
    std::memcpy(route, r.keys.data(), static_cast<size_t>(count));
    return count;
}
