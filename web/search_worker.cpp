// SPDX-License-Identifier: GPL-3.0-or-later
// The route search in the browser, which gives the program no thread for it: the page
// starts a second copy of the game's program in a worker (search_worker.js), which only
// searches, for the game's hint from the cave it is sent, for the editor's SOLVE from a
// cave's text, while the game's frames go on. The answer comes back as the route's keys,
// with the verdict for SOLVE.
#include <emscripten.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/hint.h"
#include "archive/archive.h"
#include "editor/editor_solve.h"
#include "gfx/animation.h"
#include "sim/cave.h"
#include "solve/cave_verdict.h"
#include "solve/search_cave.h"
#include "solve/solver.h"

extern "C" {
void qz_web_hint_post(const uint8_t* cave, int size);
void qz_web_verdict_post(const char* text, int size, double seconds, double bypassSeconds);
void qz_web_search_stop();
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
    qz_web_search_stop();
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

// The editor's SOLVE: the verdict's fields as they travel between the worker and the page.
namespace VerdictField {
constexpr int Outcome = 0, BestCrystals = 1, Needed = 2, Present = 3, Used = 4, Bypassed = 5;
}

namespace {
bool verdictCame = false;
CaveVerdict verdict;
SolveProgress progressSoFar;
}  // namespace

void postVerdictSearch(const std::string& text, double seconds, double bypassSeconds) {
    verdictCame = false;
    progressSoFar = SolveProgress{};
    qz_web_verdict_post(text.data(), static_cast<int>(text.size()), seconds, bypassSeconds);
}

bool takeVerdict(CaveVerdict& out, SolveProgress& progress) {
    progress = progressSoFar;
    if (!verdictCame) return false;
    verdictCame = false;
    out = verdict;
    return true;
}

void stopVerdictSearch() {
    verdictCame = false;
    qz_web_search_stop();
}

extern "C" EMSCRIPTEN_KEEPALIVE void qz_web_verdict_progress(int bestCrystals, int needed) {
    progressSoFar.bestCrystals = bestCrystals;
    progressSoFar.needed = needed;
}

extern "C" EMSCRIPTEN_KEEPALIVE void qz_web_verdict_answer(const int32_t* fields, const uint8_t* route, int count) {
    verdict = CaveVerdict{};
    verdict.outcome = static_cast<VerdictOutcome>(fields[VerdictField::Outcome]);
    verdict.bestCrystals = fields[VerdictField::BestCrystals];
    verdict.needed = fields[VerdictField::Needed];
    verdict.present = static_cast<MechanismSet>(fields[VerdictField::Present]);
    verdict.used = static_cast<MechanismSet>(fields[VerdictField::Used]);
    verdict.bypassed = static_cast<MechanismSet>(fields[VerdictField::Bypassed]);
    verdict.keys.assign(route, route + count);
    verdictCame = true;
}

namespace {
// In the worker: the progress goes to the page as it comes; the page never stops the
// search this way (it ends the worker instead).
bool postProgress(const SolveProgress& p, void*) {
    EM_ASM({ postMessage({ kind: 'progress', best: $0, needed: $1 }); }, p.bestCrystals, p.needed);
    return true;
}
}  // namespace

// In the worker: the verdict on the cave of `text`, as the desktop's editor asks for it.
// Its fields go to `fields`, the route's keys to `route`; answers their count, or NoRoute
// when they do not fit.
extern "C" EMSCRIPTEN_KEEPALIVE int qz_web_verdict(const char* text, int size, double seconds, double bypassSeconds,
                                                  int32_t* fields, uint8_t* route, int capacity) {
    CaveVerdict v = judgeCave(text, static_cast<size_t>(size), seconds, bypassSeconds, postProgress, nullptr);
    if (static_cast<int>(v.keys.size()) > capacity) v.outcome = VerdictOutcome::NotSolved;
    fields[VerdictField::Outcome] = static_cast<int32_t>(v.outcome);
    fields[VerdictField::BestCrystals] = v.bestCrystals;
    fields[VerdictField::Needed] = v.needed;
    fields[VerdictField::Present] = static_cast<int32_t>(v.present);
    fields[VerdictField::Used] = static_cast<int32_t>(v.used);
    fields[VerdictField::Bypassed] = static_cast<int32_t>(v.bypassed);
    if (v.outcome != VerdictOutcome::Solvable) return 0;
    std::memcpy(route, v.keys.data(), v.keys.size());
    return static_cast<int>(v.keys.size());
}
