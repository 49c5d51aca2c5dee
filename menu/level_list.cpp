// SPDX-License-Identifier: GPL-3.0-or-later
// Level lists: reading and writing a scenario's list file with its solved marks,
// the solved code, and restoring the saved game.
#include "menu/level_list.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/file_functions.h"
#include "archive/player_files.h"
#include "level/level.h"
#include "level/player.h"
#include "menu/menu_actions.h"
#include "play/current_level.h"
#include "play/game_state.h"
#include "play/input.h"
#include "play/keys.h"
#include "play/notice.h"
#include "sound/samples.h"
#include "sound/sound_play.h"

namespace {
constexpr long MaxListBytes = 1024 * 1024;  // some thousand lines; a larger list is not rewritten
constexpr int SolvedCodeChars = 16;       // the code looks at this many leading characters
constexpr uint32_t SolvedCodeSeed = 5381;
constexpr uint32_t SolvedCodeFactor = 33;
constexpr uint32_t SolvedCodeModulus = 999983;  // a prime, so codes spread evenly

constexpr std::array<const char*, 8> ListFiles = {
    "data/levels_easy.txt",  // every number without a list of its own
    "data/levels_easy.txt",  "data/levels_medium.txt", "data/levels_hard.txt",
    "data/levels_pack1.txt", "data/levels_pack2.txt",  "data/levels_pack3.txt",
    CustomLevelListFile,
};

template <size_t N>
void copyText(char (&dst)[N], const char* src) {
    std::snprintf(dst, N, "%s", src);
}

// The title is the level file's first line; a missing file gives an empty title.
void readTitle(LevelEntry& entry) {
    entry.title[0] = '\0';
    PackFile f = packOpen(entry.file, "r");
    entry.missing = !f;
    if (!f) return;
    if (!packGets(entry.title, sizeof entry.title, f)) entry.title[0] = '\0';
    packClose(f);
}

// One "code path extra" line: false for a line that names no level of the game folder.
bool parseEntry(const char* line, int& code, char (&path)[LevelPathSize]) {
    ListLine parsed = parseListLine(line);
    if (parsed.kind != ListLineKind::Entry) return false;
    code = parsed.code;
    copyText(path, parsed.file);
    return true;
}

bool isTableEntry(const ListLine& line) { return line.kind == ListLineKind::Entry; }

bool isKeptLineList(const char* path) { return isPlayerFile(path) && !holdsOnlySolvedMarks(path); }

// A level whose file is gone has no title to check the code against.
bool codeMatches(const LevelEntry& entry, int code) {
    return code != 0 && entry.title[0] != '\0' && code == solvedCode(entry.title);
}

// One list line into the next entry; false for a line that names no level.
bool readEntry(const char* line, LevelEntry& entry) {
    int code = 0;
    char path[LevelPathSize] = {};
    if (!parseEntry(line, code, path)) return false;
    copyText(entry.file, path);
    entry.extra = 0;
    readTitle(entry);
    entry.solved = codeMatches(entry, code) ? 1 : 0;
    return true;
}

// Calls onLine with each line up to END, the end of the file, or `maxLines` lines that
// name a level; onLine says whether the line named one.
template <typename OnLine>
void readListLines(PackFile f, int maxLines, OnLine onLine) {
    char line[ListLineSize];
    int named = 0;
    while (named < maxLines && packGets(line, sizeof line, f) && !isListEnd(line)) {
        if (onLine(line)) ++named;
    }
}

void markSolved(const char* file, int code) {
    for (int i = 0; i < levelList.count; ++i) {
        LevelEntry& e = levelList.entries[i];
        if (std::strcmp(e.file, file) == 0 && codeMatches(e, code)) e.solved = 1;
    }
}

// The player's copy of a shipped list holds the player's solved marks; its levels and
// their order are the shipped list's, so levels a new version adds show up unsolved.
void takeSolvedMarksFrom(const std::string& copy) {
    if (copy.empty()) return;
    PackFile f = openDiskFile(copy.c_str(), "r");
    if (!f) return;
    for (LevelEntry& e : levelList.entries) e.solved = 0;
    readListLines(f, LevelEntryCount, [](const char* line) {
        int code = 0;
        char path[LevelPathSize] = {};
        if (!parseEntry(line, code, path)) return false;
        markSolved(path, code);
        return true;
    });
    packClose(f);
}

// The lines of the file about to be replaced past the entries the table holds, as they
// stand: the game cannot offer those levels, but writing the list back must not drop them.
bool copyLinesPastTable(FILE* out) {
    PackFile in = packOpen(levelList.fileName, "r");
    if (!in) return true;  // nothing there yet to keep
    char line[ListLineSize];
    bool copied = true;
    readListLines(in, LevelEntryCount, [](const char* l) {
        int code = 0;
        char path[LevelPathSize] = {};
        return parseEntry(l, code, path);
    });
    while (copied && packGets(line, sizeof line, in) && !isListEnd(line)) copied = std::fputs(line, out) >= 0;
    packClose(in);
    return copied;
}

// True when a line naming a level follows where the reading of a full table stopped.
bool moreLinesFollow(PackFile f) {
    char line[ListLineSize];
    return levelList.count == LevelEntryCount && packGets(line, sizeof line, f) && !isListEnd(line);
}

bool writeEntries(FILE* out) {
    for (int i = 0; i < levelList.count; ++i) {
        const LevelEntry& e = levelList.entries[i];
        int32_t code = e.solved == 1 ? solvedCode(e.title) : 0;
        if (std::fprintf(out, "%d %s %d\n", code, e.file, e.extra) < 0) return false;
    }
    if (levelList.linesLeftOut && !copyLinesPastTable(out)) return false;
    return std::fprintf(out, "END\n") >= 0;
}
}  // namespace

int readListEntries(const char* path, ListLine* out, int capacity) {
    PackFile f = holdsOnlySolvedMarks(path) ? packOpenShipped(path, "r") : PackFile{};
    if (!f) f = packOpen(path, "r");
    if (!f) return -1;
    int count = 0;
    readListLines(f, capacity, [&](const char* line) {
        ListLine parsed = parseListLine(line);
        if (parsed.kind != ListLineKind::Entry) return false;
        out[count++] = parsed;
        return true;
    });
    packClose(f);
    return count;
}

namespace {
PackInfo myCavesPackRead;
}

void readMyCavesPack() {
    std::vector<uint8_t> bytes = readWholeFile(CustomLevelListFile, MaxListBytes);
    myCavesPackRead = readPackInfo(std::string(bytes.begin(), bytes.end()));
}

const PackInfo& myCavesPack() { return myCavesPackRead; }

const char* levelListFileFor(int scenario) {
    if (scenario < Scenario::Medium || scenario > Scenario::MyCaves) return ListFiles[Scenario::Easy];
    return ListFiles[scenario];
}

int32_t solvedCode(const char* title) {
    uint32_t h = SolvedCodeSeed;
    for (int i = 0; i < SolvedCodeChars && title[i] != '\0' && title[i] != '\n'; ++i)
        h = h * SolvedCodeFactor + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(title[i])));
    return static_cast<int32_t>(h % SolvedCodeModulus) + 1;
}

bool isLevelOpen(int index) {
    if (!isListedLevel(index)) return false;
    if (game.scenario == Scenario::MyCaves || index == 0 || levelList.entries[index].solved) return true;
    return levelList.entries[index - 1].solved != 0;
}

void loadLevelList(const char* path) {
    levelList.count = 0;
    levelList.linesLeftOut = false;
    copyText(levelList.fileName, path);
    for (LevelEntry& e : levelList.entries) e.solved = 0;
    // A shipped pack's list sets its levels and their order, the player's copy adds the marks;
    // a list the player owns outright (their own caves), or one only the player has, is read
    // as any player file.
    bool marksOnly = holdsOnlySolvedMarks(path);
    PackFile f = marksOnly ? packOpenShipped(path, "r") : packOpen(path, "r");
    if (!f && marksOnly) {
        marksOnly = false;
        f = packOpen(path, "r");
    }
    if (!f) {
        std::printf("ERROR: I cannot read levels file %s\n", path);
        return;
    }
    // The end of the file ends a list without END; a full table ends it too.
    readListLines(f, LevelEntryCount, [](const char* line) {
        if (!readEntry(line, levelList.entries[levelList.count])) return false;
        ++levelList.count;
        return true;
    });
    levelList.linesLeftOut = moreLinesFollow(f);
    packClose(f);
    if (marksOnly) takeSolvedMarksFrom(playerCopyOf(path));
    std::printf("Loaded %d levels\n", levelList.count);
    if (levelList.linesLeftOut)
        std::printf("WARNING: %s lists more than %d levels; the rest are left out, and kept in the file\n", path,
                    LevelEntryCount);
}

// A list the player owns outright (their own caves) keeps every line the game does not
// list, as it stands: lines it cannot read, lines after END, entries past the table.
bool saveKeptLineList() {
    std::vector<uint8_t> bytes = readWholeFile(levelList.fileName, MaxListBytes);
    if (bytes.empty() && diskFileExists(levelList.fileName)) return false;  // too large to rewrite safely
    std::vector<std::string> entries;
    for (int i = 0; i < levelList.count; ++i) {
        const LevelEntry& e = levelList.entries[i];
        entries.push_back(formatListLine(e.solved == 1 ? solvedCode(e.title) : 0, e.file, e.extra));
    }
    std::string text = rewriteListText(std::string(bytes.begin(), bytes.end()), isTableEntry, levelList.count, entries);
    return writeWholeFileAtomically(levelList.fileName, text.data(), text.size());
}

bool saveLevelList() {
    if (isKeptLineList(levelList.fileName)) {
        if (saveKeptLineList()) return true;
        std::printf("ERROR: I cannot write to %s\n", levelList.fileName);
        showNotice(game, "Could not write the level list");
        return false;
    }
    ReplacingFile out(levelList.fileName, "w");
    if (out && writeEntries(out.file) && out.commit()) return true;
    std::printf("ERROR: I cannot write to %s\n", levelList.fileName);
    showWriteFailure(game, "write the level list", levelList.fileName);
    return false;
}

bool loadSavedGame() {
    PackFile probe = packOpen(SavedGameFile, "r");
    if (!probe) {
        std::printf("I cannot read level file %s\n", SavedGameFile);
        showNotice(game, "No saved game to load");
        return false;
    }
    packClose(probe);
    releaseCurrentLevel();
    game.givePlayer();
    replaceCurrentLevel(SavedGameFile);
    loadLevelList(levelListFileFor(game.scenario));
    playSample(Sample::MenuClick);
    showNotice(game, "Game loaded");
    waitMs(ActionWait);
    return true;
}

namespace {
// A saved game from an earlier session is not thrown away by one stray press: the first
// save over it asks, and a second press while the question shows saves. Once this
// session has saved, its own save is replaced without asking.
struct SaveOverQuestion {
    bool savedThisSession = false;
    bool asked = false;
    uint32_t askedAt = 0;
    uint32_t pressesAtAsk = 0;
};
SaveOverQuestion saveOver;

bool savedGameExists() {
    PackFile probe = packOpen(SavedGameFile, "r");
    bool exists = static_cast<bool>(probe);
    packClose(probe);
    return exists;
}

// True when the save may go ahead; otherwise it asks (once per question shown).
bool mayReplaceSavedGame() {
    if (saveOver.savedThisSession || !savedGameExists()) return true;
    bool answered = saveOver.asked && currentTicks() - saveOver.askedAt < NoticeShownFor &&
                    keyPressCount() != saveOver.pressesAtAsk;
    if (answered) return true;
    saveOver.asked = true;
    saveOver.askedAt = currentTicks();
    saveOver.pressesAtAsk = keyPressCount();
    showNotice(game, "Save again to replace the saved game");
    return false;
}
}  // namespace

void forgetSaveOverQuestion() { saveOver = SaveOverQuestion{}; }

bool saveRunningGame() {
    if (!game.level()) return false;
    if (!mayReplaceSavedGame()) return false;
    bool saved = game.level()->saveLevel(SavedGameFile);
    if (saved) {
        showNotice(game, "Game saved");
        saveOver.savedThisSession = true;
        saveOver.asked = false;
    }
    else showWriteFailure(game, "save the game", SavedGameFile);
    return saved;
}
