// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/best_times.h"

#include <array>
#include <cstring>
#include <memory>

#include "archive/file_functions.h"
#include "level/level_list.h"
#include "play/game_state.h"
#include "sim/solution_file.h"

namespace {
// Keeps one table of best-run summaries for the loaded level list and fills it whole when an entry
// is first asked for. The table remembers the list's file name and level count, and a mismatch
// with the loaded list makes the next question read the records again. A changed record alters
// neither, so forgetBestTimes has to be called after one is written. Questions that name their own
// list bypass the table.
struct BestTimeTable {
    std::array<BestTime, LevelEntryCount> entries{};
    std::array<char, ListFileNameSize> listFile{};
    int32_t levelCount = -1;
};
BestTimeTable table;

bool tableIsCurrent() {
    return table.levelCount == levelList.count && std::strcmp(table.listFile.data(), levelList.fileName) == 0;
}

// A record kept where records were kept before (by the level's file name alone) still
// reads until a new best run is written under the level's own path.
bool recordPathOfLevel(const char* listFile, const char* levelFile, char* out, int capacity) {
    if (capacity <= 0) return false;
    if (!recordPathFor(listFile, levelFile, out, static_cast<std::size_t>(capacity)) || diskFileExists(out)) return true;
    char legacy[RecordPathSize];
    // The length check leaves room for the terminating zero, so the copy below fits the caller's
    // buffer.
    bool old = legacyRecordPathFor(listFile, levelFile, legacy, sizeof legacy) && diskFileExists(legacy) &&
               std::strlen(legacy) < static_cast<std::size_t>(capacity);
    if (old) std::memcpy(out, legacy, std::strlen(legacy) + 1);
    return true;
}

BestTime readBestTime(const char* listFile, const char* levelFile, Solution& runs) {
    BestTime entry;
    char path[RecordPathSize];
    if (!recordPathOfLevel(listFile, levelFile, path, sizeof path)) return entry;
    RecordHeader header;
    entry.state = readRecord(path, levelFile, header, runs);
    // Copied whatever the state is: a missing record gives -1 steps and an outdated one its old
    // count, so look at `state` first.
    entry.steps = header.steps;
    entry.hinted = header.hinted;
    return entry;
}

void readBestTimes() {
    auto runs = std::make_unique<Solution>();
    // Unlisted slots are reset too, so nothing of a longer list read earlier stays behind.
    for (int i = 0; i < LevelEntryCount; ++i)
        table.entries[i] = isListedLevel(i) ? readBestTime(levelList.fileName, levelList.entries[i].file, *runs) : BestTime{};
    std::memcpy(table.listFile.data(), levelList.fileName, table.listFile.size());
    table.levelCount = levelList.count;
}
}  // namespace

bool recordWritePathOfEntry(int index, char* out, int capacity) {
    // The cast below needs a positive capacity: -1 would turn into a huge size.
    if (!isListedLevel(index) || capacity <= 0) return false;
    return recordPathFor(levelList.fileName, levelList.entries[index].file, out, static_cast<std::size_t>(capacity));
}

bool recordPathOfEntry(int index, char* out, int capacity) {
    return isListedLevel(index) && recordPathOfLevel(levelList.fileName, levelList.entries[index].file, out, capacity);
}

BestTime readBestTimeOf(const char* listFile, const char* levelFile) {
    auto runs = std::make_unique<Solution>();
    return readBestTime(listFile, levelFile, *runs);
}

BestTime bestTimeOf(int index) {
    if (!isListedLevel(index)) return BestTime{};
    if (!tableIsCurrent()) readBestTimes();
    return table.entries[index];
}

void forgetBestTimes() { table.levelCount = -1; }
