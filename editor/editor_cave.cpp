// The edited cave: painting with the three shape tools, and reading and writing the
// level-file text it stands for.
#include "editor/editor_cave.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr uint8_t HardWallChar = 'X';
constexpr size_t LineReadLimit = 79;  // what one line read of the game takes, line feed included
constexpr size_t HelpTextStart = 5;   // "HELP" and one separator
constexpr size_t LongestHelpText = HelpTextSize - 2;  // the reader keeps the line feed too

template <size_t N>
void copyCut(std::array<char, N>& dst, const char* src, size_t length) {
    if (length > N - 1) length = N - 1;
    std::memcpy(dst.data(), src, length);
    dst[length] = '\0';
}

// Walks the text line by line; a line is the bytes before its line feed, carriage returns dropped.
struct TextCursor {
    const char* text;
    size_t size;
    size_t pos = 0;

    bool next(const char*& start, size_t& length) {
        if (pos >= size) return false;
        size_t end = pos;
        while (end < size && text[end] != '\n') ++end;
        start = text + pos;
        length = end - pos;
        while (length > 0 && start[length - 1] == '\r') --length;
        pos = end < size ? end + 1 : end;
        return true;
    }
};

// What the game makes of a line read as a C string: a zero byte ends it, and carriage
// returns before its end are dropped.
size_t textLength(const char* line, size_t length) {
    length = strnlen(line, length);
    while (length > 0 && line[length - 1] == '\r') --length;
    return length;
}

void readGridRow(EditorCave& cave, int row, const char* line, size_t length) {
    for (int col = 0; col < GridColumns; ++col) {
        uint8_t byte = static_cast<size_t>(col) < length ? static_cast<uint8_t>(line[col]) : EmptyCellChar;
        // A carriage return cannot stand in a cell: the game's text reads fold it into the line end.
        cave.grid[cellIndex(col, row)] = (byte == 0 || byte == '\r') ? EmptyCellChar : byte;
    }
}

bool startsWithWord(const char* line, size_t length, const char* word) {
    size_t n = std::strlen(word);
    return length >= n && std::memcmp(line, word, n) == 0 && (length == n || line[n] == ' ' || line[n] == '\t');
}

bool isBlank(const char* line, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (line[i] != ' ' && line[i] != '\t') return false;
    return true;
}

void readTeleport(EditorCave& cave, const char* line) {
    int col = 0, row = 0, targetCol = 0, targetRow = 0;
    if (std::sscanf(line, "TELEPORT %d %d %d %d", &col, &row, &targetCol, &targetRow) != 4) return;
    if (!insideGrid(col, row) || !insideGrid(targetCol, targetRow)) return;
    cave.targets[cellIndex(col, row)] = {static_cast<int16_t>(targetCol), static_cast<int16_t>(targetRow)};
}

void keepLine(EditorCave& cave, const char* line, size_t length) {
    if (cave.keptCount >= KeptLineSlots) return;
    copyCut(cave.kept[cave.keptCount++], line, length);
}

// Settings the editor knows by name; the lines of a saved game's play state are dropped,
// since an edited cave starts afresh. Everything else is kept as the file has it.
// Answers false on the CRYSTALS line, the last the reader looks at.
bool readKeywordLine(EditorCave& cave, const char* start, size_t length, TextCursor& cursor) {
    length = textLength(start, length < LineReadLimit ? length : LineReadLimit);
    if (isBlank(start, length)) return true;  // what is left of a cut line may be blank
    std::array<char, KeptLineSize> line{};
    copyCut(line, start, length < LineReadLimit ? length : LineReadLimit);
    const char* text = line.data();
    int number = 0;
    if (startsWithWord(start, length, "CRYSTALS")) {
        if (std::sscanf(text, "CRYSTALS %d", &number) == 1) cave.crystals = number;
        return false;
    }
    if (startsWithWord(start, length, "TELEPORT")) {
        readTeleport(cave, text);
    } else if (startsWithWord(start, length, "MUSIC")) {
        std::array<char, MusicNameSize> name{};
        if (std::sscanf(text, "MUSIC %79s", name.data()) == 1) cave.setMusic(name.data());
    } else if (startsWithWord(start, length, "GRAPHIC")) {
        if (std::sscanf(text, "GRAPHIC %d", &number) == 1) cave.graphicSet = number;
    } else if (startsWithWord(start, length, "HELPICON")) {
        if (std::sscanf(text, "HELPICON %d", &number) != 1) number = 0;
        if (number != 0) cave.addHelpIcon(number);
        else cave.addHelpText("");
    } else if (startsWithWord(start, length, "HELP")) {
        cave.addHelpText(length > HelpTextStart ? text + HelpTextStart : "");
    } else if (startsWithWord(start, length, "MONSTERS")) {
        if (std::sscanf(text, "MONSTERS %d", &number) == 1 && number > 0) {
            size_t block = static_cast<size_t>(number) * 40u;  // raw records: skipped by count
            cursor.pos = block < cursor.size - cursor.pos ? cursor.pos + block : cursor.size;
            const char* rest;
            size_t restLength;
            cursor.next(rest, restLength);
        }
    } else if (startsWithWord(start, length, "SCENARIO") || startsWithWord(start, length, "LEVEL") ||
               startsWithWord(start, length, "GOTCRYSTALS")) {
        // a saved game's progress, not part of the cave
    } else {
        keepLine(cave, start, length < LineReadLimit ? length : LineReadLimit);
    }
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

bool readEditorCave(const char* text, size_t size, EditorCave& out) {
    out = EditorCave{};
    TextCursor cursor{text, size};
    const char* line = nullptr;
    size_t length = 0;
    if (!cursor.next(line, length)) return false;
    length = textLength(line, length < LineReadLimit - 1 ? length : LineReadLimit - 1);
    copyCut(out.title, line, length);
    for (int row = 0; row < GridRows; ++row) {
        if (!cursor.next(line, length)) return false;
        readGridRow(out, row, line, length);
    }
    out.crystals = 0;  // a file without its CRYSTALS line asks for none
    while (cursor.next(line, length)) {
        if (isBlank(line, textLength(line, length))) continue;
        if (!readKeywordLine(out, line, length, cursor)) break;
    }
    return true;
}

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
    for (int k = 0; k < cave.keptCount; ++k) out += std::string(cave.kept[k].data()) + "\n";
    for (int h = 0; h < cave.helpCount; ++h) {
        const EditorHelpLine& line = cave.help[h];
        if (line.icon != 0) appendf(out, "HELPICON %d\n", line.icon);
        else if (line.text[0] == '\0') out += "HELP\n";
        else out += std::string("HELP ") + line.text.data() + "\n";
    }
    appendf(out, "CRYSTALS %d\n", cave.crystals);
    return out;
}
