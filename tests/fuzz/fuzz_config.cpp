// Feeds arbitrary bytes to the game.cfg reader: whatever the file says, the added settings
// end up within their bounds and the SoundFont path is terminated inside its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/config.h"
#include "app/frame_pacer.h"
#include "app/game_state.h"
#include "gfx/window_scale.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = writeScratchInput(data, size);
    if (!path) return 0;
    game = GameState{};
    readConfig(path);
    if (validFpsLimit(game.fpsLimit) != game.fpsLimit) std::abort();
    if (validWindowScale(game.scale) != game.scale) std::abort();
    if (strnlen(game.soundFont.data(), game.soundFont.size()) >= game.soundFont.size()) std::abort();
    return 0;
}
