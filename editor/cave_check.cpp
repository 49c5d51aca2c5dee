// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of a level file: the title, the grid as the game reads it, every keyword line
// up to CRYSTALS, the tables the cave fills, the crystals it can give and those that can
// ever be collected.
#include "editor/cave_check.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "gfx/animation.h"
#include "level/cave_context.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/monsters.h"
#include "sim/cave.h"
#include "sim/crystal_reach.h"
#include "sim/replay.h"

namespace {
constexpr size_t LineReadSize = 80;                 // a line read takes 79 characters, line feed included
constexpr size_t LongestLine = LineReadSize - 2;    // characters before the line feed
constexpr size_t LongestTitle = TitleSize - 2;
constexpr size_t LongestHelpText = HelpTextSize - 2;  // the stored text keeps its line feed
constexpr size_t HelpTextStart = 5;                   // "HELP" and one separator
constexpr int MonsterTypeCrystal = 2;                 // leaves one crystal when it dies
constexpr int MonsterTypeBurst = 3;                   // turns the 3 by 3 block around it to crystals
constexpr int BurstSide = 3;
// The top left cell of a burst block is held within these limits, so the block never covers the
// border. With 20 columns the last first column is 20 - 1 - 3 = 16, and the block then covers
// columns 16 to 18, leaving column 19 alone.
constexpr int BurstFirstCol = 1, BurstLastCol = GridColumns - 1 - BurstSide;  // the block stays inside
constexpr int BurstFirstRow = 1, BurstLastRow = GridRows - 1 - BurstSide;
// Stands in the kinds table for a cell without an object: empty, the start or a monster. The
// helpers below test for it before they ask for a category, since it is no valid kind.
constexpr int NoKindHere = -1;
constexpr size_t SkipChunk = 4096;

using LineBuffer = std::array<char, LineReadSize>;

// One line read of the file: its text, its length (up to a zero byte, as the game sees it)
// and the file line it began on.
struct ReadLine {
    LineBuffer text{};
    size_t length = 0;
    int number = 0;
    bool cut = false;  // the read ended before the line's end
    // Takes off line feeds and carriage returns alike, so "ab\r\n" and "ab\n" both measure 2 and a
    // file with either line ending is held to the same limits.
    size_t bodyLength() const {
        size_t n = length;
        while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) --n;
        return n;
    }
};

bool isBorder(int col, int row) { return col == 0 || row == 0 || col == GridColumns - 1 || row == GridRows - 1; }
bool isCrystalKind(int kind) { return kind != NoKindHere && categoryOf(kind) == Category::Crystal; }
// An egg counts as one crystal because it can hatch into one. The count of available crystals, the
// burst count and the search for lost crystals all share this test, so a new source of crystals
// belongs here.
bool givesCrystal(int kind) { return isCrystalKind(kind) || kind == Kind::CrystalEgg; }
bool isFixedKind(int kind) { return kind != NoKindHere && categoryOf(kind) == Category::Fixed; }
int clampTo(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// A music file is read from the disk, beside the program, never from the archives. Only
// asked about, never opened: a level naming a pipe must not stall the check.
bool musicFileExists(const char* name) {
    struct stat info {};
    return stat(name, &info) == 0 && S_ISREG(info.st_mode);
}

bool isBlank(const ReadLine& line) {
    for (size_t i = 0; i < line.length; ++i)
        if (line.text[i] != ' ' && line.text[i] != '\t' && line.text[i] != '\n' && line.text[i] != '\r') return false;
    return true;
}

enum KeywordId { Teleport, Demo, Music, Monsters, Deco, DecoXY, LevelNo, Scenario, GotCrystals, Graphic, RandomGraphic,
                 Help, HelpIcon, Time, TimeLeft, Crystals, NotAKeyword };
struct KeywordName {
    const char* word;
    KeywordId id;
};
// The order is free, as whole words are compared and DECO cannot match DECOXY. The array size must
// equal the number of entries: a larger one would leave null words at the end for strcmp to read.
constexpr std::array<KeywordName, 16> KeywordNames{{
    {"TELEPORT", Teleport}, {"DEMO", Demo}, {"MUSIC", Music}, {"MONSTERS", Monsters},
    {"DECO", Deco}, {"DECOXY", DecoXY}, {"LEVEL", LevelNo}, {"SCENARIO", Scenario},
    {"GOTCRYSTALS", GotCrystals}, {"GRAPHIC", Graphic}, {"RANDOM_GRAPHIC", RandomGraphic},
    {"HELP", Help}, {"HELPICON", HelpIcon}, {"TIME", Time}, {"TIMELEFT", TimeLeft}, {"CRYSTALS", Crystals},
}};

KeywordId keywordId(const char* word) {
    for (const KeywordName& k : KeywordNames)
        if (std::strcmp(k.word, word) == 0) return k.id;
    return NotAKeyword;
}

// Walks a level text once, front to back, in the same reads as the game, and puts what it finds
// into the caller's CaveFindings. The title comes first, then the grid, which fills the kinds
// table that the keyword lines are checked against, then the lines up to CRYSTALS. Checks that
// need the whole cave come last: they load the same text into a real Cave and let the game's own
// judgement tell which crystals are lost. The counters and tables are never reset, so one object
// serves one check.
class Checker {
public:
    // Keeps the text pointer beside the reader opened on it, because the cave is loaded from the
    // same bytes again at the end. The text must outlive the checker.
    Checker(const char* text, size_t size, CaveFindings& out) : text(text), size(size), in(text, size), out(out) {}
    void check();

private:
    bool readLine(ReadLine& line);
    bool readGridRow(int row);
    void checkTitle(const ReadLine& line);
    void checkGridCell(int col, int row, uint8_t byte, int lineNumber);
    void checkKeywordLine(const ReadLine& line);
    void checkLinesAfterCrystals();
    void checkTeleport(const ReadLine& line);
    void checkDecoration(const ReadLine& line, bool byCell);
    void checkHelp(const ReadLine& line, bool icon);
    void checkMonsterBlock(const ReadLine& line);
    void checkCrystals(const ReadLine& line);
    void checkCaveAsAWhole(int lastGridLine);
    void countBurstCrystals(int col, int row);
    std::unique_ptr<Cave> caveAsItStarts() const;
    int checkCrystalsOnTeleporters(Cave& start);
    void markLostCrystals(Cave& start);
    void markLostCrystal(int index, bool walledIn, LostCrystal judged);
    std::array<bool, CellCount> cellsReachedThroughSoftWalls() const;

    const char* text;
    size_t size;
    CaveTextFile in;
    CaveFindings& out;
    int linesDone = 0;  // line feeds read so far
    int lastLine = 1;   // the line the last read began on
    // Meaningful only once the whole grid has been read, since the zeros it starts with are not
    // NoKindHere. A file that ends inside the grid is therefore given up before anything looks up
    // a neighbour here.
    std::array<int, CellCount> kinds{};
    std::array<bool, CellCount> targeted{};
    std::array<int16_t, CellCount> targetOf{};  // a teleporter's target cell; 0 where none (never a target: a wall)
    // The file line each grid row began on. It cannot be worked out from the row number, because a
    // short row swallows part of the next line and an overlong one spills into the next row.
    std::array<int, GridRows> rowLines{};
    // Set for crystals already reported as resting on a teleporter, so that marking the lost
    // crystals does not report them a second time.
    std::array<bool, CellCount> strandedOnTeleporter{};
    // Burst monsters wait here until the grid is complete. A cell holds at most one monster, so
    // CellCount entries are enough.
    std::array<int16_t, CellCount> burstCells{};
    int burstCount = 0;
    int startCells = 0;
    int startCol = NoCell, startRow = NoCell, startLine = 0;  // the last start read
    int monsters = 0;
    int decorations = 0;
    int helpLines = 0;
    int needed = 0;
    int crystalsLine = 0;
    // Set by a DEMO line. It waives the start cell, the teleporter targets and the check of
    // crystals resting on teleporters.
    bool demo = false;
    bool sawCrystals = false;
};

// Reads at most 79 characters and counts a file line only when its line feed was reached. A line
// of 100 characters thus comes back as two reads, of 79 and of 21 with the line feed, both
// carrying the same number. False means the end of the file.
bool Checker::readLine(ReadLine& line) {
    line.number = linesDone + 1;
    if (!packGets(line.text.data(), static_cast<int>(line.text.size()), in.file)) return false;
    lastLine = line.number;
    line.length = strnlen(line.text.data(), line.text.size());
    // The zero length is tested first because length - 1 would wrap round. A last line without a
    // line feed also counts as cut, which is why callers that look for overlong lines ask for a
    // full 79 characters as well.
    line.cut = line.length == 0 || line.text[line.length - 1] != '\n';
    // A zero byte hides the rest of the read from the game; the line feed still ends the line.
    if (line.cut && std::memchr(line.text.data(), '\n', line.text.size()) != nullptr) line.cut = false;
    if (!line.cut) ++linesDone;
    return true;
}

void Checker::checkTitle(const ReadLine& line) {
    if (line.bodyLength() == 0) out.add(line.number, NoCell, NoCell, "the title line is empty");
    // The first limit is what the game can hold, the second only what the level list shows. They
    // are tried in that order, so a very long title gets one finding and not two.
    if ((line.cut && line.length >= LineReadSize - 1) || line.bodyLength() > LongestTitle)
        out.add(line.number, NoCell, NoCell, "title longer than %zu characters", LongestTitle);
    else if (line.bodyLength() > static_cast<size_t>(LongestShownTitle))
        out.add(line.number, NoCell, NoCell, "title longer than the %d characters the level list shows", LongestShownTitle);
}

// Files one grid byte under its role and adds to the crystals the cave can give. Start, monster
// and empty cells keep NoKindHere, so later checks see no object there.
void Checker::checkGridCell(int col, int row, uint8_t byte, int lineNumber) {
    int index = cellIndex(col, row);
    kinds[index] = NoKindHere;
    GridEntry entry = gridEntryFor(byte);
    switch (entry.role) {
    case GridRole::Object:
        kinds[index] = entry.value;
        if (givesCrystal(entry.value)) ++out.crystalsAvailable;
        break;
    case GridRole::PlayerStart:
        // The game places the player on the last start it reads: the earlier ones are passed over.
        if (++startCells > 1)
            out.add(startLine, startCol, startRow, "start cell 'S' at %d %d is not used: the last one is", startCol,
                    startRow);
        startCol = col;
        startRow = row;
        startLine = lineNumber;
        break;
    case GridRole::Monster:
        // Compared for equality, so the excess is reported once, at the first monster too many,
        // and not again for each one after it.
        if (++monsters == MaxMonsters + 1) out.add(lineNumber, col, row, "more than %d monsters", MaxMonsters);
        if (entry.value == MonsterTypeCrystal) ++out.crystalsAvailable;
        // What a burst yields depends on its neighbours, and the row below is not read yet, so
        // only the cell is noted. checkCrystals does the counting.
        if (entry.value == MonsterTypeBurst) burstCells[burstCount++] = static_cast<int16_t>(index);
        break;
    case GridRole::Empty: break;
    }
}

// Twenty bytes, then the rest of the row with one line read, as the game reads it: a short
// row takes the next line's start, and a row longer than a line read goes on as the next row.
bool Checker::readGridRow(int row) {
    int lineNumber = linesDone + 1;
    rowLines[row] = lineNumber;
    int lineFeedAt = -1;
    for (int col = 0; col < GridColumns; ++col) {
        uint8_t byte = 0;
        if (packRead(&byte, 1, 1, in.file) != 1) return false;
        // A line feed among the twenty bytes means a short row. It still fills a cell, as any
        // other byte does, and it is counted to keep later line numbers right. In a row of 18
        // characters it lands in column 18, column 19 takes the first byte of the next line, and
        // the read below drops the rest of that line.
        if (byte == '\n') {
            ++linesDone;
            if (lineFeedAt < 0) lineFeedAt = col;
        }
        checkGridCell(col, row, byte, lineNumber);
    }
    ReadLine rest;
    // For a row of exactly twenty characters this read holds just the line feed, so its body is
    // empty and nothing is reported. The last row may also end with the file.
    bool more = readLine(rest);
    if (lineFeedAt >= 0) {
        out.add(lineNumber, NoCell, NoCell, "grid row %d has %d characters, not %d", row, lineFeedAt, GridColumns);
    } else if (more && rest.cut && rest.length >= LineReadSize - 1) {
        // Of a row of 120 characters, the twenty bytes and one line read take 20 + 79 = 99. The
        // other 21 begin the next row.
        out.add(lineNumber, NoCell, NoCell, "grid row %d has more than %zu characters: the rest is read as the next row",
                row, GridColumns + LineReadSize - 1);
    } else if (more && rest.bodyLength() > 0) {
        out.add(lineNumber, NoCell, NoCell, "grid row %d has %zu characters, not %d", row, GridColumns + rest.bodyLength(),
                GridColumns);
    }
    return true;
}

// Adds the crystals a burst can make. The block is centred on the monster but pushed inside the
// border: at column 1 it would begin at 0 and is moved to cover columns 1 to 3. Hard walls stay
// walls, and cells that give a crystal are counted already. Cells shared by two bursts count for
// both, so the total is a ceiling.
void Checker::countBurstCrystals(int col, int row) {
    int c0 = clampTo(col - 1, BurstFirstCol, BurstLastCol);
    int r0 = clampTo(row - 1, BurstFirstRow, BurstLastRow);
    for (int r = r0; r < r0 + BurstSide; ++r) {
        for (int c = c0; c < c0 + BurstSide; ++c) {
            int kind = kinds[cellIndex(c, r)];
            if (kind == Kind::HardWall || kind == Kind::HardWallAlt || givesCrystal(kind)) continue;
            ++out.crystalsAvailable;
        }
    }
}

// Needs the finished grid, since both ends are looked up in it. A teleporter counts as targeted
// even when its target is refused, so it is not reported again later as having none.
void Checker::checkTeleport(const ReadLine& line) {
    int col = 0, row = 0, targetCol = 0, targetRow = 0;
    if (std::sscanf(line.text.data(), "TELEPORT %d %d %d %d", &col, &row, &targetCol, &targetRow) != 4) {
        out.add(line.number, NoCell, NoCell, "malformed TELEPORT line, expected TELEPORT COL ROW TARGETCOL TARGETROW");
        return;
    }
    bool onTeleporter = insideGrid(col, row) && kinds[cellIndex(col, row)] == Kind::Teleporter;
    if (!onTeleporter) out.add(line.number, NoCell, NoCell, "TELEPORT names cell %d %d, which holds no Teleporter", col, row);
    else targeted[cellIndex(col, row)] = true;
    // Only targets inside the grid are stored, because the flood from the start uses them as
    // indexes without another test.
    if (onTeleporter && insideGrid(targetCol, targetRow))
        targetOf[cellIndex(col, row)] = static_cast<int16_t>(cellIndex(targetCol, targetRow));
    if (!insideGrid(targetCol, targetRow))
        out.add(line.number, onTeleporter ? col : NoCell, onTeleporter ? row : NoCell,
                "TELEPORT target %d %d is outside the grid", targetCol, targetRow);
    else if (onTeleporter && isFixedKind(kinds[cellIndex(targetCol, targetRow)]))
        out.add(line.number, col, row, "TELEPORT target %d %d is a wall", targetCol, targetRow);
}

// Handles both forms, which differ in the first two numbers. DECO gives a cell, which must lie in
// the grid; the position of DECOXY is not checked. A malformed line returns early and does not
// count towards the limit.
void Checker::checkDecoration(const ReadLine& line, bool byCell) {
    int a = 0, b = 0, animation = 0, layer = 0;
    const char* pattern = byCell ? "DECO %d %d %d %d" : "DECOXY %d %d %d %d";
    if (std::sscanf(line.text.data(), pattern, &a, &b, &animation, &layer) != 4) {
        out.add(line.number, NoCell, NoCell, "malformed %s line, expected four numbers", byCell ? "DECO" : "DECOXY");
        return;
    }
    if (byCell && !insideGrid(a, b)) out.add(line.number, NoCell, NoCell, "DECO cell %d %d is outside the grid", a, b);
    if (animation < 0 || animation >= AnimationCount)
        out.add(line.number, NoCell, NoCell, "decoration animation %d is not in 0..%d", animation, AnimationCount - 1);
    if (layer != DecorationBehind && layer != DecorationInFront)
        out.add(line.number, NoCell, NoCell, "decoration layer %d is never drawn (0 behind, 1 in front)", layer);
    if (++decorations == MaxDecorations + 1) out.add(line.number, NoCell, NoCell, "more than %d decorations", MaxDecorations);
}

void Checker::checkHelp(const ReadLine& line, bool icon) {
    // HELP and HELPICON lines share one limit, and a malformed icon line counts too.
    if (++helpLines == MaxHelpLines + 1) out.add(line.number, NoCell, NoCell, "more than %d help lines", MaxHelpLines);
    if (icon) {
        int animation = 0;
        if (std::sscanf(line.text.data(), "HELPICON %d", &animation) != 1)
            out.add(line.number, NoCell, NoCell, "malformed HELPICON line");
        else if (animation <= 0 || animation >= AnimationCount)
            out.add(line.number, NoCell, NoCell, "help icon %d is not in 1..%d", animation, AnimationCount - 1);
        return;
    }
    // The length is unsigned, so a bare "HELP" of 4 characters must not have 5 taken from it.
    // "HELP abc" gives 8 - 5 = 3.
    size_t length = line.bodyLength() > HelpTextStart ? line.bodyLength() - HelpTextStart : 0;
    if (length > LongestHelpText)
        out.add(line.number, NoCell, NoCell, "help text longer than %zu characters", LongestHelpText);
}

// The raw records of a saved game's monsters follow their line: skipped by count, not by lines.
void Checker::checkMonsterBlock(const ReadLine& line) {
    int number = 0;
    if (std::sscanf(line.text.data(), "MONSTERS %d", &number) != 1 || number < 0) {
        out.add(line.number, NoCell, NoCell, "malformed MONSTERS line");
        return;
    }
    std::array<char, SkipChunk> chunk{};
    // Widened before the multiplication, so that a huge count in the file cannot overflow an int.
    long long left = static_cast<long long>(number) * MonsterRecordSize;
    while (left > 0) {
        size_t want = left < static_cast<long long>(chunk.size()) ? static_cast<size_t>(left) : chunk.size();
        size_t got = packRead(chunk.data(), 1, want, in.file);
        if (got == 0) break;
        // The records are raw bytes, but any byte equal to a line feed still moves an editor's
        // line count on, so it is counted to keep later findings on the right line.
        for (size_t i = 0; i < got; ++i) linesDone += chunk[i] == '\n' ? 1 : 0;
        left -= static_cast<long long>(got);
    }
    ReadLine rest;
    // After the last record the remainder of its line is read, even when the count is 0. If the
    // records already ran out, the read is not tried.
    if (left > 0 || !readLine(rest)) out.add(line.number, NoCell, NoCell, "the monster block is cut short");
    monsters += number;
    if (monsters > MaxMonsters) out.add(line.number, NoCell, NoCell, "more than %d monsters", MaxMonsters);
}

// The reader stops at CRYSTALS, so a keyword written below it changes nothing in play: a
// TIME line there would leave the cave untimed without a word.
void Checker::checkLinesAfterCrystals() {
    ReadLine line;
    while (readLine(line)) {
        std::array<char, LineReadSize> word{};
        std::sscanf(line.text.data(), "%79s", word.data());
        // Only known keywords are reported, a second CRYSTALS among them. Other text below the
        // line passes without a finding.
        if (keywordId(word.data()) != NotAKeyword)
            out.add(line.number, NoCell, NoCell, "%s after CRYSTALS is never read: move it above the CRYSTALS line",
                    word.data());
    }
}

void Checker::checkKeywordLine(const ReadLine& line) {
    // The part behind the cut is not skipped: it comes back from the next read as a line of its
    // own and is judged as one.
    if (line.cut && line.length >= LineReadSize - 1)
        out.add(line.number, NoCell, NoCell, "line longer than %zu characters is cut", LongestLine);
    std::array<char, LineReadSize> word{};
    // The word is taken from the very start of the line, so an indented keyword gives w = 0 and an
    // empty word, and is reported as unknown. The buffer starts as zeros, which ends the copied
    // word.
    size_t w = std::strcspn(line.text.data(), " \t\r\n");
    std::memcpy(word.data(), line.text.data(), w < word.size() ? w : word.size() - 1);
    int number = 0;
    switch (keywordId(word.data())) {
    case Teleport: checkTeleport(line); break;
    case Demo: demo = true; break;
    case Music: {
        std::array<char, LineReadSize> name{};
        if (std::sscanf(line.text.data(), "MUSIC %79s", name.data()) != 1)
            out.add(line.number, NoCell, NoCell, "MUSIC names no piece");
        else if (!musicFileExists(name.data()))
            out.add(line.number, NoCell, NoCell, "music file %s not found", name.data());
        break;
    }
    case Monsters: checkMonsterBlock(line); break;
    case Deco: checkDecoration(line, true); break;
    case DecoXY: checkDecoration(line, false); break;
    case LevelNo:
    case Scenario:
    case GotCrystals:
    case TimeLeft:
        // Four keywords share this test by reading on from the end of the word. Only the presence
        // of a number is checked, not its range.
        if (std::sscanf(line.text.data() + w, " %d", &number) != 1)
            out.add(line.number, NoCell, NoCell, "malformed %s line", word.data());
        break;
    case Graphic:
        if (std::sscanf(line.text.data(), "GRAPHIC %d", &number) != 1 || number < 0 || number > 2)
            out.add(line.number, NoCell, NoCell, "GRAPHIC takes 0, 1 or 2");
        break;
    case RandomGraphic:
        if (std::sscanf(line.text.data(), "RANDOM_GRAPHIC %d", &number) != 1 || number < 1)
            out.add(line.number, NoCell, NoCell, "RANDOM_GRAPHIC takes a count of at least 1");
        break;
    case Time:
        if (std::sscanf(line.text.data(), "TIME %d", &number) != 1 || number < 1 || number > LongestTimeLimit)
            out.add(line.number, NoCell, NoCell, "TIME takes 1 to %d seconds", LongestTimeLimit);
        break;
    case Help: checkHelp(line, false); break;
    case HelpIcon: checkHelp(line, true); break;
    case Crystals:
    // check() takes CRYSTALS lines out before this switch is reached, so that case only completes
    // the list.
    case NotAKeyword: out.add(line.number, NoCell, NoCell, "unknown keyword \"%s\"", word.data()); break;
    }
}

void Checker::checkCrystals(const ReadLine& line) {
    // Set before the number is read, so that a malformed line is not also reported as missing. The
    // needed count then stays 0, which stops the reach check later.
    sawCrystals = true;
    crystalsLine = line.number;
    if (std::sscanf(line.text.data(), "CRYSTALS %d", &needed) != 1) {
        out.add(line.number, NoCell, NoCell, "malformed CRYSTALS line, expected CRYSTALS COUNT");
        return;
    }
    // The grid is complete here, so the burst blocks can be counted, and this must come before the
    // total is compared. With 20 columns, cell 45 is column 5 of row 2.
    for (int i = 0; i < burstCount; ++i) countBurstCrystals(burstCells[i] % GridColumns, burstCells[i] / GridColumns);
    if (needed < 1) out.add(line.number, NoCell, NoCell, "asks for no crystals, so the level is over at once");
    if (needed > out.crystalsAvailable)
        out.add(line.number, NoCell, NoCell, "needs %d crystals, the cave can give at most %d", needed, out.crystalsAvailable);
}

// Builds the cave with the game's own loader from the text under check, so the judgement sees what
// play would see and not this checker's tables.
std::unique_ptr<Cave> Checker::caveAsItStarts() const {
    auto cave = std::make_unique<Cave>();
    loadCaveFromText(*cave, text, size);
    return cave;
}

// Only an object that ends a move on a teleporter is sent: one resting on it from the start
// stays there for good, and so does the crystal an egg there hatches. The game's judgement
// lets it go through, so it is judged again with that teleporter sending nothing; one lost
// then can be had only by the send that never comes. Their count.
int Checker::checkCrystalsOnTeleporters(Cave& start) {
    int stranded = 0;
    std::array<LostCrystal, CellCount> lostAnyway{};
    bool lostKnown = false;
    // The bound keeps the cell below inside the grid, so the bottom row is never asked what it
    // rests on.
    for (int i = 0; i + GridColumns < CellCount; ++i) {
        if (!givesCrystal(kinds[i]) || kinds[i + GridColumns] != Kind::Teleporter) continue;
        const CaveObject* sending = start.level.objectOfCell(i + GridColumns);
        if (!sending || !insideGrid(sending->targetCol, sending->targetRow)) continue;  // it sends nothing anyway
        // The judgement of the unchanged cave is made once, and only when some crystal does rest
        // on a working teleporter.
        if (!lostKnown) {
            UseCave use(contextOf(start, nullptr));
            lostCrystalCells(lostAnyway);
            lostKnown = true;
        }
        if (lostAnyway[i] != LostCrystal::No) continue;  // lost whatever the teleporter does
        // The teleporter is switched off in a copy, one copy per crystal. The start cave must stay
        // as loaded, because the reach count and the marking of lost crystals use it afterwards.
        auto unsent = std::make_unique<Cave>(start);
        CaveObject* teleporter = unsent->level.objectOfCell(i + GridColumns);
        teleporter->targetCol = teleporter->targetRow = NoTarget;
        std::array<LostCrystal, CellCount> judged{};
        {
            UseCave use(contextOf(*unsent, nullptr));
            // Without a judgement, or with a crystal that can be had anyway, nothing is reported
            // and the crystal is not taken off the reachable count.
            if (!lostCrystalCells(judged) || judged[i] == LostCrystal::No) continue;
        }
        int col = i % GridColumns, row = i / GridColumns;
        out.add(rowLines[row], col, row, "%s at %d %d rests on a teleporter, which never sends it",
                kinds[i] == Kind::CrystalEgg ? "crystal egg" : "crystal", col, row);
        strandedOnTeleporter[i] = true;
        ++stranded;
    }
    return stranded;
}

// Runs the checks that need the whole file, cheapest first. It leaves early when a later step
// would have nothing to work on or would only repeat a finding made before.
void Checker::checkCaveAsAWhole(int lastGridLine) {
    if (!sawCrystals) out.add(lastLine, NoCell, NoCell, "no CRYSTALS line: the level can never be completed");
    // The backdrop cave is only watched: its figures are drawn without a player.
    if (startCells == 0 && !demo) out.add(lastGridLine, NoCell, NoCell, "no start cell 'S' in the grid");
    for (int row = 0; row < GridRows; ++row)
        for (int col = 0; col < GridColumns; ++col)
            if (isBorder(col, row) && !isFixedKind(kinds[cellIndex(col, row)]))
                out.add(rowLines[row], col, row, "gap in the border at %d %d", col, row);
    for (int i = 0; i < CellCount && !demo; ++i)
        if (kinds[i] == Kind::Teleporter && !targeted[i])
            out.add(rowLines[i / GridColumns], i % GridColumns, i / GridColumns, "teleporter at %d %d has no target",
                    i % GridColumns, i / GridColumns);
    // The flood further on begins at the start cell and would index the tables with NoCell without
    // one.
    if (startCells == 0) return;
    std::unique_ptr<Cave> start = caveAsItStarts();
    int stranded = demo ? 0 : checkCrystalsOnTeleporters(*start);
    // A missing or senseless count, or one above what the cave can give, has its finding already.
    if (!sawCrystals || needed < 1 || needed > out.crystalsAvailable) return;
    int reachable = caveCrystalsStillReachable(*start);
    // ReachUnknown has to be ruled out before anything is subtracted. With 10 needed, 11 reachable
    // and 2 stranded, 9 are left and the level is reported. With 12 reachable it passes, and the
    // crystals lost in it are not marked.
    if (reachable == ReachUnknown || reachable - stranded >= needed) return;
    reachable -= stranded;
    out.add(crystalsLine, NoCell, NoCell, "needs %d crystals, only %d can ever be collected", needed, reachable);
    markLostCrystals(*start);
}

// Of the crystals lost, each is marked on its cell with what keeps it: hard walls (which
// nothing opens) all round, else what the game's judgement found.
void Checker::markLostCrystals(Cave& start) {
    std::array<LostCrystal, CellCount> judged{};
    {
        UseCave use(contextOf(start, nullptr));
        lostCrystalCells(judged);
    }
    std::array<bool, CellCount> reached = cellsReachedThroughSoftWalls();
    for (int i = 0; i < CellCount; ++i)
        if (givesCrystal(kinds[i]) && !strandedOnTeleporter[i]) markLostCrystal(i, !reached[i], judged[i]);
}

// The wall test goes first, as the plainest reason. A crystal that is neither walled in nor judged
// lost in one of the two ways below gets no finding.
void Checker::markLostCrystal(int index, bool walledIn, LostCrystal judged) {
    int col = index % GridColumns, row = index / GridColumns;
    if (walledIn) out.add(rowLines[row], col, row, "crystal at %d %d is walled in", col, row);
    else if (judged == LostCrystal::EggNeverCracks)
        out.add(rowLines[row], col, row, "crystal egg at %d %d never cracks: nothing can ever land on it", col, row);
    else if (judged == LostCrystal::OutOfReach)
        out.add(rowLines[row], col, row, "crystal at %d %d can never be collected: nothing opens the way", col, row);
}

// The cells some way from the start reaches through anything but hard walls, teleporters
// followed.
std::array<bool, CellCount> Checker::cellsReachedThroughSoftWalls() const {
    std::array<bool, CellCount> reached{};
    // Works as a stack. A cell is marked as reached before it is pushed, so it enters once at most
    // and CellCount entries suffice.
    std::array<int16_t, CellCount> pending{};
    int count = 0;
    reached[cellIndex(startCol, startRow)] = true;
    pending[count++] = static_cast<int16_t>(cellIndex(startCol, startRow));
    auto visit = [&](int i) {
        // Everything but the two hard walls lets the flood pass, far more than a player could. A
        // cell it misses is therefore truly shut off, while one it reaches may still be out of
        // reach in play.
        if (reached[i] || kinds[i] == Kind::HardWall || kinds[i] == Kind::HardWallAlt) return;
        reached[i] = true;
        pending[count++] = static_cast<int16_t>(i);
    };
    constexpr std::array<std::array<int, 2>, 4> Sides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    while (count > 0) {
        int i = pending[--count];
        for (const auto& side : Sides) {
            int c = i % GridColumns + side[0], r = i / GridColumns + side[1];
            if (insideGrid(c, r)) visit(cellIndex(c, r));
        }
        if (kinds[i] == Kind::Teleporter && targetOf[i] != 0) visit(targetOf[i]);
    }
    return reached;
}

// Drives the reads in file order, which the other methods rely on. An empty file or an unfinished
// grid ends the check at once; a missing CRYSTALS line does not, and the whole cave is still
// judged.
void Checker::check() {
    ReadLine line;
    if (!in.file.disk || !readLine(line)) {
        out.add(1, NoCell, NoCell, "the file is empty");
        return;
    }
    checkTitle(line);
    for (int row = 0; row < GridRows; ++row) {
        if (!readGridRow(row)) {
            out.add(linesDone + 1, NoCell, NoCell, "the file ends after %d of %d grid rows", row, GridRows);
            return;
        }
    }
    int lastGridLine = rowLines[GridRows - 1];
    while (readLine(line)) {
        if (isBlank(line)) continue;  // blank lines are skipped by the reader
        std::array<char, LineReadSize> word{};
        std::sscanf(line.text.data(), "%79s", word.data());
        if (std::strcmp(word.data(), "CRYSTALS") == 0) {
            checkCrystals(line);
            checkLinesAfterCrystals();
            break;
        }
        checkKeywordLine(line);
    }
    checkCaveAsAWhole(lastGridLine);
}
}  // namespace

// Stores a finding while there is room and otherwise only counts it in beyond, returning false.
// The text is cut to its buffer. The arguments pass through unchecked varargs, so they must match
// the format exactly, %zu for a size_t included.
bool CaveFindings::add(int line, int col, int row, const char* format, ...) {
    if (count >= MaxFindings) {
        ++beyond;
        return false;
    }
    Finding& f = items[count++];
    f.line = line;
    f.col = static_cast<int16_t>(col);
    f.row = static_cast<int16_t>(row);
    va_list args;
    va_start(args, format);
    std::vsnprintf(f.text.data(), f.text.size(), format, args);
    va_end(args);
    return true;
}

CaveFindings checkCaveText(const char* text, size_t size) {
    CaveFindings findings;
    Checker(text, size, findings).check();
    return findings;
}

// Goes through the written text so that an edited cave meets the same checks as a file. The line
// numbers in the findings refer to that text.
CaveFindings checkCave(const EditorCave& cave) {
    std::string text = writeEditorCave(cave);
    return checkCaveText(text.data(), text.size());
}

// Costs a full check, the reach judgement included. The share from burst monsters is added when
// the CRYSTALS line is read.
int crystalsCaveCanGive(const EditorCave& cave) { return checkCave(cave).crystalsAvailable; }
