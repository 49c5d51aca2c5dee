// SPDX-License-Identifier: GPL-3.0-or-later
// What one world step reports: the samples to play and pictures to show, which the app
// presents, and the mechanisms that took place, which a solver can count or forbid.
#pragma once
#include <array>
#include <cstdint>

// Every blast and monster death shows this record for this long.
constexpr int BlastAnimation = 36;
constexpr int BlastDuration = 400;  // ms

enum class StepEventKind : uint8_t {
    Sample,            // value: the sample; flag: only unless it is playing already
    Effect,            // value: the animation shown at (x, y) for `duration` ms
    PuffRestart,       // the shared puff animation starts again from its first frame
    Push,              // the player pushed a boulder, crate or bomb
    Teleport,          // an object was sent to a teleporter's target
    LiftRises,         // a lowered lift was set going up
    BombBlasts,        // a bomb went off
    EggCracks,         // an egg was hit and will hatch a crystal
    BlockBreaks,       // a fragile or brittle block was hit and breaks
    LeverPulled,       // the gravity lever was bumped; the turn follows
    CaveTurned,        // the cave turned upside down
    MonsterKilled,     // value: the monster's type
    LooseUndermined,   // the player emptied the cell under a resting boulder or crystal
    CrystalCollected,
    PlayerDied,
};
constexpr int StepEventKindCount = static_cast<int>(StepEventKind::PlayerDied) + 1;

struct StepEvent {
    StepEventKind kind = StepEventKind::Sample;
    uint8_t flag = 0;
    int16_t value = 0;
    int16_t x = 0;  // pixels for an effect, the cell (col, row) for the mechanisms
    int16_t y = 0;
    int32_t duration = 0;
};

// One step's events in the order they happened. The list is bounded; `happened` records
// every kind even when the list had no room left for the event itself.
struct StepEvents {
    static constexpr int Capacity = 128;
    std::array<StepEvent, Capacity> list{};
    int32_t count = 0;
    uint32_t happened = 0;  // bit per StepEventKind
    int32_t dropped = 0;

    void add(const StepEvent& event) {
        happened |= 1u << static_cast<int>(event.kind);
        if (count < Capacity) list[count++] = event;
        else ++dropped;
    }
    bool has(StepEventKind kind) const { return (happened & (1u << static_cast<int>(kind))) != 0; }
    int countOf(StepEventKind kind) const {
        int n = 0;
        for (int i = 0; i < count; ++i) n += list[i].kind == kind;
        return n;
    }
    void clear() {
        count = 0;
        happened = 0;
        dropped = 0;
    }
};
static_assert(StepEventKindCount <= 32, "one bit per kind");

// Reports an event of the cave being stepped on this thread (level/cave_context.cpp). Outside a
// step that collects its events, the event goes to the immediate presenter, if one is set.
void reportEvent(const StepEvent& event);
void reportSample(int sample, bool unlessPlaying = false);
void reportEffect(int animation, int duration, int x, int y);
void reportMechanism(StepEventKind kind, int col, int row, int value = 0);

// How events of steps that do not collect them are presented at once (the app sets it).
using EventPresenter = void (*)(const StepEvent& event);
void setImmediatePresenter(EventPresenter presenter);
