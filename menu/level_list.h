// The level list of the chosen scenario (level pack): its levels in playing order with
// their solved marks, which are the player's long-term progress, and the saved game.
#pragma once
#include <array>
#include <cstdint>

constexpr int LevelEntryCount = 200;
constexpr int LevelTitleSize = 80;
constexpr int LevelPathSize = 96;
constexpr int ListFileNameSize = 80;
constexpr const char* SavedGameFile = "data/save.dat";
// The list of the player's own pack; it lives on the disk beside the game, never packed.
constexpr const char* CustomLevelListFile = "data/levels_custom.txt";

struct LevelEntry {
    char title[LevelTitleSize] = {};  // first line of the level file, line feed included
    char file[LevelPathSize] = {};
    int32_t solved = 0;
    int32_t extra = 0;
    bool missing = false;  // the level file cannot be read: listed as missing, never started
};

struct LevelList {
    std::array<LevelEntry, LevelEntryCount> entries{};
    char fileName[ListFileNameSize] = {};
    int32_t cursor = 0;  // the level-selection cursor
    // The entry the rows are drawn around while the pointer moves the cursor (the rows stay
    // under the pointer); -1 when they follow the cursor, as they do for keys and the wheel.
    int32_t shownAround = -1;
    bool linesLeftOut = false;  // the file goes on past a full table; saving keeps those lines
};

extern LevelList levelList;

namespace Scenario {
constexpr int Easy = 1;
constexpr int Medium = 2;
constexpr int Hard = 3;
constexpr int Pack1 = 4;
constexpr int Pack2 = 5;
constexpr int Pack3 = 6;
constexpr int MyCaves = 7;  // the player's own caves, made in the editor
}  // namespace Scenario

// The list file of a scenario number; the easy list for every number without one.
const char* levelListFileFor(int scenario);

// The check number a solved level carries in its list line; never 0, which means unsolved.
int32_t solvedCode(const char* title);

// Replaces the list and GameState.levelCount; cursor, scenario and level index stay.
void loadLevelList(const char* path);
// Writes the list back to its file, replacing the old file only once the new one is complete;
// a failure keeps the old file, says so on screen, and gives false.
bool saveLevelList();
// True when `index` names an entry of the loaded list.
bool isListedLevel(int index);
// True when `index` names an entry whose level file could be read.
bool isPlayableLevel(int index);
// A level opens once the one before it is solved (the first is always open, and so are the
// player's own caves); a solved level stays open.
bool isLevelOpen(int index);

// Restores data/save.dat with its scenario, level index, crystals and list. When the file
// cannot be read the running game stays as it was and the result is false.
bool loadSavedGame();
// Saves the running cave to data/save.dat and tells the player on screen how it went. A
// saved game from before this session is replaced only at a second press while the
// question shows (false, with the question, at the first).
bool saveRunningGame();
// A new session as far as that question goes (tests).
void forgetSaveOverQuestion();
