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
// Forgets what was read, so the next question reads the records again.
void forgetBestTimes();
// The record file of entry `index` of the loaded list; false when it has none.
bool recordPathOfEntry(int index, char* out, int capacity);
