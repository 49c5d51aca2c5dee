// SPDX-License-Identifier: GPL-3.0-or-later
// Hints in the game: the route search runs on a thread of its own from a copy of the cave
// being played, for a few seconds at most; the frame loop never waits for it. A route found
// shows as a trail of arrows over the next cells; none found shows a notice.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

constexpr double HintSeconds = 3.0;
constexpr int64_t HintMemory = 128ll << 20;  // caves waiting in the search
constexpr int HintArrows = 8;  // cells of the route shown ahead of the player
constexpr const char* NoWayNotice = "NO WAY FOUND FROM HERE: REWIND OR RESTART";

// The cells the route walks through from the player's cell, with the way out of each.
struct HintTrail {
    struct Step {
        int16_t col = 0, row = 0;
        int8_t dc = 0, dr = 0;  // towards the next cell of the trail
    };
    std::array<Step, HintArrows + 1> steps{};
    int count = 0;  // 0: no trail
    // The step whose cell the player is in, or -1 when the player has left the trail.
    int stepAt(int col, int row) const;
};

enum class HintState { Idle, Searching, Shown };

// Sets the game's hint hooks to the ones below.
void installHints();
// Starts a search from the game's current cave unless one is running.
void requestGameHint();
// Takes a finished search (a trail, or the notice) and draws the trail; per frame.
void hintFrame();
HintState hintState();
const HintTrail& shownHintTrail();
// Stops a search under way and forgets the trail (the program's end, a test).
void resetHints();

// The browser's search, in a worker of the page (web/search_worker.cpp): a cave posted there,
// its answer once one came (the route's keys, or none found), and a search given up.
#ifdef __EMSCRIPTEN__
struct Cave;
void postHintSearch(const Cave& cave);
bool takeHintAnswer(std::vector<uint8_t>& route, bool& found);
void stopHintSearch();
#endif
