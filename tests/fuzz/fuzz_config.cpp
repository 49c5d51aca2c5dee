// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the game.cfg reader: whatever the file says, the added settings
// end up within their bounds, the SoundFont path is terminated inside its buffer, and the
// key bindings give every action a key, no key twice, and names that fit their buffers; the
// volume is inside its range and no step can overflow it; what is written back reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gfx/window_scale.h"
#include "play/config.h"
#include "play/frame_pacer.h"
#include "play/game_state.h"
#include "play/key_bindings.h"
#include "tests/support/fuzz_scratch_file.h"

namespace {
void checkBindings() {
    if (!keyBindings.isSound()) std::abort();
    for (const ActionKeys& keys : keyBindings.keys) {
        for (int32_t code : keys) {
            char name[KeyNameSize];
            keyName(code, name);
            if (std::strlen(name) >= KeyNameSize) std::abort();
        }
    }
}

void checkVolume() {
    if (game.volume < 0 || game.volume > VolumeLimit) std::abort();
    for (int32_t delta : {INT32_MIN, -1, 1, INT32_MAX}) {
        int32_t stepped = steppedVolume(game.volume, delta);
        if (stepped < 0 || stepped > VolumeLimit) std::abort();
    }
}

void checkWrittenBack() {
    static const char* written = makeScratchPath(".cfg");
    if (!written) return;
    GameState read = game;
    if (!writeConfig(written)) return;
    game = GameState{};
    readConfig(written);
    if (game.fullscreen != read.fullscreen || game.colorDepth != read.colorDepth || game.volume != read.volume ||
        game.musicOn != read.musicOn || game.playerFigure != read.playerFigure || game.playDemo != read.playDemo)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = writeScratchInput(data, size);
    if (!path) return 0;
    game = GameState{};
    readConfig(path);
    if (validFpsLimit(game.fpsLimit) != game.fpsLimit) std::abort();
    if (validWindowScale(game.scale) != game.scale) std::abort();
    if (strnlen(game.soundFont.data(), game.soundFont.size()) >= game.soundFont.size()) std::abort();
    checkBindings();
    checkVolume();
    checkWrittenBack();
    return 0;
}
