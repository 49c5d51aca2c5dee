// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/hint_hook.h"

namespace {
// Both pointers start null, so requestHint and showHint do nothing until setHintHooks runs.
HintHooks hooks;
}  // namespace

void setHintHooks(const HintHooks& h) { hooks = h; }

void requestHint() {
    if (hooks.request) hooks.request();
}

void showHint() {
    if (hooks.frame) hooks.frame();
}
