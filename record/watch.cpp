// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/watch.h"

#include <cstring>
#include <memory>

#include "level/level_list.h"
#include "play/game_state.h"
#include "play/test_events.h"
#include "record/best_times.h"
#include "record/play_run.h"
#include "record/record_file.h"
#include "record/record_notice.h"
#include "sim/solution_file.h"

namespace {
// Feeds a kept best run's keys to the cave in place of the player's. prepareWatch loads the run
// and leaves it pending, and the start of the chosen level makes it active. Steps then draw keys
// until no line is left or the play is decided, the end is marked and lingers, and finishWatch
// closes the watch. All of that progress lives in one Watch value.
struct Watch {
    bool pending = false;  // the next level started plays `runs`
    bool active = false;
    bool armed = false;    // every key was up once since it began: the next key ends it
    bool ended = false;
    uint32_t endedAt = 0;
    int32_t line = 0;
    int32_t stepInLine = 0;
    int32_t cursor = 0;    // the level selection's cursor to return to
    std::unique_ptr<Solution> runs;
};
Watch watch;
}  // namespace

bool beginWatchIfPending(int levelIndex, const char* path) {
    watch.active = false;
    bool watched = watch.pending && isListedLevel(watch.cursor) && levelIndex == watch.cursor &&
                   std::strcmp(levelList.entries[watch.cursor].file, path) == 0;
    // Cleared whether or not the level matched, so starting another level drops the request.
    watch.pending = false;
    if (!watched) return false;
    testEvent("watch %d", watch.cursor);
    watch.active = true;
    watch.armed = false;
    watch.ended = false;
    watch.line = 0;
    watch.stepInLine = 0;
    return true;
}

bool watchActive() { return watch.active; }

bool watchedRunLeft() { return watch.runs && watch.line < watch.runs->lineCount; }

uint8_t nextWatchedKeys() {
    const SolutionLine& line = watch.runs->lines[watch.line];
    // Call only while watchedRunLeft is true. A line with count 3 gives its keys three times, and
    // the third call moves on; `line` still refers to the finished one, so its keys are returned.
    if (++watch.stepInLine >= line.count) {
        ++watch.line;
        watch.stepInLine = 0;
    }
    return line.keys;
}

void markWatchEnded(uint32_t frameNow) {
    watch.ended = true;
    watch.endedAt = frameNow;
}

bool watchEnded() { return watch.ended; }

// Unsigned subtraction stays right when the clock wraps: ended at 4294967000 and now 704 is 1000
// ms.
bool watchLingerOver(uint32_t frameNow) { return frameNow - watch.endedAt >= WatchLinger; }

void finishWatch() {
    testEvent("watched %d", watch.cursor);
    watch.active = false;
    playRun().active = false;
}

int watchedEntry() { return watch.cursor; }

bool prepareWatch(int index) {
    char path[RecordPathSize];
    auto runs = std::make_unique<Solution>();
    RecordHeader header;
    RecordState state = recordPathOfEntry(index, path, sizeof path)
                            ? readRecord(path, levelList.entries[index].file, header, *runs)
                            : RecordState::Missing;
    const char* why = state == RecordState::Missing    ? "No best run of this level to watch yet"
                      : state == RecordState::Outdated ? "The best run was made on an older version of this level"
                      : state == RecordState::Unreadable ? "The best run of this level cannot be read"
                                                         : nullptr;
    if (why) {
        recordNotice(why);
        return false;
    }
    // Replaced only after a good read, so a failed request leaves the earlier watch state as it
    // was.
    watch.runs = std::move(runs);
    watch.pending = true;
    watch.cursor = index;
    return true;
}

bool watchingRun() { return watch.active || watch.pending; }

bool stopWatchingOnKey() {
    if (!watch.active || game.menu) return false;
    bool any = game.mouseLeftDown != 0;
    for (uint8_t k : game.keys) any = any || k != 0;
    // A key still held from before the watch does not end it; one call must first see everything
    // up. Stopping is left to the caller, through finishWatch.
    if (!any) watch.armed = true;
    else if (watch.armed) return true;
    return false;
}
