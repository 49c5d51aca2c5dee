// The replay of a solution: the same world step and the same checks as the frame loop,
// with the held keys of each step written into the key table.
#include "sim/replay.h"

#include <array>

#include "app/game_state.h"
#include "app/keys.h"
#include "sim/cave_object.h"
#include "sim/crystal_supply.h"
#include "sim/solution_file.h"
#include "sim/world_step.h"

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

void holdKeys(uint8_t keys) {
    for (const KeyBit& k : ArrowKeys) game.keys[k.key] = (keys & k.bit) != 0 ? 1 : 0;
}
}  // namespace

uint8_t heldKeyBits() {
    uint8_t keys = HeldKey::None;
    for (const KeyBit& k : ArrowKeys)
        if (game.keys[k.key] != 0) keys |= k.bit;
    return keys;
}

void beginReplay() {
    holdKeys(HeldKey::None);
    updateLevel();
}

void replayStep(uint8_t keys) {
    holdKeys(keys);
    game.now += StepLength;
    updateLevel();
}

ReplayResult replaySolution(const Solution& solution) {
    beginReplay();
    ReplayResult result;
    for (int i = 0; i < solution.lineCount && i < MaxSolutionLines; ++i) {
        const SolutionLine& line = solution.lines[i];
        for (int32_t n = 0; n < line.count; ++n) {
            replayStep(line.keys);
            ++result.steps;
            if (levelCompleted()) {
                result.outcome = ReplayOutcome::Solved;
                return result;
            }
            if (playerDied()) {
                result.outcome = ReplayOutcome::Dead;
                return result;
            }
            // The game tells the player at once; a solution that goes on to win shows a false alarm.
            if (result.lostAtStep < 0 && levelBeyondCompletion()) result.lostAtStep = result.steps;
        }
    }
    holdKeys(HeldKey::None);
    return result;
}
