// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_notice.h"

#include <cstdio>

#include "play/game_state.h"
#include "play/notice.h"

// Prints the text, flushed so it appears at once, and shows it in the game.
void recordNotice(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
    showNotice(game, text);
}
