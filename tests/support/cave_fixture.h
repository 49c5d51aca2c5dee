// SPDX-License-Identifier: GPL-3.0-or-later
// Small caves drawn in level-file characters, loaded into a fresh current level with a
// player, and the samples the rules ask for. Header-only, for every test of the cave.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "level/cave_object.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/monsters.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_state.h"
#include "sim/cave.h"
#include "sound/samples.h"
#include "sound/sound_play.h"

// The text of a level file: a title, the given grid rows padded with blanks to 20 by 15,
// the keyword lines as given, then "CRYSTALS n" unless `crystals` is negative.
inline std::string caveText(std::initializer_list<const char*> rows, const std::string& keywords = "",
                            int crystals = 1, const std::string& title = "Test cave") {
    std::string text = title + "\n";
    int count = 0;
    for (const char* row : rows) {
        std::string line(row);
        line.resize(GridColumns, ' ');
        text += line + "\n";
        ++count;
    }
    for (; count < GridRows; ++count) text += std::string(GridColumns, ' ') + "\n";
    text += keywords;
    if (crystals >= 0) text += "CRYSTALS " + std::to_string(crystals) + "\n";
    return text;
}

// Every sample asked of sound/sound_play.h while a SampleLog exists.
struct SampleLog {
    struct Entry {
        int sample;
        bool unlessPlaying;
    };
    static inline std::vector<Entry> entries;
    SampleLog() {
        entries.clear();
        setSampleListener([](int sample, bool unlessPlaying) { entries.push_back({sample, unlessPlaying}); });
    }
    ~SampleLog() { setSampleListener(nullptr); }
    SampleLog(const SampleLog&) = delete;
    SampleLog& operator=(const SampleLog&) = delete;
    bool played(int sample) const {
        for (const Entry& e : entries) {
            if (e.sample == sample) return true;
        }
        return false;
    }
    void clear() { entries.clear(); }
};

// Owns the game's cave for the length of a test and puts the game state back.
class TestCave {
public:
    explicit TestCave(bool withPlayer = true) {
        game.openLevel();
        if (withPlayer) game.givePlayer();
        else game.dropPlayer();
        game.now = 1000;
        game.cave->crystalsCollected = 0;
        game.levelIndex = 0;
        game.scenario = 0;
        game.musicOn = 0;
    }
    ~TestCave() {
        releaseCurrentLevel();
        game.dropPlayer();
    }
    TestCave(const TestCave&) = delete;
    TestCave& operator=(const TestCave&) = delete;

    // Each load starts from a fresh level record, as the game does.
    void load(const std::string& text) {
        releaseCurrentLevel();
        game.openLevel();
        loadLevelFromText(text.data(), text.size());
    }
    void load(std::initializer_list<const char*> rows, const std::string& keywords = "", int crystals = 1) {
        load(caveText(rows, keywords, crystals));
    }

    Level& level() { return *game.level(); }
    Cell& cell(int col, int row) { return game.level()->cells[cellIndex(col, row)]; }
    CaveObject* at(int col, int row) { return objectAt(col, row); }
    Player& player() { return *game.player(); }
    MonsterSet& monsters() { return *game.monsters(); }
};

// A GoogleTest fixture around one TestCave.
class CaveTest : public ::testing::Test {
protected:
    TestCave cave;
};
