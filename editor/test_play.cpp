// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/test_play.h"

#include "level/level.h"
#include "level/level_file.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/input.h"
#include "play/keys.h"
#include "record/recording.h"
#include "record/rewind.h"
#include "record/run_control.h"
#include "sim/cave.h"
#include "sim/crystal_supply.h"

namespace {
// Doubles as "no rewind during this hold", so a real time of 0 must never be stored in
// lastRewindAt.
constexpr uint32_t NotRewinding = 0;
uint32_t lastRewindAt = NotRewinding;  // while Backspace stays held
uint32_t backspacePresses = 0;         // seen so far: a tap inside one poll never shows held
}  // namespace

void startTestPlay(const std::string& text, const char* file) {
    game.givePlayer();
    releaseCurrentLevel();
    game.openLevel();
    loadLevelFromText(text.data(), text.size());
    game.cave->crystalsCollected = 0;
    game.level()->stepClock = 0;
    beginReplay();  // the first frame runs no step
    beginPlayOfCurrentCave(file);
    lastRewindAt = NotRewinding;
    // Takes the present count as the baseline, so presses made before the play began do not rewind
    // it.
    backspacePresses = pressesOf(Key::Backspace);
}

PlayOutcome testPlayStep(uint8_t keys) {
    replayStep(keys);
    recordPlayedStep(keys);
    PlayOutcome outcome = currentOutcome();
    // The verdict returned was read before this call, so whatever it changes can show at the
    // earliest in the next step's outcome.
    if (outcome == PlayOutcome::Running) levelBeyondCompletion();  // judged after every step, as the game judges
    return outcome;
}

const Recording& testPlayRecording() { return currentRecording(); }

bool rewindTestPlayOnBackspace(uint32_t now) {
    // Comparing counts catches a key pressed and released between two polls; several presses in
    // one interval still give a single rewind.
    bool pressed = pressesOf(Key::Backspace) != backspacePresses;
    backspacePresses = pressesOf(Key::Backspace);
    if (!pressed && game.keys[Key::Backspace] == 0) {
        lastRewindAt = NotRewinding;
        return false;
    }
    // A new press skips the wait; only a held key is throttled. The unsigned difference stays
    // right when the clock wraps past zero.
    if (!pressed && lastRewindAt != NotRewinding && now - lastRewindAt < RewindRepeatWait) return false;
    // Time 0 is stored as 1 so it is not taken for NotRewinding. The time is noted even if the
    // rewind below reports false, so a held key waits before trying again.
    lastRewindAt = now == NotRewinding ? 1 : now;
    return rewindPlay(RewindSteps);
}

void endTestPlay() { endPlayOfCurrentCave(); }
