// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as the SOUNDFONT line of game.cfg, then asks whether the path read
// names a plain file, as the music set-up does before it loads one: the path stays inside
// its buffer, and no pipe, device or missing file may block or be taken for a SoundFont.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "music/midi_output.h"
#include "play/config.h"
#include "play/game_state.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = "SOUNDFONT " + std::string(reinterpret_cast<const char*>(data), size) + "\n";
    const char* path = writeScratchInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (!path) return 0;
    readConfig(path);
    const char* font = game.soundFont.data();
    if (strnlen(font, game.soundFont.size()) >= game.soundFont.size()) std::abort();
    isPlainSoundFontFile(font);
    isPlainSoundFontFile(text.c_str() + std::strlen("SOUNDFONT "));  // the raw bytes, line end and all
    return 0;
}
