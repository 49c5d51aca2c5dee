// SPDX-License-Identifier: GPL-3.0-or-later
// The cave as a value: everything the world step reads and writes, in one record that
// copies by plain assignment, one step function and one verdict on how a play stands.
#pragma once
#include <cstdint>
#include <type_traits>

#include "level/cave_context.h"
#include "level/level.h"
#include "level/monsters.h"
#include "level/player.h"
#include "level/step_events.h"

struct Cave {
    Level level;  // grid, objects by slot, the level's own lines
    MonsterSet monsters;
    Player player;
    int32_t hasPlayer = 1;  // 0: a backdrop cave nobody plays
    int32_t crystalsCollected = 0;
    int32_t now = 0;  // the cave's clock: ms of the step last run; starts at 0 when loaded
    int32_t levelIndex = 0;  // LEVEL and SCENARIO of a saved game, written back by a save
    int32_t scenario = 0;
    int64_t steps = 0;  // steps run since it was loaded

    // A hash of what the rules read: the grid cell by cell with its objects, the player,
    // the monsters and the crystals collected. Times are taken relative to the clock and
    // drawing state (animation frames, decorations) is left out, so the same position
    // reached at another step hashes the same.
    uint64_t hash() const;
    // The record's bytes, all of them meaningful (free slots are kept zeroed).
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(this); }
    static constexpr std::size_t byteCount() { return sizeof(Cave); }
    bool sameBytes(const Cave& other) const;
};
static_assert(std::is_trivially_copyable_v<Cave>, "a cave copies by plain assignment");
static_assert(std::has_unique_object_representations_v<Cave>, "no padding: equal caves have equal bytes");

enum class PlayOutcome { Running, Solved, Dead };

// One 20 ms step with `keys` (HeldKey bits) held; returns what happened in it.
StepEvents stepCave(Cave& cave, uint8_t keys);
// How the play stands after a step. A step that collects the last crystal needed and
// kills the player counts as Dead: the level is solved only by a player who lives to
// leave it, so a fatal run is never kept as a best run nor carried into the next level.
// A timed level whose time has run out without being solved is Dead too (the level's
// outOfTime tells the two apart): the step that collects the last crystal in the last
// 20 ms still solves it.
PlayOutcome playOutcome(const Cave& cave);
// The play ended because the level's time ran out, not because the player died.
bool timeRanOut(const Cave& cave);
// The same verdict on the cave in force on this thread (the app's current cave).
PlayOutcome currentOutcome();

// The context that describes a Cave record; its events go to `events`.
CaveContext contextOf(Cave& cave, StepEvents* events);

// Reads a level file (0 when read, 1 when it cannot be opened) or level text into the
// cave, with the player on the start cell and the clock at 0. Touches no state of the
// app: no music, no effects, nothing of the running game.
int loadCave(Cave& cave, const char* path);
int loadCaveFromText(Cave& cave, const char* text, std::size_t size, int32_t keptGraphicSet = -1);
// Writes the cave as a saved game; false when the old file had to stay.
bool saveCave(const Cave& cave, const char* path);
