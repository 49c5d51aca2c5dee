// SPDX-License-Identifier: GPL-3.0-or-later
// The cave in play: its grid of 20 by 15 cells, the small queries the simulation
// asks of that grid, the upside-down turn, and the level's own lifetime.
#pragma once
#include <array>
#include <cstdint>

#include "level/cave_object.h"

constexpr int GridColumns = 20;
constexpr int GridRows = 15;
constexpr int CellCount = GridColumns * GridRows;
constexpr int CellSize = 40;  // pixels; cell (col, row) starts at (col * 40, row * 40)

constexpr int TitleSize = 80;      // 79 characters and a terminator
constexpr int MusicNameSize = 80;
constexpr int HelpTextSize = 60;   // 59 characters and a terminator
constexpr int DecorationSlots = 32;
constexpr int MaxDecorations = 31;  // one slot is kept spare, as the level format has always done
constexpr int MaxHelpLines = 24;
constexpr int StepClockNotStarted = -1;
constexpr int32_t MsPerSecond = 1000;
constexpr int32_t SecondsPerMinute = 60;
constexpr int32_t LongestTimeLimit = 5999;  // seconds: 99:59, the most the status line shows

struct Cell {
    uint16_t used = 0;          // an object stands here or is moving out of here
    int16_t slot = NoObject;    // the object that belongs to the cell, by its slot in the table
    bool holdsObject() const { return slot != NoObject; }
};

struct Decoration {
    int32_t x = 0;
    int32_t y = 0;
    int32_t animation = 0;
    int32_t layer = 0;  // 0 behind monsters and player, 1 in front, anything else hidden
};
constexpr int DecorationBehind = 0;
constexpr int DecorationInFront = 1;

struct HelpLine {
    std::array<char, HelpTextSize> text{};  // a HELP line's text keeps its line feed
    int32_t icon = 0;                       // 0 = show the text, else an animation number
};

struct Level {
    std::array<char, TitleSize> title{};  // first file line as read, line feed included
    std::array<Cell, CellCount> cells{};
    int32_t crystalsNeeded = 0;
    int32_t demo = 0;  // 1 = backdrop cave behind the main menu
    std::array<char, MusicNameSize> musicName{};
    int32_t hasMusic = 0;
    std::array<Decoration, DecorationSlots> decorations{};
    int32_t decorationCount = 0;
    std::array<HelpLine, MaxHelpLines> helpLines{};
    int32_t helpLineCount = 0;
    int32_t stepClock = StepClockNotStarted;  // game clock of the next simulation step
    int32_t graphicSet = 0;                   // tile picture set 0, 1 or 2
    int32_t statusCrystal = -1;  // which crystal the status line shows, counted when read; -1 = count when drawn
    int32_t timeLimit = 0;  // TIME: seconds of play an attempt may take; 0 = no limit
    int32_t timeLeft = 0;   // ms of the limit still left; counted down by the steps, so a rewind gives it back
    ObjectTable objects;
    // 1 once judged beyond completion: so until loaded or replayed again. 64 bits keep the
    // cave record a whole number of 8-byte words, free of padding.
    int64_t judgedLost = 0;

    bool timed() const { return timeLimit > 0; }
    // The attempt ran out of time: it is over, as if the player had died.
    bool outOfTime() const { return timeLimit > 0 && timeLeft <= 0; }

    // Writes this level as a saved game with the player, monsters and counters of the cave
    // in force (level/level_file.cpp).
    bool saveLevel(const char* path) const;  // false when the old file had to stay
    // Empties the grid and the object table; the caller releases the record itself.
    void freeLevel();

    // The cell at (col, row), or null outside the grid.
    Cell* cellAt(int col, int row);
    const Cell* cellAt(int col, int row) const;
    // The object that belongs to a cell of this level, or null.
    CaveObject* objectIn(const Cell& cell) { return cell.slot >= 0 ? &objects.slots[cell.slot] : nullptr; }
    const CaveObject* objectIn(const Cell& cell) const {
        return cell.slot >= 0 ? &objects.slots[cell.slot] : nullptr;
    }
    CaveObject* objectOfCell(int index) { return objectIn(cells[index]); }
    const CaveObject* objectOfCell(int index) const { return objectIn(cells[index]); }
};

// The five crystals in the order the status line's icons show them (0 ruby .. 4 amethyst).
constexpr std::array<int, 5> CrystalKinds{Kind::CrystalOne, Kind::CrystalTwo, Kind::CrystalZero, Kind::CrystalZ,
                                          Kind::CrystalY};
// Which of the five crystals the cave holds most of, the first on a tie and ruby when it
// holds none: the status line's icons show that crystal.
int commonestCrystal(const Level& level);

constexpr bool insideGrid(int col, int row) {
    return col >= 0 && col < GridColumns && row >= 0 && row < GridRows;
}
constexpr int cellIndex(int col, int row) { return col + GridColumns * row; }

// Queries and removal on the level of the cave in force (level/cave_context.h). Outside the grid, or with
// no current level, every query answers 0 and clearCell does nothing.
int isCellFree(int col, int row);    // no object and not reserved
int holdsNoMover(int col, int row);  // no object, or a Fixed or Earth one; ignores reservations
int categoryAt(int col, int row);    // 0 when empty
int kindAt(int col, int row);        // 0 when empty (Placeholder is kind 0 too: use objectAt)
void clearCell(int col, int row);    // detaches the object; a bare reservation survives

// Turns the current cave upside down; moving objects stop in their cells and
// every reservation is dropped.
void flipLevel();
