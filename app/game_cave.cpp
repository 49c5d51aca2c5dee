// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_cave.h"

#include "app/game_state.h"
#include "gfx/animation.h"
#include "level/effects.h"
#include "sim/cave_context.h"
#include "sim/cave_object.h"
#include "sim/replay.h"
#include "sim/step_events.h"
#include "sound/sound_play.h"

// Joins the rules to the running game: gameCaveContext hands them the game's state, and
// presentEvent turns the events they report into samples and effects. installGameCave registers
// both as the defaults.
CaveContext gameCaveContext() {
    CaveContext context;
    context.level = game.level;
    context.monsters = game.monsters;
    context.player = game.player;
    // The counters are passed by address and refer to the game's own values, while now and keys
    // are fixed at this call, so a kept context goes stale.
    context.crystalsCollected = &game.crystalsCollected;
    context.levelIndex = &game.levelIndex;
    context.scenario = &game.scenario;
    context.now = static_cast<int32_t>(game.now);
    context.keys = heldKeyBits();
    return context;
}

void presentEvent(const StepEvent& event) {
    switch (event.kind) {
    case StepEventKind::Sample:
        if (event.flag) playSampleUnlessPlaying(event.value);
        else playSample(event.value);
        return;
    case StepEventKind::Effect:
        addEffect(event.value, event.duration, event.x, event.y);
        return;
    case StepEventKind::PuffRestart:
        animations[Kind::Puff].frame = 0;
        return;
    default:
        return;  // mechanisms are for whoever counts them
    }
}

void presentStepEvents(const StepEvents& events) {
    for (int i = 0; i < events.count; ++i) presentEvent(events.list[i]);
}

bool installGameCave() {
    setDefaultContextSource(gameCaveContext);
    setImmediatePresenter(presentEvent);
    // The result lets a namespace-scope constant in app/game_state.cpp run this call during
    // start-up.
    return true;
}
