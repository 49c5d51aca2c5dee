// quarzel-tool lint LEVEL...: reads level files as the game does and reports, one line
// each with file and line, whatever would make a level broken. Exit 0 only when clean.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "archive/archive.h"
#include "archive/file_functions.h"
#include "gfx/animation.h"
#include "level/level.h"
#include "level/level_file.h"
#include "sim/cave_object.h"
#include "sim/monsters.h"
#include "tools/quarzel_tool/tool_commands.h"

namespace {
// Checks a level in one pass over its bytes, in file order. LineCursor hands out lines, and
// Linter::lint sends them to a check for the title, the grid rows and then the keyword lines,
// until CRYSTALS ends the reading. The checks share one LevelTally: the grid must be read first,
// because the teleporter and crystal checks look up its cells. Problems are printed as they are
// met and counted in findings, and reading goes on after most of them. toolLint adds up the counts
// of all files for the exit status.
constexpr int ExitClean = 0;
constexpr int ExitFindings = 1;
constexpr int ExitUsage = 2;
constexpr size_t MaxLevelBytes = 1024 * 1024;  // far beyond any cave; a larger file is cut here
constexpr size_t LongestLine = 78;             // a line read takes 79 characters, line feed included
constexpr size_t LongestTitle = TitleSize - 2;
constexpr size_t LongestHelpText = HelpTextSize - 2;  // the stored text keeps its line feed
constexpr size_t HelpTextStart = 5;                   // "HELP" and one separator
constexpr int MonsterTypeCrystal = 2;                 // leaves one crystal when it dies
constexpr int MonsterTypeBurst = 3;                   // turns the 3 by 3 block around it to crystals
constexpr int BurstSide = 3;
// The last start column puts the block's right edge at GridColumns - 2, so a burst never touches
// the outermost ring of cells. The rows work the same way.
constexpr int BurstFirstCol = 1, BurstLastCol = GridColumns - 1 - BurstSide;  // the block stays inside
constexpr int BurstFirstRow = 1, BurstLastRow = GridRows - 1 - BurstSide;

// One line of the file as the reader sees it: the bytes before the line feed, no carriage return.
struct TextLine {
    // Points into the text held by the caller, with no terminator, so string functions need a copy
    // or a length.
    const char* start = nullptr;
    size_t length = 0;
    int number = 0;
};

// Keeps a reference to the text, which must outlive the cursor and stay unchanged while lines are
// in use.
class LineCursor {
public:
    LineCursor(const std::vector<char>& text) : text(text) {}
    bool next(TextLine& line) {
        // A line feed at the very end opens no further line: "A\n" gives one line, "A\n\nB" gives
        // three. When the text is used up, the caller's line keeps its last value.
        if (pos >= text.size()) return false;
        size_t end = pos;
        while (end < text.size() && text[end] != '\n') ++end;
        line.start = text.data() + pos;
        line.length = end - pos;
        if (line.length > 0 && line.start[line.length - 1] == '\r') --line.length;
        // Counts the lines handed out, so line feeds inside a skipped monster block do not add to
        // the number.
        line.number = ++number;
        pos = end < text.size() ? end + 1 : end;
        return true;
    }
    // The raw monster block of a saved game follows its line: skipped by count, not by lines.
    void skipBytes(size_t n) { pos = n < text.size() - pos ? pos + n : text.size(); }

private:
    const std::vector<char>& text;
    size_t pos = 0;
    int number = 0;
};

// What the cave can give and how much of each table it fills, gathered while reading.
struct LevelTally {
    int startCells = 0;
    int monsters = 0;
    int decorations = 0;
    int helpLines = 0;
    int crystalsAvailable = 0;
    bool demo = false;
    bool sawCrystals = false;
    // Cells with a start or a monster also hold -1, as only objects are entered here.
    std::array<int, CellCount> kinds{};  // the kind in each cell; -1 where empty
};

class Linter {
public:
    Linter(const char* path, FILE* out) : path(path), out(out) {}

    int findings = 0;

    void report(int line, const char* what) {
        std::fprintf(out, "%s:%d: %s\n", path, line, what);
        ++findings;
    }
    template <typename... Args>
    void reportf(int line, const char* format, Args... args) {
        // A longer message is cut to fit. The result goes to report as plain text, so a percent
        // sign taken from the level is not read as a format.
        char text[160];
        std::snprintf(text, sizeof text, format, args...);
        report(line, text);
    }

    void lint(const std::vector<char>& text);

private:
    void lintTitle(const TextLine& line);
    void lintGridRow(const TextLine& line, int row);
    void lintKeywordLine(const TextLine& line, LineCursor& cursor);
    void lintTeleport(const TextLine& line, const char* text);
    void lintDecoration(const TextLine& line, const char* text, bool byCell);
    void lintHelp(const TextLine& line, const char* text, bool icon);
    void lintCrystals(const TextLine& line, const char* text);
    void countBurstCrystals(int col, int row);

    const char* path;
    FILE* out;
    LevelTally tally;
    // Kept until the CRYSTALS line, because what a burst yields depends on grid rows below the
    // monster, not yet read when it is found.
    std::vector<std::pair<int, int>> burstMonsters;  // cells of type-3 monsters
};

// The line's own bytes only: it is not terminated, and may hold any byte.
bool isBlank(const TextLine& line) {
    for (size_t i = 0; i < line.length; ++i) {
        if (line.start[i] != ' ' && line.start[i] != '\t') return false;
    }
    return true;
}

bool isCrystalKind(int kind) { return categoryOf(kind) == Category::Crystal; }

void Linter::lintTitle(const TextLine& line) {
    if (line.length == 0) report(line.number, "the title line is empty");
    if (line.length > LongestTitle) reportf(line.number, "title longer than %zu characters", LongestTitle);
}

void Linter::lintGridRow(const TextLine& line, int row) {
    // A row of the wrong length is still read: missing columns count as empty and surplus
    // characters are ignored, so later checks have a full grid to look at.
    if (line.length != static_cast<size_t>(GridColumns)) {
        reportf(line.number, "grid row %d has %zu characters, not %d", row, line.length, GridColumns);
    }
    for (int col = 0; col < GridColumns; ++col) {
        int index = cellIndex(col, row);
        tally.kinds[index] = -1;
        if (static_cast<size_t>(col) >= line.length) continue;
        // The cast keeps bytes above 127 from turning negative where char is signed.
        GridEntry entry = gridEntryFor(static_cast<uint8_t>(line.start[col]));
        switch (entry.role) {
        case GridRole::Object:
            tally.kinds[index] = entry.value;
            // An egg counts as one crystal to be had, just like a crystal already lying there.
            if (isCrystalKind(entry.value) || entry.value == Kind::CrystalEgg) ++tally.crystalsAvailable;
            break;
        case GridRole::PlayerStart:
            ++tally.startCells;
            // Testing for exactly 2 gives one report however many start cells follow; the monster
            // limit below does the same with MaxMonsters + 1.
            if (tally.startCells == 2) report(line.number, "a second start cell 'S'");
            break;
        case GridRole::Monster:
            ++tally.monsters;
            if (tally.monsters == MaxMonsters + 1) reportf(line.number, "more than %d monsters", MaxMonsters);
            if (entry.value == MonsterTypeCrystal) ++tally.crystalsAvailable;
            if (entry.value == MonsterTypeBurst) burstMonsters.push_back({col, row});
            break;
        case GridRole::Empty:
            break;
        }
    }
}

void Linter::countBurstCrystals(int col, int row) {
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    // The block is centred on the monster, then pushed inside: a monster in column 1 would start
    // its block at 0, so it covers columns 1 to 3 instead.
    int c0 = clamp(col - 1, BurstFirstCol, BurstLastCol);
    int r0 = clamp(row - 1, BurstFirstRow, BurstLastRow);
    for (int r = r0; r < r0 + BurstSide; ++r) {
        for (int c = c0; c < c0 + BurstSide; ++c) {
            int kind = tally.kinds[cellIndex(c, r)];
            if (kind == Kind::HardWall || kind == Kind::HardWallAlt) continue;
            // Crystals and eggs were counted with the grid and must not count twice. A block with
            // one hard wall and two crystals adds 6. The grid is left as it is, so cells shared by
            // two bursts count for both and the total stays an upper limit.
            if (!isCrystalKind(kind) && kind != Kind::CrystalEgg) ++tally.crystalsAvailable;
        }
    }
}

void Linter::lintTeleport(const TextLine& line, const char* text) {
    int col = 0, row = 0, targetCol = 0, targetRow = 0;
    if (std::sscanf(text, "TELEPORT %d %d %d %d", &col, &row, &targetCol, &targetRow) != 4) {
        report(line.number, "malformed TELEPORT line, expected TELEPORT COL ROW TARGETCOL TARGETROW");
        return;
    }
    // insideGrid must come first, since a cell outside has no entry in kinds. The target is
    // checked even when this test fails, so one line can give two reports.
    if (!insideGrid(col, row) || tally.kinds[cellIndex(col, row)] != Kind::Teleporter) {
        reportf(line.number, "TELEPORT names cell %d %d, which holds no Teleporter", col, row);
    }
    if (!insideGrid(targetCol, targetRow)) {
        reportf(line.number, "TELEPORT target %d %d is outside the grid", targetCol, targetRow);
    }
}

void Linter::lintDecoration(const TextLine& line, const char* text, bool byCell) {
    int a = 0, b = 0, animation = 0, layer = 0;
    const char* pattern = byCell ? "DECO %d %d %d %d" : "DECOXY %d %d %d %d";
    if (std::sscanf(text, pattern, &a, &b, &animation, &layer) != 4) {
        reportf(line.number, "malformed %s line, expected four numbers", byCell ? "DECO" : "DECOXY");
        return;
    }
    // Only DECO gives a cell; the first two numbers of DECOXY are accepted as they are.
    if (byCell && !insideGrid(a, b)) reportf(line.number, "DECO cell %d %d is outside the grid", a, b);
    if (animation < 0 || animation >= AnimationCount) {
        reportf(line.number, "decoration animation %d is not in 0..%d", animation, AnimationCount - 1);
    }
    if (layer != DecorationBehind && layer != DecorationInFront) {
        reportf(line.number, "decoration layer %d is never drawn (0 behind, 1 in front)", layer);
    }
    // A decoration with bad values still counts towards the limit, a malformed line does not.
    ++tally.decorations;
    if (tally.decorations == MaxDecorations + 1) reportf(line.number, "more than %d decorations", MaxDecorations);
}

void Linter::lintHelp(const TextLine& line, const char* text, bool icon) {
    // Text and icon lines share this one limit.
    ++tally.helpLines;
    if (tally.helpLines == MaxHelpLines + 1) reportf(line.number, "more than %d help lines", MaxHelpLines);
    if (icon) {
        int animation = 0;
        if (std::sscanf(text, "HELPICON %d", &animation) != 1) report(line.number, "malformed HELPICON line");
        else if (animation <= 0 || animation >= AnimationCount)
            reportf(line.number, "help icon %d is not in 1..%d", animation, AnimationCount - 1);
        return;
    }
    // "HELP Dig" has 8 bytes and so 3 of text. The test keeps a bare "HELP" at 0, where the
    // unsigned subtraction would wrap to a huge length.
    size_t length = line.length > HelpTextStart ? line.length - HelpTextStart : 0;
    if (length > LongestHelpText) reportf(line.number, "help text longer than %zu characters", LongestHelpText);
}

void Linter::lintCrystals(const TextLine& line, const char* text) {
    // Set before the line is parsed, so a malformed CRYSTALS line is not also reported as missing.
    tally.sawCrystals = true;
    int needed = 0;
    if (std::sscanf(text, "CRYSTALS %d", &needed) != 1) {
        report(line.number, "malformed CRYSTALS line, expected CRYSTALS COUNT");
        return;
    }
    // Adds to crystalsAvailable, so it may run only once per level; lint sees to that by stopping
    // after this line. Three crystals, an egg and a type-2 monster make 5, and a burst over nine
    // empty cells raises that to 14.
    for (const auto& [col, row] : burstMonsters) countBurstCrystals(col, row);
    if (needed < 1) report(line.number, "asks for no crystals, so the level is over at once");
    if (needed > tally.crystalsAvailable) {
        reportf(line.number, "needs %d crystals, the cave can give at most %d", needed, tally.crystalsAvailable);
    }
}

struct KeywordName {
    const char* word;
    int id;
};
// A new keyword needs an entry here, one in KeywordNames with its size raised, and a case in
// lintKeywordLine, or it ends up reported as unknown. Crystals has no case there because lint
// handles that line itself.
enum KeywordId { Teleport, Demo, Music, Monsters, Deco, DecoXY, LevelNo, Scenario, GotCrystals,
                 Graphic, RandomGraphic, Help, HelpIcon, Crystals };
constexpr std::array<KeywordName, 14> KeywordNames{{
    {"TELEPORT", Teleport}, {"DEMO", Demo}, {"MUSIC", Music}, {"MONSTERS", Monsters},
    {"DECO", Deco}, {"DECOXY", DecoXY}, {"LEVEL", LevelNo}, {"SCENARIO", Scenario},
    {"GOTCRYSTALS", GotCrystals}, {"GRAPHIC", Graphic}, {"RANDOM_GRAPHIC", RandomGraphic},
    {"HELP", Help}, {"HELPICON", HelpIcon}, {"CRYSTALS", Crystals},
}};

int keywordId(const char* word) {
    for (const KeywordName& k : KeywordNames) {
        // The whole word must match, case included, so DECOXY is never taken for DECO.
        if (std::strcmp(k.word, word) == 0) return k.id;
    }
    return -1;
}

// A music file is read from the disk, beside the program, never from the archives. Only
// asked about, never opened: a level naming a pipe must not stall the linter.
bool musicFileExists(const char* name) {
    struct stat info {};
    // A folder or a pipe of that name counts as not found.
    return stat(name, &info) == 0 && S_ISREG(info.st_mode);
}

void Linter::lintKeywordLine(const TextLine& line, LineCursor& cursor) {
    // Zero filled and one byte longer than the most that is copied, so sscanf stops at the end of
    // this line instead of running on into the next.
    std::array<char, 1024> text{};
    size_t n = line.length < text.size() - 1 ? line.length : text.size() - 1;
    std::memcpy(text.data(), line.start, n);
    if (line.length > LongestLine) reportf(line.number, "line longer than %zu characters is cut", LongestLine);

    std::array<char, 80> word{};
    // The keyword must start in the first column: a leading space makes the word empty, which is
    // reported as unknown.
    size_t w = std::strcspn(text.data(), " \t");
    if (w >= word.size()) w = word.size() - 1;
    std::memcpy(word.data(), text.data(), w);
    int number = 0;
    switch (keywordId(word.data())) {
    case Teleport: lintTeleport(line, text.data()); break;
    case Demo: tally.demo = true; break;
    case Music: {
        std::array<char, 80> name{};
        // The name ends at the first blank, and 79 characters leave room for the terminator.
        if (std::sscanf(text.data(), "MUSIC %79s", name.data()) != 1) report(line.number, "MUSIC names no piece");
        else if (!musicFileExists(name.data())) reportf(line.number, "music file %s not found", name.data());
        break;
    }
    case Monsters:
        // A negative count has to be refused before the cast below, which would turn it into an
        // enormous size.
        if (std::sscanf(text.data(), "MONSTERS %d", &number) != 1 || number < 0) {
            report(line.number, "malformed MONSTERS line");
            break;
        }
        cursor.skipBytes(static_cast<size_t>(number) * MonsterRecordSize);
        // Takes what is left of the line after the block, normally just its line feed. If nothing
        // is left at all, the file ended inside the block or right after it.
        if (TextLine rest; !cursor.next(rest)) report(line.number, "the monster block is cut short");
        // Monsters of the block and of the grid fill the same table, so they are added before the
        // limit is tested.
        tally.monsters += number;
        if (tally.monsters > MaxMonsters) reportf(line.number, "more than %d monsters", MaxMonsters);
        break;
    case Deco: lintDecoration(line, text.data(), true); break;
    case DecoXY: lintDecoration(line, text.data(), false); break;
    case LevelNo:
    case Scenario:
    case GotCrystals:
        // Reading starts after the keyword, so one pattern serves all three words; the value
        // itself is not checked.
        if (std::sscanf(text.data() + w, " %d", &number) != 1) reportf(line.number, "malformed %s line", word.data());
        break;
    case Graphic:
        if (std::sscanf(text.data(), "GRAPHIC %d", &number) != 1 || number < 0 || number > 2)
            report(line.number, "GRAPHIC takes 0, 1 or 2");
        break;
    case RandomGraphic:
        if (std::sscanf(text.data(), "RANDOM_GRAPHIC %d", &number) != 1 || number < 1)
            report(line.number, "RANDOM_GRAPHIC takes a count of at least 1");
        break;
    case Help: lintHelp(line, text.data(), false); break;
    case HelpIcon: lintHelp(line, text.data(), true); break;
    default:
        reportf(line.number, "unknown keyword \"%s\"", word.data());
        break;
    }
}

void Linter::lint(const std::vector<char>& text) {
    LineCursor cursor(text);
    TextLine line;
    if (!cursor.next(line)) {
        report(1, "the file is empty");
        return;
    }
    lintTitle(line);
    for (int row = 0; row < GridRows; ++row) {
        if (!cursor.next(line)) {
            // A failed read leaves line at the last one found, so the report names the line after
            // it. The tally is incomplete here, and the closing checks are left out.
            reportf(line.number + 1, "the file ends after %d of %d grid rows", row, GridRows);
            return;
        }
        lintGridRow(line, row);
    }
    // A missing start cell has no line of its own, so it is reported at the end of the grid.
    int lastGridLine = line.number;
    while (cursor.next(line)) {
        if (isBlank(line)) continue;  // blank lines are skipped by the reader
        // The length is tested before the bytes, as the line has no terminator. A blank or the
        // line's end must follow, so "CRYSTALSX" goes on to the keyword check.
        if (line.length >= 8 && std::strncmp(line.start, "CRYSTALS", 8) == 0 &&
            (line.length == 8 || line.start[8] == ' ' || line.start[8] == '\t')) {
            std::array<char, 80> crystals{};
            std::memcpy(crystals.data(), line.start, line.length < 79 ? line.length : 79);
            lintCrystals(line, crystals.data());
            break;  // the reader stops here
        }
        lintKeywordLine(line, cursor);
    }
    if (!tally.sawCrystals) report(line.number, "no CRYSTALS line: the level can never be completed");
    // The backdrop cave is only watched: its figures are drawn without a player.
    if (tally.startCells == 0 && !tally.demo) report(lastGridLine, "no start cell 'S' in the grid");
}

// Through the file functions, so a level packed into the archives lints as the game reads it.
bool readLevelBytes(const char* path, std::vector<char>& text) {
    PackFile f = packOpen(path, "rb");
    if (!f) return false;
    char chunk[4096];
    size_t n = 0;
    // The size is tested before each read, so the text stops growing once the limit is reached. A
    // read of 0 bytes ends the loop as well.
    while (text.size() < MaxLevelBytes && (n = packRead(chunk, 1, sizeof chunk, f)) > 0) {
        text.insert(text.end(), chunk, chunk + n);
    }
    packClose(f);
    return true;
}
}  // namespace

// A new Linter for each text keeps the tallies of one level out of the next. Nothing is opened as
// an archive here, so the bytes may come from anywhere.
int lintLevelText(const char* name, const std::vector<char>& text, FILE* out) {
    Linter linter(name, out);
    linter.lint(text);
    return linter.findings;
}

int toolLint(int argc, char** argv) {
    if (argc < 1) {
        std::printf("usage: quarzel-tool lint LEVEL...\n");
        return ExitUsage;
    }
    // Both archives must be mounted before the first level is read, and they stay so until the
    // last one is done.
    mountArchive(PatchArchiveFile, WholeFile);
    mountArchive(GameArchiveFile, WholeFile);
    int findings = 0;
    for (int i = 0; i < argc; ++i) {
        // Made anew for each file, because readLevelBytes appends to what it is given.
        std::vector<char> text;
        if (!readLevelBytes(argv[i], text)) {
            std::printf("%s:0: cannot read level\n", argv[i]);
            // An unreadable level counts as a finding, so the exit status shows it while the
            // remaining levels are still checked.
            ++findings;
            continue;
        }
        findings += lintLevelText(argv[i], text, stdout);
    }
    unmountArchives();
    return findings == 0 ? ExitClean : ExitFindings;
}
