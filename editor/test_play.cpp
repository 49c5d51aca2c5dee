// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/test_play.h"

#include "app/current_level.h"
#include "app/game_cave.h"
#include "app/game_state.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/player.h"
#include "record/recording.h"
#include "sim/cave.h"
#include "sim/crystal_supply.h"

void startTestPlay(const std::string& text) {
    game.givePlayer();
    releaseCurrentLevel();
    game.openLevel();
    loadLevelFromText(text.data(), text.size());
    game.cave->crystalsCollected = 0;
    game.level()->stepClock = 0;
    beginReplay();  // the first frame runs no step
}

PlayOutcome testPlayStep(Recording& recording, uint8_t keys) {
    recording.addStep(keys);
    replayStep(keys);
    PlayOutcome outcome = currentOutcome();
    if (outcome == PlayOutcome::Running) levelBeyondCompletion();  // judged after every step, as the game judges
    return outcome;
}
