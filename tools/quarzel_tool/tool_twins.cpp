// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool twins LEVEL...: no two caves may share a block of their drawing. Every 5 by 5
// window of one cave that holds some structure (at least five cells of walls, objects or
// monsters, one of them no wall; the frame and plain earth or open cells do not count) is
// looked for anywhere in the other, character
// for character, so each wall kind counts apart; the cells of the first cave that such
// shared windows cover are counted. A pair over the limit is printed as
// "twins A B cells N" and makes the exit status 1; otherwise one line names the closest pair.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "level/level.h"
#include "tools/quarzel_tool/tool_commands.h"

namespace {
constexpr int ExitApart = 0;
constexpr int ExitTwins = 1;
constexpr int ExitBadInput = 2;
constexpr int Window = 5;
constexpr int MinStructure = 5;     // cells of a window that are neither earth, open nor frame
constexpr int MostSharedCells = 30;  // more covered cells than this make two caves twins
constexpr int LineBytes = 128;

using Grid = std::array<std::array<char, GridColumns>, GridRows>;

struct Cave {
    std::string path;
    Grid grid{};
    std::unordered_set<std::string> windows;  // the structured windows, as text
};

bool isFrame(int col, int row) { return col == 0 || row == 0 || col == GridColumns - 1 || row == GridRows - 1; }

bool isPlain(char c) { return c == '\0' || std::strchr(" -VWabcS<>", c) != nullptr; }

// Loose things, mechanisms and monsters: a block of bare wall lines is no one's design.
bool isPiece(char c) { return c != '\0' && std::strchr("*N120ZYBCEJOPRT@#%&mnop", c) != nullptr; }

// The tile-set pieces take their kind from the cave's GRAPHIC line: a sandstone wall and a
// basalt one drawn with the same character are different walls.
bool isSetTile(char c) { return (c >= 'e' && c <= 'l') || c == 'q' || (c >= 'v' && c <= 'y'); }

char tileForSet(char c, int graphicSet) {
    if (!isSetTile(c) || graphicSet < 1 || graphicSet > 2) return c;
    constexpr int SetCodes = 0x80;  // above every character a cave file uses for these tiles
    constexpr int SetSpan = 0x20;
    return static_cast<char>(SetCodes + graphicSet * SetSpan + (c - 'a'));
}

int graphicSetOf(FILE* f) {
    char line[LineBytes];
    int set = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "CRYSTALS", std::strlen("CRYSTALS")) == 0) break;
        std::sscanf(line, "GRAPHIC %d", &set);
    }
    return set;
}

bool readGrid(const char* path, Grid& grid) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char line[LineBytes];
    bool ok = std::fgets(line, sizeof line, f) != nullptr;  // the title
    for (int row = 0; ok && row < GridRows; ++row) {
        ok = std::fgets(line, sizeof line, f) != nullptr;
        for (int col = 0; ok && col < GridColumns; ++col) {
            grid[row][col] = line[col];
            if (line[col] == '\n' || line[col] == '\0') ok = false;
        }
    }
    const int set = ok ? graphicSetOf(f) : 0;
    for (auto& row : grid)
        for (char& c : row) c = tileForSet(c, set);
    std::fclose(f);
    return ok;
}

std::string windowText(const Grid& grid, int col, int row) {
    std::string text;
    for (int r = row; r < row + Window; ++r) text.append(&grid[r][col], Window);
    return text;
}

bool structured(const Grid& grid, int col, int row) {
    int cells = 0;
    bool piece = false;
    for (int r = row; r < row + Window; ++r)
        for (int c = col; c < col + Window; ++c) {
            if (!isFrame(c, r) && !isPlain(grid[r][c])) ++cells;
            piece = piece || isPiece(grid[r][c]);
        }
    return piece && cells >= MinStructure;
}

template <typename Visit>
void forEachStructuredWindow(const Grid& grid, Visit visit) {
    for (int row = 0; row + Window <= GridRows; ++row)
        for (int col = 0; col + Window <= GridColumns; ++col)
            if (structured(grid, col, row)) visit(col, row, windowText(grid, col, row));
}

// Cells of `a` covered by its structured windows that also stand somewhere in `b`.
int sharedCells(const Cave& a, const Cave& b) {
    std::array<std::array<bool, GridColumns>, GridRows> covered{};
    forEachStructuredWindow(a.grid, [&](int col, int row, const std::string& text) {
        if (!b.windows.count(text)) return;
        for (int r = row; r < row + Window; ++r)
            for (int c = col; c < col + Window; ++c) covered[r][c] = true;
    });
    int cells = 0;
    for (const auto& row : covered)
        for (bool c : row) cells += c ? 1 : 0;
    return cells;
}
}  // namespace

int toolTwins(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: quarzel-tool twins LEVEL LEVEL...\n");
        return ExitBadInput;
    }
    std::vector<Cave> caves(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        Cave& cave = caves[static_cast<size_t>(i)];
        cave.path = argv[i];
        if (!readGrid(argv[i], cave.grid)) {
            std::printf("%s: cannot read the cave\n", argv[i]);
            return ExitBadInput;
        }
        forEachStructuredWindow(cave.grid, [&](int, int, const std::string& text) { cave.windows.insert(text); });
    }
    int twins = 0;
    int closest = -1;
    size_t closestA = 0, closestB = 0;
    for (size_t a = 0; a < caves.size(); ++a)
        for (size_t b = a + 1; b < caves.size(); ++b) {
            int cells = std::max(sharedCells(caves[a], caves[b]), sharedCells(caves[b], caves[a]));
            if (cells > MostSharedCells) {
                std::printf("twins %s %s cells %d\n", caves[a].path.c_str(), caves[b].path.c_str(), cells);
                ++twins;
            }
            if (cells > closest) {
                closest = cells;
                closestA = a;
                closestB = b;
            }
        }
    if (twins == 0)
        std::printf("apart: %zu caves, closest %s %s cells %d\n", caves.size(), caves[closestA].path.c_str(),
                    caves[closestB].path.c_str(), closest);
    return twins == 0 ? ExitApart : ExitTwins;
}
