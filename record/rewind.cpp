// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/rewind.h"

#include <memory>

#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/keys.h"
#include "play/test_events.h"
#include "record/play_run.h"
#include "sim/cave.h"

// Rebuilds the cave of an earlier step, makes it the game's cave and cuts the recording to the
// same step, so new keys continue from there. Going back 100 from step 60 gives target 0.
bool rewindPlay(int64_t steps) {
    PlayRun& run = playRun();
    if (!run.active || watchActive() || run.history.empty() || !game.level() || run.recording.capped) return false;
    int64_t target = run.recording.steps - steps;
    if (target < 0) target = 0;
    auto cave = std::make_unique<Cave>();
    // Built in a cave of its own: on failure the game's cave is not replaced and the recording not
    // cut.
    if (!run.history.rewindTo(target, run.recording, *cave)) return false;
    run.recording.truncate(target);
    storeGameCave(*cave);
    // The game clock goes on; the cave's clock stands at the target from now.
    run.alignClock(game.now, game.level()->stepClock);
    testEvent("rewind %lld", static_cast<long long>(run.recording.steps));
    return true;
}

void rewindOnBackspace() {
    if (game.keys[Key::Backspace] == 0 || game.menu || !game.level()) return;
    rewindPlay(RewindSteps);
    waitMs(RewindRepeatWait);
}
