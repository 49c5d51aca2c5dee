// SPDX-License-Identifier: GPL-3.0-or-later
// The best runs of the loaded level list, read once and kept until the list or a record
// changes, for the level selection and the best-times screen.
#pragma once
#include <cstdint>

#include "record/record_file.h"

struct BestTime {
    RecordState state = RecordState::Missing;
    int64_t steps = 0;
    bool hinted = false;  // the kept run asked for a hint
};

// Entry `index` of the level list; Missing outside it.
BestTime bestTimeOf(int index);
// The best run kept for `levelFile` of the list `listFile`, read now: what an entry of that
// list shows when the list is loaded (the editor's MY CAVES page asks without loading it).
BestTime readBestTimeOf(const char* listFile, const char* levelFile);
// Forgets what was read, so the next question reads the records again.
void forgetBestTimes();
// The record file of entry `index` of the loaded list to read (the one of its own path, or
// one kept where records were kept before); false when it can have none.
bool recordPathOfEntry(int index, char* out, int capacity);
// Where a new best run of entry `index` is written: always the record of its own path.
bool recordWritePathOfEntry(int index, char* out, int capacity);
