// Feeds arbitrary text to the level-list reader, then prepares the level selection on
// what it read: no entry outside the 200 of the list may be written or shown.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/game_state.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_actions.h"

namespace {
const char* scratchFile() {
    static char path[] = "/tmp/qz_fuzz_list_XXXXXX";
    static bool made = false;
    if (!made) {
        int fd = mkstemp(path);
        if (fd >= 0) close(fd);
        made = true;
        std::freopen("/dev/null", "w", stdout);
    }
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = scratchFile();
    FILE* f = std::fopen(path, "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    loadLevelList(path);
    if (game.levelCount < 0 || game.levelCount > LevelEntryCount) std::abort();
    for (int i = 0; i < game.levelCount; ++i) {
        if (solvedCode(levelList.entries[i].title) == 0) std::abort();  // 0 would read as unsolved
    }
    Menu selection;
    selection.id = MenuId::SelectLevel;
    prepareMenu(selection);
    if (game.levelCount > 0 && !isListedLevel(levelList.cursor)) std::abort();
    return 0;
}
