// SPDX-License-Identifier: GPL-3.0-or-later
// Level files: reading the text format into the current level (grid characters,
// keyword lines, the raw monster block of a saved game) and writing the saved game.
#include "level/level_file.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive/file_functions.h"
#include "archive/player_files.h"
#include "level/cave_context.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/monsters.h"
#include "level/player.h"

namespace {
constexpr int LineSize = 80;  // every line read takes at most 79 characters
constexpr int32_t TimeLeftNotGiven = -1;  // while reading: no TIMELEFT line yet
using LineBuffer = std::array<char, LineSize>;

constexpr char PlayerStartChar = 'S';
constexpr char FirstMonsterChar = 'm';
constexpr int MonsterTypeCount = 4;

struct CharKind {
    char ch;
    int kind;
};

// Characters whose kind is not their own code.
constexpr std::array<CharKind, 19> RenamedChars{{
    {'#', Kind::ErasableWall}, {'%', Kind::LiftLowered}, {'&', Kind::GravityLever},
    {'(', 212},                {')', 213},               {'*', Kind::PlainBoulder},
    {'+', 1},                  {'-', Kind::Earth},       {'0', Kind::CrystalZero},
    {'1', Kind::CrystalOne},   {'2', Kind::CrystalTwo},  {'5', 122},
    {'6', 123},                {'7', 124},               {'8', 125},
    {'@', Kind::Eraser},       {'N', Kind::RollingBoulder}, {'X', Kind::HardWall},
    {'Z', Kind::CrystalZ},
}};
constexpr std::array<char, 4> EmptyChars{{' ', '<', '>', '\0'}};

constexpr std::array<GridEntry, 256> buildGridTable() {
    std::array<GridEntry, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = {GridRole::Object, b};
    for (const CharKind& c : RenamedChars) table[static_cast<uint8_t>(c.ch)] = {GridRole::Object, c.kind};
    for (char c : EmptyChars) table[static_cast<uint8_t>(c)] = {GridRole::Empty, 0};
    table[static_cast<uint8_t>(PlayerStartChar)] = {GridRole::PlayerStart, 0};
    for (int type = 0; type < MonsterTypeCount; ++type) {
        table[static_cast<uint8_t>(FirstMonsterChar + type)] = {GridRole::Monster, type};
    }
    return table;
}
constexpr std::array<GridEntry, 256> GridTable = buildGridTable();

// Tiles drawn from another picture set: these kinds move up by the set's offset.
struct KindRange {
    int first;
    int last;
};
constexpr std::array<KindRange, 3> RemappedTiles{{{101, 108}, {113, 113}, {118, 121}}};
constexpr std::array<int, 3> GraphicSetOffsets{{0, 150, 172}};
}  // namespace

GridEntry gridEntryFor(uint8_t byte) { return GridTable[byte]; }

int remapKindForGraphicSet(int kind, int graphicSet) {
    if (graphicSet <= 0 || graphicSet >= static_cast<int>(GraphicSetOffsets.size())) return kind;
    for (const KindRange& range : RemappedTiles) {
        if (kind >= range.first && kind <= range.last) return kind + GraphicSetOffsets[graphicSet];
    }
    return kind;
}

// ---------------------------------------------------------------------------
// Monster block

void encodeMonster(const Monster& m, unsigned char out[MonsterRecordSize]) {
    const std::array<int32_t, 10> words{m.x, m.y, m.col, m.row, m.dx, m.dy, m.type, m.alive, m.lastDx, m.lastDy};
    for (size_t w = 0; w < words.size(); ++w) {
        uint32_t v = static_cast<uint32_t>(words[w]);
        for (int b = 0; b < 4; ++b) out[w * 4 + b] = static_cast<unsigned char>(v >> (8 * b));
    }
}

Monster decodeMonster(const unsigned char in[MonsterRecordSize]) {
    std::array<int32_t, 10> words{};
    for (size_t w = 0; w < words.size(); ++w) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(in[w * 4 + b]) << (8 * b);
        words[w] = static_cast<int32_t>(v);
    }
    return Monster{words[0], words[1], words[2], words[3], words[4],
                   words[5], words[6], words[7], words[8], words[9]};
}

void MonsterSet::addMonster(int col, int row, int type) {
    if (count >= MaxMonsters) return;
    Monster& m = slots[count++];
    m = Monster{};
    m.x = col * 40;
    m.y = row * 40;
    m.col = col;
    m.row = row;
    m.type = type;
    m.alive = 1;
}

namespace {
bool isSpeed(int32_t v) { return v == 0 || v == MoveSpeed || v == -MoveSpeed; }

// A record the game itself wrote always passes; anything else would walk a monster off
// the screen or overflow its position, so it takes no part.
bool isPlausibleMonster(const Monster& m) {
    return insideGrid(m.col, m.row) && m.x >= 0 && m.x <= (GridColumns - 1) * CellSize && m.y >= 0 &&
           m.y <= (GridRows - 1) * CellSize && isSpeed(m.dx) && isSpeed(m.dy) && isSpeed(m.lastDx) &&
           isSpeed(m.lastDy);
}

// The block is raw bytes: line ends inside it must not be touched by text-mode reading.
size_t readRaw(void* dst, size_t size, PackFile file) {
    PackFile raw = file;
    raw.text = false;
    return packRead(dst, 1, size, raw);
}

void skipRaw(long long bytes, PackFile file) {
    std::array<unsigned char, 4096> scratch{};
    while (bytes > 0) {
        size_t chunk = bytes < static_cast<long long>(scratch.size()) ? static_cast<size_t>(bytes) : scratch.size();
        size_t got = readRaw(scratch.data(), chunk, file);
        if (got == 0) return;
        bytes -= static_cast<long long>(got);
    }
}
}  // namespace

void MonsterSet::readMonsterBlock(PackFile file, int n) {
    for (Monster& m : slots) m.alive = 0;
    count = 0;
    int wanted = n < 0 ? 0 : n;
    int kept = wanted < MaxMonsters ? wanted : MaxMonsters;
    for (int i = 0; i < kept; ++i) {
        std::array<unsigned char, MonsterRecordSize> record{};
        if (readRaw(record.data(), record.size(), file) != record.size()) break;  // only whole records count
        Monster m = decodeMonster(record.data());
        // Any other value (a hand-edited file) would be neither drawn, crushed nor dead.
        m.alive = m.alive != 0 ? 1 : 0;
        if (!isPlausibleMonster(m)) m.alive = 0;
        slots[count++] = m;
    }
    if (count == kept) skipRaw(static_cast<long long>(wanted - kept) * MonsterRecordSize, file);
    LineBuffer rest{};
    packGets(rest.data(), LineSize, file);
}

bool MonsterSet::writeMonsterBlock(FILE* file) const {
    int written = count < 0 ? 0 : count > MonsterSlots ? MonsterSlots : count;
    bool ok = std::fprintf(file, "MONSTERS %d\n", written) > 0;
    for (int i = 0; i < written; ++i) {
        std::array<unsigned char, MonsterRecordSize> record{};
        encodeMonster(slots[i], record.data());
        ok = ok && std::fwrite(record.data(), 1, record.size(), file) == record.size();
    }
    return ok && std::fputc('\n', file) != EOF;
}

// ---------------------------------------------------------------------------
// Reading

namespace {
template <size_t N>
void copyText(std::array<char, N>& dst, const char* src) {
    size_t n = std::strlen(src);
    if (n > N - 1) n = N - 1;
    dst = {};
    std::memcpy(dst.data(), src, n);
}

// Loading into a level that still holds a cave (a restart from the file) frees that
// cave's objects rather than dropping them.
void resetLevel(Level& level) {
    level.objects.clear();
    level.title = {};
    level.musicName = {};
    level.helpLines = {};
    level.hasMusic = 0;
    level.helpLineCount = 0;
    level.graphicSet = 0;
    level.statusCrystal = -1;
    level.cells = {};
    level.decorations = {};
    level.decorationCount = 0;
    level.demo = 0;
    level.crystalsNeeded = UnreachableCrystals;
    level.stepClock = StepClockNotStarted;
    level.judgedLost = 0;
    level.timeLimit = 0;
    level.timeLeft = 0;
}

void readGridCell(Level& level, int col, int row, uint8_t byte) {
    GridEntry entry = gridEntryFor(byte);
    const CaveContext& cave = caveContext();
    switch (entry.role) {
    case GridRole::Object:
        spawnObject(entry.value, col * CellSize, row * CellSize, byte);  // the cell holds it
        break;
    case GridRole::Empty:
        level.cells[cellIndex(col, row)] = Cell{};
        break;
    case GridRole::PlayerStart:
        if (cave.player) cave.player->placeAt(col, row);
        break;
    case GridRole::Monster:
        if (cave.monsters) cave.monsters->addMonster(col, row, entry.value);
        break;
    }
}

void readGrid(Level& level, PackFile file) {
    for (int row = 0; row < GridRows; ++row) {
        for (int col = 0; col < GridColumns; ++col) {
            uint8_t byte = 0;  // a file that ends early leaves the rest of the cave empty
            packRead(&byte, 1, 1, file);
            readGridCell(level, col, row, byte);
        }
        LineBuffer rest{};
        packGets(rest.data(), LineSize, file);
    }
}

// The first word of a line, up to the first blank; empty for a blank line.
LineBuffer firstWord(const char* line) {
    LineBuffer word{};
    size_t n = std::strcspn(line, " \t\r\n");
    if (n >= word.size()) n = word.size() - 1;
    std::memcpy(word.data(), line, n);
    return word;
}

struct KeywordContext {
    Level& level;
    PackFile file;
    const char* line;
    int32_t keptGraphicSet;  // NoKeptGraphicSet: RANDOM_GRAPHIC draws a set
};

void readTeleport(KeywordContext& k) {
    int col = 0, row = 0, targetCol = 0, targetRow = 0;
    if (std::sscanf(k.line, "TELEPORT %d %d %d %d", &col, &row, &targetCol, &targetRow) != 4) return;
    CaveObject* object = objectAt(col, row);
    // A target outside the cave sends nothing: kept, it would only overflow the cell arithmetic.
    if (!object || !insideGrid(targetCol, targetRow)) return;
    object->targetCol = targetCol;
    object->targetRow = targetRow;
}

void readDemo(KeywordContext& k) { k.level.demo = 1; }

void readMusic(KeywordContext& k) {
    LineBuffer name{};
    if (std::sscanf(k.line, "MUSIC %79s", name.data()) != 1) return;
    copyText(k.level.musicName, name.data());
    k.level.hasMusic = 1;
}

void readMonsters(KeywordContext& k) {
    int n = 0;
    if (std::sscanf(k.line, "MONSTERS %d", &n) != 1) return;
    if (MonsterSet* monsters = caveContext().monsters) monsters->readMonsterBlock(k.file, n);
}

void addDecoration(Level& level, int x, int y, int animation, int layer) {
    if (level.decorationCount >= MaxDecorations) return;
    level.decorations[level.decorationCount++] = Decoration{x, y, animation, layer};
}

void readDeco(KeywordContext& k) {
    int col = 0, row = 0, animation = 0, layer = 0;
    if (std::sscanf(k.line, "DECO %d %d %d %d", &col, &row, &animation, &layer) != 4) return;
    // Only a cell inside the cave gives a pixel position that cannot overflow.
    if (!insideGrid(col, row)) return;
    addDecoration(k.level, col * CellSize, row * CellSize, animation, layer);
}

// A picture placed more than a screen off the cave could never show, and a position near
// the end of int would overflow wherever it is drawn or moved.
constexpr int CaveWidth = GridColumns * CellSize;
constexpr int CaveHeight = GridRows * CellSize;
constexpr bool decorationCanShow(int x, int y) {
    return x >= -CaveWidth && x <= 2 * CaveWidth && y >= -CaveHeight && y <= 2 * CaveHeight;
}

void readDecoXY(KeywordContext& k) {
    int x = 0, y = 0, animation = 0, layer = 0;
    if (std::sscanf(k.line, "DECOXY %d %d %d %d", &x, &y, &animation, &layer) != 4) return;
    if (!decorationCanShow(x, y)) return;
    addDecoration(k.level, x, y, animation, layer);
}

void readNumberInto(const char* line, const char* pattern, int32_t& field) {
    int value = 0;
    if (std::sscanf(line, pattern, &value) == 1) field = value;
}

void readNumberInto(const char* line, const char* pattern, int32_t* field) {
    if (field) readNumberInto(line, pattern, *field);
}

// Crystal counts from a file (any level may carry GOTCRYSTALS) are kept within what play can
// reach, so sums and differences of them never overflow; more than that is as unreachable.
void readCrystalCountInto(const char* line, const char* pattern, int32_t& field) {
    int32_t value = field;
    readNumberInto(line, pattern, value);
    field = value < 0 ? 0 : value > UnreachableCrystals ? UnreachableCrystals : value;
}

void readCrystalCountInto(const char* line, const char* pattern, int32_t* field) {
    if (field) readCrystalCountInto(line, pattern, *field);
}

// A limit outside 1..LongestTimeLimit seconds is no limit (the checker reports it).
void readTime(KeywordContext& k) {
    int seconds = 0;
    if (std::sscanf(k.line, "TIME %d", &seconds) == 1 && seconds >= 1 && seconds <= LongestTimeLimit)
        k.level.timeLimit = seconds;
}

// A saved game's time left; checked against the limit once every line is read.
void readTimeLeft(KeywordContext& k) {
    int ms = 0;
    if (std::sscanf(k.line, "TIMELEFT %d", &ms) == 1) k.level.timeLeft = ms < 0 ? 0 : ms;
}

// An attempt starts with the whole limit unless a saved game says what was left of it.
void startTimeLimit(Level& level) {
    int32_t whole = level.timeLimit * MsPerSecond;
    if (!level.timed()) level.timeLeft = 0;
    else if (level.timeLeft == TimeLeftNotGiven || level.timeLeft > whole) level.timeLeft = whole;
}

void readLevelIndex(KeywordContext& k) { readNumberInto(k.line, "LEVEL %d", caveContext().levelIndex); }
void readScenario(KeywordContext& k) { readNumberInto(k.line, "SCENARIO %d", caveContext().scenario); }
void readGotCrystals(KeywordContext& k) {
    readCrystalCountInto(k.line, "GOTCRYSTALS %d", caveContext().crystalsCollected);
}
void readGraphic(KeywordContext& k) { readNumberInto(k.line, "GRAPHIC %d", k.level.graphicSet); }

void readRandomGraphic(KeywordContext& k) {
    int n = 0;
    if (std::sscanf(k.line, "RANDOM_GRAPHIC %d", &n) != 1 || n < 1) return;
    k.level.graphicSet = k.keptGraphicSet != NoKeptGraphicSet ? k.keptGraphicSet : std::rand() % n;
}

constexpr size_t HelpTextStart = 5;  // "HELP" and one separator

void readHelp(KeywordContext& k) {
    if (k.level.helpLineCount >= MaxHelpLines) return;
    HelpLine& help = k.level.helpLines[k.level.helpLineCount++];
    help = HelpLine{};
    if (std::strlen(k.line) > HelpTextStart) copyText(help.text, k.line + HelpTextStart);
}

void readHelpIcon(KeywordContext& k) {
    if (k.level.helpLineCount >= MaxHelpLines) return;
    HelpLine& help = k.level.helpLines[k.level.helpLineCount++];
    help = HelpLine{};
    readNumberInto(k.line, "HELPICON %d", help.icon);
}

struct Keyword {
    const char* word;
    void (*read)(KeywordContext&);
};

constexpr std::array<Keyword, 16> Keywords{{
    {"TELEPORT", readTeleport},
    {"DEMO", readDemo},
    {"MUSIC", readMusic},
    {"MONSTERS", readMonsters},
    {"DECO", readDeco},
    {"DECOXY", readDecoXY},
    {"LEVEL", readLevelIndex},
    {"SCENARIO", readScenario},
    {"GOTCRYSTALS", readGotCrystals},
    {"GRAPHIC", readGraphic},
    {"RANDOM_GRAPHIC", readRandomGraphic},
    {"HELP", readHelp},
    {"HELPICON", readHelpIcon},
    {"TIME", readTime},
    {"TIMELEFT", readTimeLeft},
    {"CRYSTALS", nullptr},  // the last line: read by readKeywordLines itself
}};

const Keyword* keywordFor(const char* word) {
    for (const Keyword& k : Keywords) {
        if (std::strcmp(k.word, word) == 0) return &k;
    }
    return nullptr;
}

// Keyword lines up to and including CRYSTALS; a file that ends first keeps what it read
// and an unreachable crystal count. Blank lines are skipped.
void readKeywordLines(Level& level, PackFile file, int32_t keptGraphicSet) {
    LineBuffer line{};
    while (packGets(line.data(), LineSize, file)) {
        LineBuffer word = firstWord(line.data());
        if (word[0] == '\0') continue;
        if (std::strcmp(word.data(), "CRYSTALS") == 0) {
            readCrystalCountInto(line.data(), "CRYSTALS %d", &level.crystalsNeeded);
            return;
        }
        const Keyword* keyword = keywordFor(word.data());
        if (!keyword || !keyword->read) continue;
        KeywordContext context{level, file, line.data(), keptGraphicSet};
        keyword->read(context);
    }
}

// Only the kind changes: category and animation timing stay those of the file's kind.
void remapTiles(Level& level) {
    for (Cell& cell : level.cells) {
        if (CaveObject* object = level.objectIn(cell)) object->kind = remapKindForGraphicSet(object->kind, level.graphicSet);
    }
}

int readLevel(Level& level, PackFile file, int32_t keptGraphicSet = NoKeptGraphicSet) {
    if (MonsterSet* monsters = caveContext().monsters) *monsters = MonsterSet{};
    if (!packGets(level.title.data(), TitleSize, file)) level.title = {};
    readGrid(level, file);
    if (int32_t* collected = caveContext().crystalsCollected) *collected = 0;
    level.timeLeft = TimeLeftNotGiven;
    readKeywordLines(level, file, keptGraphicSet);
    startTimeLimit(level);
    level.stepClock = StepClockNotStarted;
    remapTiles(level);
    level.statusCrystal = commonestCrystal(level);
    return 0;
}
}  // namespace

int readLevelFile(Level& level, const char* path) {
    resetLevel(level);
    PackFile file = packOpen(path, "r");
    if (!file) {
        std::printf("I cannot read level file %s\n", path);
        return 1;
    }
    readLevel(level, file);
    packClose(file);
    return 0;
}

int readLevelText(Level& level, const char* text, size_t size, int32_t keptGraphicSet) {
    resetLevel(level);
    PackFile file;
    file.disk = size > 0 ? fmemopen(const_cast<char*>(text), size, "r") : std::tmpfile();
    file.text = true;
    if (!file) return 1;
    readLevel(level, file, keptGraphicSet);
    packClose(file);
    return 0;
}

// ---------------------------------------------------------------------------
// Writing the saved game

namespace {

bool isPlayerCell(int index) {
    const Player* player = caveContext().player;
    return player && insideGrid(player->col, player->row) && index == cellIndex(player->col, player->row);
}

bool isMovingLift(int kind) { return kind == Kind::LiftRising || kind == Kind::LiftLowering; }

// The byte written for a cell: a moving Lift comes back lowered, and any other armed
// object is gone, since its reaction cannot be stored.
int savedCellByte(const Level& level, int index) {
    if (isPlayerCell(index)) return PlayerStartChar;
    const CaveObject* object = level.objectOfCell(index);
    if (!object) return ' ';
    if (isMovingLift(object->kind)) return Kind::LiftLowered;
    if (object->triggerTime != 0) return ' ';
    return object->sourceChar != 0 ? object->sourceChar : object->kind;
}

bool writeGrid(const Level& level, FILE* file) {
    bool ok = true;
    for (int i = 0; i < CellCount; ++i) {
        if (i > 0 && i % GridColumns == 0) ok = ok && std::fputc('\n', file) != EOF;
        ok = ok && std::fputc(static_cast<unsigned char>(savedCellByte(level, i)), file) != EOF;
    }
    return ok && std::fputc('\n', file) != EOF;
}

bool writeTeleports(const Level& level, FILE* file) {
    bool ok = true;
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* object = level.objectOfCell(i);
        if (!object || (object->targetCol <= 0 && object->targetRow <= 0)) continue;
        ok = ok && std::fprintf(file, "TELEPORT %d %d %d %d\n", i % GridColumns, i / GridColumns, object->targetCol,
                                object->targetRow) > 0;
    }
    return ok;
}

// The title keeps the line feed it was read with; one read without (an empty file, or
// a file that ended in its title) gets one, so the grid still starts on its own line.
// A title cut at the line-read limit goes back as it was and reads back the same way.
bool writeTitle(const Level& level, FILE* file) {
    size_t length = std::strlen(level.title.data());
    bool ok = std::fputs(level.title.data(), file) != EOF;
    bool ended = length > 0 && level.title[length - 1] == '\n';
    if (!ended && length < TitleSize - 1) ok = ok && std::fputc('\n', file) != EOF;
    return ok;
}

bool writeLevel(const Level& level, FILE* file) {
    bool ok = writeTitle(level, file);
    ok = ok && writeGrid(level, file);
    ok = ok && writeTeleports(level, file);
    const CaveContext& cave = caveContext();
    if (cave.monsters) ok = ok && cave.monsters->writeMonsterBlock(file);
    auto valueOf = [](const int32_t* field) { return field ? *field : 0; };
    ok = ok && std::fprintf(file, "SCENARIO %d\nLEVEL %d\nGOTCRYSTALS %d\n", valueOf(cave.scenario),
                            valueOf(cave.levelIndex), valueOf(cave.crystalsCollected)) > 0;
    if (level.graphicSet != 0) ok = ok && std::fprintf(file, "GRAPHIC %d\n", level.graphicSet) > 0;
    if (level.timed()) ok = ok && std::fprintf(file, "TIME %d\nTIMELEFT %d\n", level.timeLimit, level.timeLeft) > 0;
    ok = ok && std::fprintf(file, "CRYSTALS %d\n", level.crystalsNeeded) > 0;
    return ok && std::fflush(file) == 0 && !std::ferror(file);
}
}  // namespace

// Written to a new file beside the old one, which is replaced only once everything is
// on the disk: a failed save leaves the previous saved game as it was. Binary mode, so
// the raw monster records go out byte for byte.
bool Level::saveLevel(const char* path) const {
    ReplacingFile out(path, "wb");
    if (out && writeLevel(*this, out.file) && out.commit()) return true;
    std::printf("I cannot write saved game %s\n", path);
    return false;
}
