// SPDX-License-Identifier: GPL-3.0-or-later
// The hint's search thread and its trail. The cave is copied on the frame loop's thread
// when the hint is asked for; from then on the search touches only its own copy. In the
// browser a worker of the page searches instead.
#include "app/hint.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "gfx/video.h"
#include "level/level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/hint_hook.h"
#include "play/notice.h"
#include "play/test_events.h"
#include "record/run_control.h"
#include "sim/cave.h"
#include "solve/search_cave.h"
#include "solve/solver.h"

namespace {
constexpr int ArrowLength = 14;  // pixels from the arrow's base to its tip
constexpr int ArrowHalfWidth = 10;
constexpr uint8_t ArrowRed = 255, ArrowGreen = 216, ArrowBlue = 0;

// The cells the route's first moves walk through, from the player's cell on.
HintTrail trailOf(Cave& cave, const std::vector<uint8_t>& route) {
    auto cellStep = [](const Player& p) {
        HintTrail::Step s;
        s.col = static_cast<int16_t>(p.col);
        s.row = static_cast<int16_t>(p.row);
        return s;
    };
    HintTrail trail;
    trail.steps[0] = cellStep(cave.player);
    trail.count = 1;
    for (uint8_t keys : route) {
        if (trail.count > HintArrows) break;
        HintTrail::Step& last = trail.steps[trail.count - 1];
        stepCave(cave, keys);
        if (cave.player.col == last.col && cave.player.row == last.row) continue;
        last.dc = static_cast<int8_t>(cave.player.col - last.col);
        last.dr = static_cast<int8_t>(cave.player.row - last.row);
        trail.steps[trail.count++] = cellStep(cave.player);
    }
    return trail;
}

#ifdef __EMSCRIPTEN__
// The browser has no thread for the search: a worker of the page runs it while the frames
// go on (web/search_worker.cpp), and its answer is taken by a later frame.
class HintSearch {
public:
    bool running() const { return searching; }
    bool finished() {
        if (searching && !answered) answered = takeHintAnswer(route, found);
        return answered;
    }
    void start(const Cave& cave) {
        *from = cave;
        searching = true;
        answered = found = false;
        postHintSearch(cave);
    }
    bool collect(HintTrail& out) {
        searching = answered = false;
        out = found ? trailOf(*from, route) : HintTrail{};
        return found;
    }
    void stopAndJoin() {
        if (searching) stopHintSearch();
        searching = answered = false;
    }

private:
    bool searching = false, answered = false, found = false;
    std::vector<uint8_t> route;
    std::unique_ptr<Cave> from = std::make_unique<Cave>();
};
#else
class HintSearch {
public:
    ~HintSearch() { stopAndJoin(); }
    bool running() const { return worker.joinable(); }
    bool finished() const { return done.load(std::memory_order_acquire); }

    void start(const Cave& cave) {
        *from = cave;
        stop = false;
        done = false;
        found = false;
        trail = HintTrail{};
        worker = std::thread([this] { run(); });
    }
    // After finished(): joins and answers whether a route was found, with its trail.
    bool collect(HintTrail& out) {
        worker.join();
        out = trail;
        return found;
    }
    void stopAndJoin() {
        stop = true;
        if (worker.joinable()) worker.join();
    }

private:
    void run() {
        SolveLimits limits;
        limits.seconds = HintSeconds;
        limits.memoryBytes = HintMemory;
        limits.stopFlag = &stop;
        SolveResult r = solveCave(*bench, *from, limits);
        found = r.solved;
        if (found) traceTrail(r);
        done.store(true, std::memory_order_release);
    }

    void traceTrail(const SolveResult& r) { trail = trailOf(*from, r.keys); }

    std::thread worker;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    bool found = false;
    HintTrail trail;
    std::unique_ptr<CaveBench> bench = std::make_unique<CaveBench>();
    std::unique_ptr<Cave> from = std::make_unique<Cave>();
};
#endif

HintSearch search;
HintTrail shown;
HintState state = HintState::Idle;
int32_t askedInLevel = -1, askedInScenario = -1;  // the trail belongs to that level only

// The cave being played, as a record of its own, on the cave's own clock.
bool copyPlayedCave(Cave& cave) {
    if (!game.level() || !game.player() || game.level()->demo || game.player()->dead) return false;
    copyGameCave(cave);
    return true;
}

// An arrow head in the middle of the cell, pointing the way out of it.
void drawArrow(const HintTrail::Step& s) {
    int cx = s.col * CellSize + CellSize / 2, cy = s.row * CellSize + CellSize / 2;
    for (int k = 0; k < ArrowLength; ++k) {
        int half = ArrowHalfWidth * (ArrowLength - k) / ArrowLength;
        int along = k - ArrowLength / 2;
        if (s.dc != 0) fillScreenRect(cx + s.dc * along, cy - half, 1, 2 * half + 1, ArrowRed, ArrowGreen, ArrowBlue);
        else fillScreenRect(cx - half, cy + s.dr * along, 2 * half + 1, 1, ArrowRed, ArrowGreen, ArrowBlue);
    }
}

void takeFinishedSearch() {
    HintTrail trail;
    bool found = search.collect(trail);
    if (!found) {
        state = HintState::Idle;
        showNotice(game, NoWayNotice);
        return;
    }
    shown = trail;
    state = HintState::Shown;
    testEvent("hint %d", shown.count - 1);
}
}  // namespace

int HintTrail::stepAt(int col, int row) const {
    for (int i = 0; i < count; ++i)
        if (steps[i].col == col && steps[i].row == row) return i;
    return -1;
}

void installHints() { setHintHooks({requestGameHint, hintFrame}); }

void requestGameHint() {
    if (search.running()) return;
    auto cave = std::make_unique<Cave>();
    if (!copyPlayedCave(*cave)) return;
    shown = HintTrail{};
    state = HintState::Searching;
    askedInLevel = game.levelIndex;
    askedInScenario = game.scenario;
    markPlayHinted();
    testEvent("hint searching");
    search.start(*cave);
}

void hintFrame() {
    if (state == HintState::Searching && search.finished()) takeFinishedSearch();
    if (state != HintState::Shown) return;
    // The trail holds while the player follows it; leaving it, or reaching its end, ends it.
    bool sameLevel = game.levelIndex == askedInLevel && game.scenario == askedInScenario;
    int at = sameLevel && game.player() && game.level() ? shown.stepAt(game.player()->col, game.player()->row) : -1;
    if (at < 0 || at >= shown.count - 1) {
        shown = HintTrail{};
        state = HintState::Idle;
        return;
    }
    if (game.menu) return;
    for (int i = at + 1; i < shown.count - 1; ++i) drawArrow(shown.steps[i]);  // the player shows the first
}

HintState hintState() { return state; }
const HintTrail& shownHintTrail() { return shown; }

void resetHints() {
    search.stopAndJoin();
    shown = HintTrail{};
    state = HintState::Idle;
}
