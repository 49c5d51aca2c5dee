// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text as the player's copy of a shipped level list (an installed game):
// the levels stay the shipped list's, and only a mark whose code matches may solve one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/player_files.h"
#include "menu/level_list.h"
#include "play/game_state.h"
#include "tests/support/fuzz_scratch_file.h"

namespace {
constexpr const char* ShippedList = "data/levels_easy.txt";

// The player's folder, made once per process and removed at its end; the shipped list is
// the game folder's (the fuzzers run in it).
const std::string& playerFolder() {
    static std::string folder = makeScratchFolder();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = playerFolder();
    if (folder.empty()) return 0;
    usePlayerFolders({folder, folder});
    std::string copy = playerFilePath(ShippedList, PlayerFileUse::Write);
    FILE* f = std::fopen(copy.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    loadLevelList(ShippedList);
    if (levelList.count < 0 || levelList.count > LevelEntryCount) std::abort();
    for (int i = 0; i < levelList.count; ++i) {
        const LevelEntry& e = levelList.entries[i];
        if (e.solved != 0 && e.solved != 1) std::abort();
        if (e.solved && e.title[0] == '\0') std::abort();  // no title, nothing to check a code against
    }
    return 0;
}
