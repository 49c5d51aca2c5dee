// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds what the best-times screen reads: the bytes before the first NUL are the player's
// copy of a shipped level list, the rest is the record file of each of its first levels.
// The screen and the level selection are then shown and paged over them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/player_files.h"
#include "gfx/font.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/record_screens.h"
#include "play/game_state.h"
#include "record/best_times.h"
#include "record/record_file.h"
#include "tests/support/dummy_screen.h"
#include "tests/support/fuzz_scratch_file.h"

namespace {
constexpr const char* ShippedList = "data/levels_easy.txt";
constexpr int RecordedLevels = 12;  // more than one page of the screen

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(data, 1, size, f);
    return std::fclose(f) == 0;
}

// The player's folder and the game's fonts, once per process; the folder goes at its end.
bool ready() {
    static bool made = [] {
        std::string folder = makeScratchFolder();
        if (folder.empty() || !openDummyScreen()) return false;
        usePlayerFolders({folder, folder});
        loadFonts();
        return true;
    }();
    return made;
}

void showScreen(int menuId, int index, int pages) {
    Menu menu;
    menu.id = menuId;
    game.menu = &menu;
    showBestTimesAround(index);
    drawRecordTexts();
    turnBestTimesPage(pages);
    drawRecordTexts();
    game.menu = nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ready()) return 0;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    size_t listSize = nul ? static_cast<size_t>(nul - data) : size;
    const uint8_t* record = nul ? nul + 1 : data + size;
    size_t recordSize = static_cast<size_t>(data + size - record);
    if (!writeFile(playerFilePath(ShippedList, PlayerFileUse::Write), data, listSize)) return 0;
    loadLevelList(ShippedList);
    for (int i = 0; i < RecordedLevels && i < levelList.count; ++i) {
        char path[RecordPathSize];
        if (recordPathOfEntry(i, path, sizeof path))
            writeFile(playerFilePath(path, PlayerFileUse::Write), record, recordSize);
    }
    forgetBestTimes();
    int index = size ? data[0] % (levelList.count + 2) - 1 : 0;
    showScreen(MenuId::TopTen, index, size > 1 ? static_cast<int8_t>(data[1]) : 1);
    showScreen(MenuId::SelectLevel, index, -1);
    return 0;
}
