// SPDX-License-Identifier: GPL-3.0-or-later
// The game's cave is a Cave record stepped in place by stepCave, so every driver of the game
// runs the one step function.
#include "play/game_cave.h"

#include <array>
#include <memory>

#include "gfx/animation.h"
#include "gfx/effects.h"
#include "level/cave_context.h"
#include "level/cave_object.h"
#include "level/step_events.h"
#include "music/music_player.h"
#include "play/game_state.h"
#include "play/keys.h"
#include "sim/cave.h"
#include "sim/replay.h"
#include "sim/solution_file.h"
#include "sim/world_step.h"
#include "sound/sound_play.h"

namespace {
struct KeyBit {
    uint8_t bit;
    int key;
};
constexpr std::array<KeyBit, 4> ArrowKeys{{
    {HeldKey::Up, Key::Up},
    {HeldKey::Down, Key::Down},
    {HeldKey::Left, Key::Left},
    {HeldKey::Right, Key::Right},
}};

}  // namespace

// A key counts as held when its entry in game.keys is non-zero, and the bits combine, so Up and
// Left held together return HeldKey::Up | HeldKey::Left.
uint8_t heldKeyBits() {
    uint8_t keys = HeldKey::None;
    for (const KeyBit& k : ArrowKeys)
        if (game.keys[k.key] != 0) keys |= k.bit;
    return keys;
}

CaveContext gameCaveContext() {
    CaveContext context = contextOf(*game.cave, nullptr);
    // These accessors give null while no level is loaded or the game has no player, although the
    // cave record itself still exists.
    context.level = game.level();
    context.monsters = game.monsters();
    context.player = game.player();
    // Pointers to the game's own fields, so a write through the context changes the running game.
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
        addEffect(event.value, event.duration, event.x, event.y, game.now);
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

// The result is constant: it lets game_state.cpp make this call as the initialiser of a
// namespace-scope constant, before main starts.
bool installGameCave() {
    setDefaultContextSource(gameCaveContext);
    setImmediatePresenter(presentEvent);
    return true;
}

void copyGameCave(Cave& out) {
    out = *game.cave;
    if (!game.level()) {
        out.level = Level{};
        out.monsters = MonsterSet{};
    }
    // Read after the reset above, so without a level the clock is that of an empty Level.
    out.now = out.level.stepClock;
    out.levelIndex = game.levelIndex;
    out.scenario = game.scenario;
    out.steps = 0;
}

void storeGameCave(const Cave& cave) {
    Cave& own = *game.cave;
    if (game.level()) {
        own.level = cave.level;
        own.monsters = cave.monsters;
    }
    // hasPlayer is not copied, so a stored cave can neither give the game a player nor take its
    // player away.
    if (own.hasPlayer && cave.hasPlayer) own.player = cave.player;
    own.crystalsCollected = cave.crystalsCollected;
}

// In place: the cave's clock is the level's step clock, which a fresh level starts.
StepEvents stepGameCave(uint8_t keys) {
    if (!game.level()) return StepEvents{};
    Cave& cave = *game.cave;
    cave.now = cave.level.stepClock;
    StepEvents events = stepCave(cave, keys);
    presentStepEvents(events);
    return events;
}

bool gameCaveOutOfTime() { return game.level() && timeRanOut(*game.cave); }

void upkeepCaveScreen() {
    Level* level = game.level();
    if (!level) return;
    // Music keep-alive: a level with music starts its piece again when it has ended.
    if (game.musicOn && level->hasMusic == 1 && !isMusicPlaying()) playMusic(nullptr);
    pruneEffects(game.now);
    // The second bound stops the loop at the end of the slots if the count is larger.
    for (int i = 0; i < level->decorationCount && i < DecorationSlots; ++i)
        advanceAnimation(level->decorations[i].animation);
}

void beginReplay() {
    // A step clock that is already running is kept.
    if (game.level() && game.level()->stepClock == StepClockNotStarted)
        game.level()->stepClock = static_cast<int32_t>(game.now);
    upkeepCaveScreen();
}

void replayStep(uint8_t keys) {
    // The clock moves first, so upkeep prunes effects at the new time: from 1000, a 20 ms step
    // prunes at 1020.
    game.now += StepLength;
    upkeepCaveScreen();
    stepGameCave(keys);
}

ReplayResult replaySolution(const Solution& solution) {
    // This must come before the copy, which takes its clock from stepClock and would otherwise
    // carry StepClockNotStarted.
    beginReplay();
    auto cave = std::make_unique<Cave>();
    copyGameCave(*cave);
    ReplayResult result = replayCave(*cave, solution);
    storeGameCave(*cave);
    // The game clock takes over the time at which the replayed cave stopped.
    game.now = static_cast<uint32_t>(cave->now);
    return result;
}
