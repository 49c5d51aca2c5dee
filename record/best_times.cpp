// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/best_times.h"

#include <array>
#include <cstring>
#include <memory>

#include "app/game_state.h"
#include "archive/file_functions.h"
#include "level/level_list.h"
#include "sim/solution_file.h"

namespace {
struct BestTimeTable {
    std::array<BestTime, LevelEntryCount> entries{};
    std::array<char, ListFileNameSize> listFile{};
    int32_t levelCount = -1;
};
BestTimeTable table;

bool tableIsCurrent() {
    return table.levelCount == levelList.count && std::strcmp(table.listFile.data(), levelList.fileName) == 0;
}

void readBestTimes() {
    auto runs = std::make_unique<Solution>();
    for (int i = 0; i < LevelEntryCount; ++i) {
        BestTime& entry = table.entries[i];
        entry = BestTime{};
        char path[RecordPathSize];
        if (!isListedLevel(i) || !recordPathOfEntry(i, path, sizeof path)) continue;
        RecordHeader header;
        entry.state = readRecord(path, levelList.entries[i].file, header, *runs);
        entry.steps = header.steps;
        entry.hinted = header.hinted;
    }
    std::memcpy(table.listFile.data(), levelList.fileName, table.listFile.size());
    table.levelCount = levelList.count;
}
}  // namespace

bool recordWritePathOfEntry(int index, char* out, int capacity) {
    if (!isListedLevel(index) || capacity <= 0) return false;
    return recordPathFor(levelList.fileName, levelList.entries[index].file, out, static_cast<std::size_t>(capacity));
}

// A record kept where records were kept before (by the level's file name alone) still
// reads until a new best run is written under the level's own path.
bool recordPathOfEntry(int index, char* out, int capacity) {
    if (!recordWritePathOfEntry(index, out, capacity) || diskFileExists(out)) return isListedLevel(index);
    char legacy[RecordPathSize];
    bool old = legacyRecordPathFor(levelList.fileName, levelList.entries[index].file, legacy, sizeof legacy) &&
               diskFileExists(legacy) && std::strlen(legacy) < static_cast<std::size_t>(capacity);
    if (old) std::memcpy(out, legacy, std::strlen(legacy) + 1);
    return true;
}

BestTime bestTimeOf(int index) {
    if (!isListedLevel(index)) return BestTime{};
    if (!tableIsCurrent()) readBestTimes();
    return table.entries[index];
}

void forgetBestTimes() { table.levelCount = -1; }
