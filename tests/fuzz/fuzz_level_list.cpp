// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the level-list reader, then prepares the level selection on
// what it read: no entry outside the 200 of the list may be written or shown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_actions.h"
#include "play/game_state.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = writeScratchInput(data, size);
    if (!path) return 0;

    loadLevelList(path);
    if (levelList.count < 0 || levelList.count > LevelEntryCount) std::abort();
    for (int i = 0; i < levelList.count; ++i) {
        if (solvedCode(levelList.entries[i].title) == 0) std::abort();  // 0 would read as unsolved
    }
    Menu selection;
    selection.id = MenuId::SelectLevel;
    prepareMenu(selection);
    if (levelList.count > 0 && !isListedLevel(levelList.cursor)) std::abort();
    return 0;
}
