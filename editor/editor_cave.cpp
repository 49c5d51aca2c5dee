// SPDX-License-Identifier: GPL-3.0-or-later
// The edited cave: painting with the three shape tools, and reading and writing the
// level-file text it stands for.
#include "editor/editor_cave.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/file_functions.h"
#include "level/monsters.h"

namespace {
constexpr uint8_t HardWallChar = 'X';
constexpr size_t LineReadLimit = 79;  // what one line read of the game takes, line feed included
constexpr size_t HelpTextStart = 5;   // "HELP" and one separator
constexpr size_t LongestHelpText = KeptLineSize - 1;  // whatever one line read can carry
constexpr size_t MonsterBlockChunk = 4096;

template <size_t N>
void copyCut(std::array<char, N>& dst, const char* src, size_t length) {
    if (length > N - 1) length = N - 1;
    std::memcpy(dst.data(), src, length);
    dst[length] = '\0';
}

using LineBuffer = std::array<char, LineReadLimit + 1>;

// One line read as the game makes it; its length counted up to a zero byte, as the game's
// C-string use of it does.
bool readLine(PackFile file, LineBuffer& line, size_t& length) {
    if (!packGets(line.data(), static_cast<int>(line.size()), file)) return false;
    length = strnlen(line.data(), line.size());
    return true;
}

size_t withoutLineEnd(const char* line, size_t length) {
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
    return length;
}

// Twenty bytes, then the rest of the row with one line read; false when the text ends first.
bool readGridRow(EditorCave& cave, int row, PackFile file) {
    for (int col = 0; col < GridColumns; ++col) {
        uint8_t byte = 0;
        if (packRead(&byte, 1, 1, file) != 1) return false;
        // A carriage return cannot stand in a cell: the game's text reads fold it into the line end.
        cave.grid[cellIndex(col, row)] = (byte == 0 || byte == '\r') ? EmptyCellChar : byte;
    }
    LineBuffer rest{};
    size_t length = 0;
    readLine(file, rest, length);
    return true;
}

bool startsWithWord(const char* line, size_t length, const char* word) {
    size_t n = std::strlen(word);
    return length >= n && std::memcmp(line, word, n) == 0 &&
           (length == n || line[n] == ' ' || line[n] == '\t' || line[n] == '\n' || line[n] == '\r');
}

bool isBlank(const char* line, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (line[i] != ' ' && line[i] != '\t' && line[i] != '\n' && line[i] != '\r') return false;
    return true;
}

// A target the editor can show; any other TELEPORT line stays as it is.
bool readTeleport(EditorCave& cave, const char* line) {
    int col = 0, row = 0, targetCol = 0, targetRow = 0;
    if (std::sscanf(line, "TELEPORT %d %d %d %d", &col, &row, &targetCol, &targetRow) != 4) return false;
    if (!insideGrid(col, row) || !insideGrid(targetCol, targetRow)) return false;
    cave.targets[cellIndex(col, row)] = {static_cast<int16_t>(targetCol), static_cast<int16_t>(targetRow)};
    return true;
}

// The raw records of a saved game's monsters follow their line: skipped by count, as the game does.
void skipMonsterBlock(const char* line, PackFile file) {
    int number = 0;
    if (std::sscanf(line, "MONSTERS %d", &number) != 1 || number <= 0) return;
    std::array<char, MonsterBlockChunk> chunk{};
    for (long long left = static_cast<long long>(number) * MonsterRecordSize; left > 0;) {
        size_t want = left < static_cast<long long>(chunk.size()) ? static_cast<size_t>(left) : chunk.size();
        size_t got = packRead(chunk.data(), 1, want, file);
        if (got == 0) break;
        left -= static_cast<long long>(got);
    }
    LineBuffer rest{};
    size_t length = 0;
    readLine(file, rest, length);
}

// Help lines past the table go after CRYSTALS, each with a plain line feed.
void keepOverflow(std::string& overflow, const char* line, size_t length) {
    overflow.append(line, withoutLineEnd(line, length));
    overflow += '\n';
}

// Settings the editor knows by name; the lines of a saved game's play state are dropped,
// since an edited cave starts afresh. Everything else is kept as the file has it, as are
// help lines past the table (after CRYSTALS, where the game never reads them either).
// False when a line has no room left.
bool readKeywordLine(EditorCave& cave, const char* line, size_t length, PackFile file, std::string& overflow) {
    size_t text = withoutLineEnd(line, length);
    std::array<char, KeptLineSize> copy{};
    copyCut(copy, line, text);
    int number = 0;
    if (startsWithWord(line, length, "TELEPORT")) {
        if (!readTeleport(cave, copy.data())) return cave.keepLine(line, length);
    } else if (startsWithWord(line, length, "MUSIC")) {
        std::array<char, MusicNameSize> name{};
        if (std::sscanf(copy.data(), "MUSIC %79s", name.data()) == 1) cave.setMusic(name.data());
        else return cave.keepLine(line, length);
    } else if (startsWithWord(line, length, "GRAPHIC")) {
        if (std::sscanf(copy.data(), "GRAPHIC %d", &number) == 1) cave.graphicSet = number;
        else return cave.keepLine(line, length);
    } else if (startsWithWord(line, length, "TIME")) {
        // Kept as it stands when it is no limit the game plays, for the checks to find.
        if (std::sscanf(copy.data(), "TIME %d", &number) == 1 && number >= 1 && number <= LongestTimeLimit)
            cave.timeLimit = number;
        else return cave.keepLine(line, length);
    } else if (startsWithWord(line, length, "HELPICON")) {
        if (std::sscanf(copy.data(), "HELPICON %d", &number) != 1) number = 0;
        bool added = number != 0 ? cave.addHelpIcon(number) : cave.addHelpText("");
        if (!added) keepOverflow(overflow, line, length);
    } else if (startsWithWord(line, length, "HELP")) {
        if (!cave.addHelpText(text > HelpTextStart ? copy.data() + HelpTextStart : "")) keepOverflow(overflow, line, length);
    } else if (startsWithWord(line, length, "MONSTERS")) {
        skipMonsterBlock(copy.data(), file);
    } else if (startsWithWord(line, length, "SCENARIO") || startsWithWord(line, length, "LEVEL") ||
               startsWithWord(line, length, "GOTCRYSTALS") || startsWithWord(line, length, "TIMELEFT")) {
        // a saved game's progress, not part of the cave
    } else {
        return cave.keepLine(line, length);
    }
    return true;
}

// What follows the CRYSTALS line, as it stands; false when there is more than room for.
bool readTail(EditorCave& cave, PackFile file, const std::string& overflow) {
    std::string tail = overflow;
    std::array<char, MonsterBlockChunk> chunk{};
    size_t got = 0;
    while ((got = packRead(chunk.data(), 1, chunk.size(), file)) > 0) {
        tail.append(chunk.data(), got);
        if (tail.size() > cave.tail.size()) return false;
    }
    if (tail.size() > cave.tail.size()) return false;
    std::memcpy(cave.tail.data(), tail.data(), tail.size());
    cave.tailSize = static_cast<int32_t>(tail.size());
    return true;
}

void appendf(std::string& out, const char* format, int a, int b = 0, int c = 0, int d = 0) {
    char line[KeptLineSize];
    int n = std::snprintf(line, sizeof line, format, a, b, c, d);
    if (n > 0) out.append(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}
}  // namespace

void EditorCave::clear() {
    *this = EditorCave{};
    setTitle("NEW CAVE");
    for (int row = 0; row < GridRows; ++row) {
        for (int col = 0; col < GridColumns; ++col) {
            bool border = col == 0 || row == 0 || col == GridColumns - 1 || row == GridRows - 1;
            grid[cellIndex(col, row)] = border ? HardWallChar : EmptyCellChar;
        }
    }
}

bool EditorCave::paint(int col, int row, uint8_t byte) {
    if (!insideGrid(col, row)) return false;
    int i = cellIndex(col, row);
    if (grid[i] == byte) return false;
    grid[i] = byte;
    targets[i] = {};
    return true;
}

void EditorCave::paintLine(int col0, int row0, int col1, int row1, uint8_t byte) {
    int dc = std::abs(col1 - col0), dr = -std::abs(row1 - row0);
    int sc = col0 < col1 ? 1 : -1, sr = row0 < row1 ? 1 : -1;
    int error = dc + dr;
    for (;;) {
        paint(col0, row0, byte);
        if (col0 == col1 && row0 == row1) return;
        int twice = 2 * error;
        if (twice >= dr) {
            error += dr;
            col0 += sc;
        }
        if (twice <= dc) {
            error += dc;
            row0 += sr;
        }
    }
}

void EditorCave::paintRectangle(int col0, int row0, int col1, int row1, uint8_t byte) {
    paintLine(col0, row0, col1, row0, byte);
    paintLine(col0, row1, col1, row1, byte);
    paintLine(col0, row0, col0, row1, byte);
    paintLine(col1, row0, col1, row1, byte);
}

// Scanned with a fixed stack: a cell is pushed only when it is repainted, so at most once.
void EditorCave::fill(int col, int row, uint8_t byte) {
    if (!insideGrid(col, row) || at(col, row) == byte) return;
    uint8_t old = at(col, row);
    std::array<int16_t, CellCount> pending{};
    int count = 0;
    paint(col, row, byte);
    pending[count++] = static_cast<int16_t>(cellIndex(col, row));
    constexpr std::array<std::array<int, 2>, 4> Sides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    while (count > 0) {
        int i = pending[--count];
        for (const auto& side : Sides) {
            int c = i % GridColumns + side[0], r = i / GridColumns + side[1];
            if (!insideGrid(c, r) || at(c, r) != old) continue;
            paint(c, r, byte);
            pending[count++] = static_cast<int16_t>(cellIndex(c, r));
        }
    }
}

bool EditorCave::setTitle(const char* text) {
    size_t length = std::strcspn(text, "\r\n");
    copyCut(title, text, length);
    return length < title.size();
}

bool EditorCave::addHelpText(const char* text) {
    if (helpCount >= MaxHelpLines) return false;
    EditorHelpLine& line = help[helpCount++];
    line = {};
    size_t length = std::strcspn(text, "\r\n");
    copyCut(line.text, text, length < LongestHelpText ? length : LongestHelpText);
    return true;
}

bool EditorCave::addHelpIcon(int animation) {
    if (helpCount >= MaxHelpLines) return false;
    help[helpCount++] = EditorHelpLine{{}, animation};
    return true;
}

void EditorCave::setMusic(const char* name) {
    size_t length = std::strcspn(name, " \t\r\n");
    copyCut(music, name, length);
}

// Kept with a plain line feed: the game reads a carriage return before it as nothing.
bool EditorCave::keepLine(const char* line, size_t length) {
    length = withoutLineEnd(line, length);
    if (static_cast<size_t>(keptSize) + length + 1 > kept.size()) return false;
    std::memcpy(kept.data() + keptSize, line, length);
    keptSize += static_cast<int32_t>(length);
    kept[keptSize++] = '\n';
    ++keptCount;
    return true;
}

bool readEditorCave(const char* text, size_t size, EditorCave& out) {
    out = EditorCave{};
    CaveTextFile in(text, size);
    if (!in.file.disk) return false;
    LineBuffer line{};
    size_t length = 0;
    if (!readLine(in.file, line, length)) return false;
    copyCut(out.title, line.data(), withoutLineEnd(line.data(), length));
    for (int row = 0; row < GridRows; ++row)
        if (!readGridRow(out, row, in.file)) return false;
    out.crystals = 0;  // a file without its CRYSTALS line asks for none
    std::string overflow;  // help lines past the table
    while (readLine(in.file, line, length)) {
        if (isBlank(line.data(), length)) continue;
        if (startsWithWord(line.data(), length, "CRYSTALS")) {
            std::array<char, KeptLineSize> copy{};
            copyCut(copy, line.data(), withoutLineEnd(line.data(), length));
            int number = 0;
            if (std::sscanf(copy.data(), "CRYSTALS %d", &number) == 1) out.crystals = number;
            break;
        }
        if (!readKeywordLine(out, line.data(), length, in.file, overflow)) return false;
    }
    return readTail(out, in.file, overflow);
}

CaveTextFile::CaveTextFile(const char* text, size_t size) {
    file.disk = size > 0 ? fmemopen(const_cast<char*>(text), size, "r") : nullptr;
    file.text = true;
}

CaveTextFile::~CaveTextFile() { packClose(file); }

std::string writeEditorCave(const EditorCave& cave) {
    std::string out;
    out.reserve(1024);
    out += cave.title.data();
    out += '\n';
    for (int row = 0; row < GridRows; ++row) {
        out.append(reinterpret_cast<const char*>(cave.grid.data() + cellIndex(0, row)), GridColumns);
        out += '\n';
    }
    for (int i = 0; i < CellCount; ++i) {
        const TeleportTarget& t = cave.targets[i];
        if (!t.isSet() || cave.grid[i] == EmptyCellChar) continue;
        appendf(out, "TELEPORT %d %d %d %d\n", i % GridColumns, i / GridColumns, t.col, t.row);
    }
    if (cave.music[0] != '\0') out += std::string("MUSIC ") + cave.music.data() + "\n";
    if (cave.graphicSet != 0) appendf(out, "GRAPHIC %d\n", cave.graphicSet);
    if (cave.timeLimit > 0) appendf(out, "TIME %d\n", cave.timeLimit);
    out.append(cave.kept.data(), static_cast<size_t>(cave.keptSize));
    for (int h = 0; h < cave.helpCount; ++h) {
        const EditorHelpLine& line = cave.help[h];
        if (line.icon != 0) appendf(out, "HELPICON %d\n", line.icon);
        else if (line.text[0] == '\0') out += "HELP\n";
        else out += std::string("HELP ") + line.text.data() + "\n";
    }
    appendf(out, "CRYSTALS %d\n", cave.crystals);
    out.append(cave.tail.data(), static_cast<size_t>(cave.tailSize));
    return out;
}
