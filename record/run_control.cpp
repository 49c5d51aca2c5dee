// SPDX-License-Identifier: GPL-3.0-or-later
// Every play is stepped here one 20 ms step at a time through the game's one step
// function, exactly as the replay plays a solution, so the recording of a play replays to
// the same cave: the rules of a step see the cave's own clock, not the time of the frame
// that happened to run it.
#include "record/run_control.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "archive/file_functions.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/level_list.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/test_events.h"
#include "record/best_times.h"
#include "record/play_run.h"
#include "record/record_file.h"
#include "record/record_notice.h"
#include "sim/cave.h"
#include "sim/crystal_supply.h"

namespace {
// Steps the cave until its clock has caught up with the frame, records the player's keys and
// decides whether a completed play replaces the kept best run. A level whose clock has not started
// first gets its play set up; later frames feed it a watched run's keys or the held ones. This one
// PlayRun carries recording, history and flags between those calls, and the rewind and watch code
// reach it through playRun. The best-run queries answer from what the last keepBestRun left here.
PlayRun run;

void keepStartState() {
    std::vector<uint8_t> bytes = readWholeFile(loadedLevelPath(), MaxLevelBytes);
    // The hash is of the level file's bytes, not of the cave in memory. An empty read gives 0,
    // which worthKeeping refuses.
    run.startHash = bytes.empty() ? 0 : withRuleTimings(hashBytes(bytes.data(), bytes.size()));
    run.listIndex = game.levelIndex;
    auto start = std::make_unique<Cave>();
    copyGameCave(*start);
    run.history.begin(*start);
}

// The first frame of a freshly loaded level starts the cave's clock at 0 and runs no step.
void beginPlay() {
    const char* path = loadedLevelPath();
    // Asked before run.active is set, since a watched run must not count as the player's own play.
    bool watched = beginWatchIfPending(game.levelIndex, path);
    run.recording.begin(path, std::strcmp(path, SavedGameFile) == 0);
    run.active = !game.level()->demo && !watched;
    run.unfair = false;
    // Replaces StepClockNotStarted, so the next runPlaySteps goes on to step instead of beginning
    // the play again.
    game.level()->stepClock = 0;
    run.alignClock(game.now, 0);
    run.hinted = false;
    keepStartState();
    upkeepCaveScreen();
}

bool playOver() { return currentOutcome() != PlayOutcome::Running; }

// Strictly less: with 20 ms steps, a clock at 0 and play time 50 run three steps, to 60, and no
// more is due until play time passes 60.
bool stepDue(uint32_t frameNow) { return game.level()->stepClock < run.playTime(frameNow); }

PlayFrame runWatchedSteps(uint32_t frameNow) {
    // Once the end is marked no step runs; the last picture stays until the linger time is over.
    if (watchEnded()) return watchLingerOver(frameNow) ? PlayFrame::WatchOver : PlayFrame::Watched;
    while (stepDue(frameNow) && !playOver() && watchedRunLeft()) stepGameCave(nextWatchedKeys());
    if (!watchedRunLeft() || playOver()) markWatchEnded(frameNow);
    return PlayFrame::Watched;
}

void runPlayedSteps(uint32_t frameNow) {
    while (stepDue(frameNow)) {
        // Read once per step, so the step and the recording get the same keys even if the held
        // keys change.
        uint8_t keys = heldKeyBits();
        stepGameCave(keys);
        // Recorded after the step, because the history may copy the cave as the step left it, and
        // before the outcome test, so the deciding step is in the recording too.
        if (run.active) recordPlayedStep(keys);
        if (playOver()) break;
        levelBeyondCompletion();  // judged after every step, as the replay judges
    }
}

void currentDate(char* out, std::size_t capacity) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, hence the
    // fallback text.
    if (!localtime_r(&now, &local) || std::strftime(out, capacity, "%Y-%m-%d %H:%M", &local) == 0)
        std::snprintf(out, capacity, "unknown");
}

bool worthKeeping() {
    // The order matters: isListedLevel must pass before the list is indexed, so a listIndex of -1
    // never reaches the entries. The name test then refuses a play whose source is not the file
    // now at that index.
    return run.active && !run.unfair && !run.recording.fromSavedGame && !run.recording.full && !run.recording.capped &&
           run.recording.steps > 0 && run.startHash != 0 && isListedLevel(run.listIndex) &&
           std::strcmp(levelList.entries[run.listIndex].file, run.recording.source.data()) == 0;
}

bool writeBestRun(const char* path) {
    char comments[RecordPathSize + 128], date[RecordDateSize];
    currentDate(date, sizeof date);
    recordComments(run.recording.source.data(), run.startHash, run.recording.steps, date, comments, sizeof comments,
                   run.hinted);
    if (writeRecordFile(path, run.recording, comments)) return true;
    char notice[RecordPathSize + 48];
    std::snprintf(notice, sizeof notice, "I cannot write the best run %s", path);
    recordNotice(notice);
    return false;
}
}  // namespace

PlayRun& playRun() { return run; }

const Recording& currentRecording() { return run.recording; }

void recordPlayedStep(uint8_t keys) {
    run.recording.addStep(keys);
    // addStep has already counted this step. With a spacing of 50, copies would be taken after
    // steps 50, 100 and so on.
    if (run.recording.steps % run.history.spacing() != 0) return;
    auto kept = std::make_unique<Cave>();
    copyGameCave(*kept);
    run.history.afterStep(run.recording.steps, *kept);
}

void beginPlayOfCurrentCave(const char* source) {
    run.recording.begin(source, false);
    run.active = true;
    run.unfair = run.hinted = false;
    run.startHash = 0;
    run.listIndex = -1;  // no entry of a list: never a best run
    auto start = std::make_unique<Cave>();
    copyGameCave(*start);
    run.history.begin(*start);
}

void endPlayOfCurrentCave() {
    run.active = false;
    run.history.clear();
}

PlayFrame runPlaySteps() {
    if (!game.level()) return PlayFrame::Played;
    if (game.level()->stepClock == StepClockNotStarted) {
        beginPlay();
        return watchActive() ? PlayFrame::Watched : PlayFrame::Played;
    }
    upkeepCaveScreen();
    // Taken once, so all steps of this frame catch up to the same moment.
    uint32_t frameNow = game.now;
    if (watchActive()) return runWatchedSteps(frameNow);
    runPlayedSteps(frameNow);
    return PlayFrame::Played;
}

void markPlayUnfair() { run.unfair = true; }
void markPlayHinted() { run.hinted = true; }

bool keepBestRun() {
    run.newBest = run.previousBest = 0;  // what the last completion gave, not an older one
    run.firstSolve = false;
    if (!worthKeeping()) return false;
    char path[RecordPathSize], written[RecordPathSize];
    if (!recordPathOfEntry(run.listIndex, path, sizeof path) ||
        !recordWritePathOfEntry(run.listIndex, written, sizeof written))
        return false;
    auto runs = std::make_unique<Solution>();
    RecordHeader kept;
    RecordState state = readRecord(path, run.recording.source.data(), kept, *runs);
    // Only a Kept record is compared, and a tie leaves it in place. Against 500 kept steps, 500 is
    // refused, while 480 gives newBest 480 and previousBest 500. A record in another state is
    // replaced without comparison.
    bool beaten = state == RecordState::Kept && run.recording.steps < kept.steps;
    if (state == RecordState::Kept && !beaten) return false;
    // The results are filled in only after the write succeeds, so a failed one leaves them at 0.
    if (!writeBestRun(written)) return false;
    testEvent("record %s %lld", written, static_cast<long long>(run.recording.steps));
    forgetBestTimes();
    run.newBest = run.recording.steps;
    run.previousBest = beaten ? kept.steps : 0;
    run.firstSolve = state == RecordState::Missing;
    // Also false when a run was kept without beating one; newBest and firstSolve tell those cases
    // apart.
    return beaten;
}

int64_t newBestSteps() { return run.newBest; }
int64_t previousBestSteps() { return run.previousBest; }
int64_t playClockSteps() {
    if (!run.active || watchActive()) return -1;
    const Recording& r = run.recording;
    int64_t idle = 0;
    int line = 0;
    // Skips only the idle lines before the first move; later pauses count. With 30 idle steps and
    // then 12 with a key held, the clock reads 12. If every line is idle it stays -1.
    for (; line < r.lineCount() && r.line(line).keys == HeldKey::None; ++line) idle += r.line(line).count;
    return line < r.lineCount() ? r.steps - idle : -1;
}

int64_t firstSolveSteps() { return run.firstSolve ? run.newBest : 0; }
