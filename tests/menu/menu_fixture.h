// SPDX-License-Identifier: GPL-3.0-or-later
// A scratch game folder per test: the test runs inside a fresh temporary directory with
// data/ and data/menu/ of its own, a clock that only moves while something waits, and a
// log of the samples played. The game state, the menus and the level list start empty.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/player.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_control.h"
#include "play/current_level.h"
#include "play/game_state.h"
#include "play/notice.h"
#include "sound/sound_play.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_files.h"

namespace menutest {

namespace fs = std::filesystem;

inline uint32_t fakeTicks = 0;
// Every reading moves the tick on by one millisecond, so waitMs ends without real time.
inline uint32_t stepTicks() { return fakeTicks++; }

inline std::vector<int> samplesPlayed;

using qztest::readFile;
using qztest::writeFile;

// A level file: a title, an open cave with the player's start at (1, 1), optional
// keyword lines and the crystals it needs.
inline std::string levelText(const std::string& title, const std::string& keywords = "", int crystals = 1) {
    std::string text = title + "\n";
    for (int row = 0; row < GridRows; ++row) {
        std::string line(GridColumns, ' ');
        if (row == 1) line[1] = 'S';
        if (row == 2) line[1] = '1';  // a crystal right below the start
        text += line + "\n";
    }
    return text + keywords + "CRYSTALS " + std::to_string(crystals) + "\n";
}

struct MenuTest : ::testing::Test {
    std::optional<ScratchFolder> folder;
    fs::path dir;  // the scratch game folder, the working directory during the test

    void SetUp() override {
        folder.emplace("qz_menu_");
        dir = folder->dir;
        fs::create_directories("data/menu");
        closeAllMenus();
        game = GameState{};
        levelList = LevelList{};
        menuControl = MenuControl{};
        fakeTicks = 0;
        setTickSource(stepTicks);
        samplesPlayed.clear();
        clearNotice();
        forgetSaveOverQuestion();
        setSampleListener([](int sample, bool) { samplesPlayed.push_back(sample); });
    }

    void TearDown() override {
        closeAllMenus();
        releaseCurrentLevel();
        game.dropPlayer();
        setSampleListener(nullptr);
        setTickSource(nullptr);
        folder.reset();
    }

    // The real menu files of the game, so flow tests also check what the data offers.
    void useGameMenus() {
        fs::copy(fs::path(QZ_SOURCE_DIR) / "data" / "menu", dir / "data" / "menu",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    // A list file naming one level file per title; `solved` marks entries solved by code.
    void writeList(const std::string& listPath, std::initializer_list<const char*> titles,
                   std::initializer_list<int> solved = {}) {
        std::string list;
        int i = 0;
        for (const char* title : titles) {
            std::string file = "data/level/l" + std::to_string(i) + ".dat";
            writeFile(dir / file, levelText(title));
            bool isSolved = false;
            for (int s : solved) isSolved = isSolved || s == i;
            list += std::to_string(isSolved ? solvedCode((std::string(title) + "\n").c_str()) : 0) + " " + file +
                    " 0\n";
            ++i;
        }
        writeFile(dir / listPath, list + "END\n");
    }

    Menu& loadMenu(const std::string& text, int id = MenuId::Main) {
        closeAllMenus();
        writeFile(dir / "data/menu/test.mnu", text);
        Menu* m = new Menu();
        m->id = id;
        m->load("data/menu/test.mnu");
        m->id = id;
        game.menu = m;
        return *m;
    }

    // A menu record with the given items selectable, without a file.
    Menu& menuWithButtons(std::initializer_list<int> buttons, int id = MenuId::Main) {
        closeAllMenus();
        Menu* m = new Menu();
        m->id = id;
        for (int b : buttons) {
            m->items[b].isButton = Selectable;
            m->items[b].graphic = TextGraphic;
        }
        m->selected = m->firstSelectable();
        game.menu = m;
        return *m;
    }

    void press(int key) { game.keys[key] = 1; }
    void release(int key) { game.keys[key] = 0; }

    int clicks() const {
        int n = 0;
        for (int s : samplesPlayed) n += s == 1;
        return n;
    }
};

}  // namespace menutest
