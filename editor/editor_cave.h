// SPDX-License-Identifier: GPL-3.0-or-later
// The cave being edited: the grid bytes and the settings of a level file, kept as the
// file names them, so what the editor writes is an ordinary level file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/file_functions.h"
#include "level/level.h"

constexpr int NoTeleportTarget = -1;
// Decorations and every other line the editor leaves alone, as read; a cave with more
// than these hold cannot be edited (rather than lose lines).
constexpr int KeptTextSize = 12 * 1024;
constexpr int TailTextSize = 4 * 1024;  // whatever follows the CRYSTALS line
constexpr int KeptLineSize = 80;
constexpr int EditorTitleSize = TitleSize - 1;  // the title's line feed is the writer's
// What the game shows of a text, so a level maker types no more: the level list shows 35
// characters from its title column, "200. " before the title; the help screen is 50 of
// its 16-pixel characters wide.
constexpr int LongestShownTitle = 30;
constexpr int LongestShownHelp = 50;
constexpr uint8_t EmptyCellChar = ' ';
constexpr uint8_t StartCellChar = 'S';
constexpr uint8_t TeleporterChar = 'P';

struct EditorHelpLine {
    // Without its line feed; as long as the file has it (the game keeps 58 characters),
    // so a longer line is kept to be found by the checks, not cut unseen.
    std::array<char, KeptLineSize> text{};
    int32_t icon = 0;                       // 0 = a HELP text line, else a HELPICON line
};

struct TeleportTarget {
    int16_t col = NoTeleportTarget;
    int16_t row = NoTeleportTarget;
    bool isSet() const { return col != NoTeleportTarget; }
};

struct EditorCave {
    std::array<char, EditorTitleSize> title{};
    std::array<uint8_t, CellCount> grid{};
    std::array<TeleportTarget, CellCount> targets{};
    int32_t crystals = 1;
    int32_t graphicSet = 0;
    int32_t timeLimit = 0;  // seconds; 0: no TIME line
    std::array<char, MusicNameSize> music{};  // empty: no MUSIC line
    std::array<EditorHelpLine, MaxHelpLines> help{};
    int32_t helpCount = 0;
    std::array<char, KeptTextSize> kept{};  // DECO, DEMO, ... as read, line feeds included
    int32_t keptSize = 0;
    int32_t keptCount = 0;  // lines in it
    std::array<char, TailTextSize> tail{};  // the bytes after the CRYSTALS line, never read by the game
    int32_t tailSize = 0;

    // A fresh cave: hard walls round an empty floor, titled "NEW CAVE".
    void clear();
    uint8_t at(int col, int row) const { return grid[cellIndex(col, row)]; }
    // Sets one cell; a teleporter painted over loses its target. Outside the grid: nothing.
    bool paint(int col, int row, uint8_t byte);
    // Straight line between two cells, end cells included.
    void paintLine(int col0, int row0, int col1, int row1, uint8_t byte);
    // The outline of the rectangle spanned by two corner cells.
    void paintRectangle(int col0, int row0, int col1, int row1, uint8_t byte);
    // Every cell joined to (col, row) through its four sides that holds the same byte.
    void fill(int col, int row, uint8_t byte);
    bool setTitle(const char* text);
    bool addHelpText(const char* text);
    bool addHelpIcon(int animation);
    void setMusic(const char* name);
    // Adds a line to those kept as they are; false when there is no room left.
    bool keepLine(const char* line, size_t length);
};

// Level-file text opened for the game's own line and byte reads, as a level is read from memory.
struct CaveTextFile {
    PackFile file;
    CaveTextFile(const char* text, size_t size);
    ~CaveTextFile();
    CaveTextFile(const CaveTextFile&) = delete;
    CaveTextFile& operator=(const CaveTextFile&) = delete;
};

// Reads level-file text through the game's own line and byte reads, so it sees what the
// game plays: 79-character line reads, twenty grid bytes of each row and the rest of the
// row skipped by one line read, keywords up to CRYSTALS. False when the text ends inside
// the grid, or holds more lines to keep than there is room for.
bool readEditorCave(const char* text, size_t size, EditorCave& out);
// The level file for the cave, in a fixed order: title, grid, TELEPORT, MUSIC, GRAPHIC,
// TIME, the kept lines, HELP and HELPICON, CRYSTALS.
std::string writeEditorCave(const EditorCave& cave);
