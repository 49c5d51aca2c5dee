// SPDX-License-Identifier: GPL-3.0-or-later
// The level list of the chosen scenario (level pack): its levels in playing order with
// their solved marks, which are the player's long-term progress, and the saved game.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "level/level_list.h"

// One line of a level list as the game reads it: an entry "CODE PATH EXTRA" naming a level
// of the game folder, the END line, or any other line (which names no level).
constexpr int ListLineSize = 80;  // a list line read takes 79 characters, line feed included
enum class ListLineKind : uint8_t { Entry, End, Other };
struct ListLine {
    ListLineKind kind = ListLineKind::Other;
    int32_t code = 0;
    char file[LevelPathSize] = {};
    int32_t extra = 0;
};
// True for the END line that closes a list.
bool isListEnd(const char* line);
ListLine parseListLine(const char* line);
// An entry line as the game writes it, line feed included.
std::string formatListLine(int32_t code, const char* file, int32_t extra);

// The lines of a list file's text as the game's line reads cut them (at a line feed, or
// after 79 characters), each exactly as it stands, line feed included.
std::vector<std::string> splitListText(const std::string& text);
// A list text written back with every line kept as it was except the lines of the table:
// the first `tableLines` lines before END for which isTableLine holds stand for the
// table's entries and are replaced by `entries` in order; entries beyond them follow the
// last such line (or go before END), and slots beyond the entries are dropped. A text
// without END gets one only when it was empty.
std::string rewriteListText(const std::string& original, bool (*isTableLine)(const ListLine&), int tableLines,
                            const std::vector<std::string>& entries);
// A pack's own title and author, kept in its list as the lines "PACK TITLE text" and
// "PACK AUTHOR text": the game passes over them as lines that name no level.
constexpr int PackTextSize = 31;  // 30 characters, what the pack chooser's line shows of each
struct PackInfo {
    std::array<char, PackTextSize> title{};
    std::array<char, PackTextSize> author{};
    // The texts, not what lies past their ends.
    bool operator==(const PackInfo& other) const {
        return std::strcmp(title.data(), other.title.data()) == 0 && std::strcmp(author.data(), other.author.data()) == 0;
    }
};
// The first of each line before END; empty where there is none.
PackInfo readPackInfo(const std::string& listText);
// The list text with the pack's lines set: each replaces the first line of its kind (later
// ones it supersedes go), else goes first; an empty one is dropped. Every other line stays
// as it was.
std::string withPackInfo(const std::string& listText, const PackInfo& info);
// MY CAVES' title and author as its list on the disk holds them, read again by readMyCavesPack.
void readMyCavesPack();
const PackInfo& myCavesPack();

// The entry lines of a list file up to END, read through the archives as the game reads
// them; at most `capacity`, the count. -1 when the file cannot be opened.
int readListEntries(const char* path, ListLine* out, int capacity);

// The list file of a scenario number; the easy list for every number without one.
const char* levelListFileFor(int scenario);

// The check number a solved level carries in its list line; never 0, which means unsolved.
int32_t solvedCode(const char* title);

// Replaces the list and its count; cursor, scenario and level index stay.
void loadLevelList(const char* path);
// Writes the list back to its file, replacing the old file only once the new one is complete;
// a failure keeps the old file, says so on screen, and gives false.
bool saveLevelList();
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
