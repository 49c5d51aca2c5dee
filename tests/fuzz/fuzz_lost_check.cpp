// SPDX-License-Identifier: GPL-3.0-or-later
// The lost-cave judgement against the world step: the input draws a small cave from the
// things that fall, roll, blast, crack, ride and get pushed, asks for a few crystals and
// gives a route of held keys. A cave judged lost at some step that the route then wins
// was never lost: the judgement must only ever err towards "can still be won".
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/animation.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "sim/cave.h"
#include "sim/crystal_supply.h"
#include "sim/solution_file.h"
#include "sim/world_step.h"
#include "tests/support/fuzz_scratch_file.h"

namespace {
constexpr int CaveColumns = 10;
constexpr int CaveRows = 7;
constexpr int MaxLegs = 24;
constexpr int StepsPerUnit = 10;  // a leg lasts 10 to 40 steps
// Empty and earth twice over, so that things have room to move.
constexpr std::string_view Things = "  --X*1TEJ%NBO0R#m n*1 -";
constexpr std::array<uint8_t, 5> Keys{HeldKey::None, HeldKey::Up, HeldKey::Down, HeldKey::Left, HeldKey::Right};

bool ready() {
    static bool loaded = [] {
        installGameCave();
        loadCellTable("data/cells.txt");  // the game's timings: the fuzzers run in its folder
        return true;
    }();
    return loaded;
}

std::string caveFrom(const uint8_t* data, size_t size, size_t& used) {
    std::string text = "Fuzzed cave\n";
    for (int row = 0; row < GridRows; ++row) {
        std::string line(GridColumns, 'X');
        for (int col = 1; row >= 1 && row <= CaveRows && col <= CaveColumns; ++col) {
            uint8_t b = used < size ? data[used++] : 0;
            line[col] = Things[b % Things.size()];
        }
        if (row == 1) line[1] = 'S';
        text += line + "\n";
    }
    return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ready() || size < 2) return 0;
    size_t used = 1;
    std::string text = caveFrom(data, size, used);
    text += "CRYSTALS " + std::to_string(1 + data[0] % 3) + "\n";
    Player& player = game.givePlayer();
    game.musicOn = 0;
    game.cave->crystalsCollected = 0;
    game.openLevel();
    loadLevelFromText(text.data(), text.size());
    beginReplay();
    bool calledLost = false;
    for (int leg = 0; leg < MaxLegs && used < size; ++leg, ++used) {
        uint8_t b = data[used];
        int steps = StepsPerUnit * (1 + (b >> 6));
        for (int i = 0; i < steps; ++i) {
            replayStep(Keys[(b & 0x3F) % Keys.size()]);
            if (levelCompleted()) {
                if (calledLost) __builtin_trap();  // judged lost, and won after all
                leg = MaxLegs;
                break;
            }
            if (playerDied()) {
                leg = MaxLegs;
                break;
            }
            calledLost = calledLost || levelBeyondCompletion();
        }
    }
    releaseCurrentLevel();
    game.dropPlayer();
    return 0;
}
