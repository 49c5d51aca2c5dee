// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lost_notice.h"

#include <cstdio>

#include "play/game_state.h"
#include "play/notice.h"
#include "sim/crystal_supply.h"

namespace {
constexpr const char* TooFewLeft = "TOO FEW CRYSTALS LEFT: ESCAPE, THEN RESTART";
bool warned = false;
}  // namespace

void warnWhenBeyondCompletion() {
    // A fresh or restarted level is completable again, which readies the warning for it.
    if (!levelBeyondCompletion()) {
        warned = false;
        return;
    }
    if (warned) return;
    warned = true;
    std::printf("%s\n", TooFewLeft);
    showNotice(game, TooFewLeft);
}
