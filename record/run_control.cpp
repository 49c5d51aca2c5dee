// Every play is stepped here one 20 ms step at a time, exactly as the replay plays a
// solution, so the recording of a play replays to the same cave: the rules of a step see
// the time of that step, not the time of the frame that happened to run it.
#include "record/run_control.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "app/game_state.h"
#include "app/keys.h"
#include "app/test_events.h"
#include "archive/file_functions.h"
#include "level/level.h"
#include "level/level_file.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_control.h"
#include "record/best_times.h"
#include "record/record_file.h"
#include "record/record_notice.h"
#include "record/recording.h"
#include "sim/cave_object.h"
#include "sim/crystal_supply.h"
#include "sim/player.h"
#include "sim/replay.h"
#include "sim/world_step.h"

namespace {
constexpr std::array<int, 4> ArrowKeys = {Key::Up, Key::Down, Key::Left, Key::Right};

// The state the play began in, so it can be loaded again for a rewind.
struct PlayStart {
    std::array<char, MaxLevelBytes> text{};
    std::size_t size = 0;  // 0: not kept (unreadable or too large), no rewind
    uint64_t hash = 0;
    Player player;
    int32_t clock = 0;  // the step clock when the play began
    int32_t listIndex = -1;
    int32_t graphicSet = NoKeptGraphicSet;  // the picture set a RANDOM_GRAPHIC line drew
};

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

struct PlayRun {
    Recording recording;
    PlayStart start;
    Watch watch;
    bool active = false;
    bool unfair = false;
    int64_t newBest = 0;
    int64_t previousBest = 0;
    bool firstSolve = false;  // the last completion was the level's first kept run
};
PlayRun run;

bool held(int key) { return game.keys[key] != 0; }

// The replay writes each step's keys into the key table; the keys really held come back after.
struct HeldArrows {
    std::array<uint8_t, ArrowKeys.size()> saved{};
    HeldArrows() {
        for (std::size_t i = 0; i < ArrowKeys.size(); ++i) saved[i] = game.keys[ArrowKeys[i]];
    }
    ~HeldArrows() {
        for (std::size_t i = 0; i < ArrowKeys.size(); ++i) game.keys[ArrowKeys[i]] = saved[i];
    }
};

void keepStartState() {
    const char* path = loadedLevelPath();
    std::vector<uint8_t> bytes = readWholeFile(path, MaxLevelBytes);
    run.start.size = bytes.size();
    if (!bytes.empty()) std::memcpy(run.start.text.data(), bytes.data(), bytes.size());
    run.start.hash = bytes.empty() ? 0 : hashBytes(bytes.data(), bytes.size());
    run.start.player = game.player ? *game.player : Player{};
    run.start.listIndex = game.levelIndex;
    run.start.graphicSet = game.level->graphicSet;
}

void beginWatch() {
    testEvent("watch %d", run.watch.cursor);
    run.watch.pending = false;
    run.watch.active = true;
    run.watch.armed = false;
    run.watch.ended = false;
    run.watch.line = 0;
    run.watch.stepInLine = 0;
}

// The first frame of a freshly loaded level starts the step clock and runs no step.
void beginPlay() {
    run.watch.active = false;
    const char* path = loadedLevelPath();
    bool watched = run.watch.pending && isListedLevel(run.watch.cursor) && game.levelIndex == run.watch.cursor &&
                   std::strcmp(levelList.entries[run.watch.cursor].file, path) == 0;
    run.watch.pending = false;
    if (watched) beginWatch();
    run.recording.begin(path, std::strcmp(path, SavedGameFile) == 0);
    run.active = !game.level->demo;
    run.unfair = false;
    keepStartState();
    updateLevel();
    run.start.clock = game.level->stepClock;
}

bool watchedRunLeft() {
    const Solution& runs = *run.watch.runs;
    return run.watch.line < runs.lineCount;
}

uint8_t nextWatchedKeys() {
    const SolutionLine& line = run.watch.runs->lines[run.watch.line];
    uint8_t keys = line.keys;
    if (++run.watch.stepInLine >= line.count) {
        ++run.watch.line;
        run.watch.stepInLine = 0;
    }
    return keys;
}

void endWatch() {
    testEvent("watched %d", run.watch.cursor);
    run.watch.active = false;
    run.active = false;
    replaceCurrentLevel(MainLevelFile);  // the backdrop the level selection was shown over
    delete game.player;
    game.player = nullptr;
    game.keys.fill(0);
    game.mouseLeftDown = 0;
    openMenu(MenuId::SelectLevel);
    if (isListedLevel(run.watch.cursor)) levelList.cursor = run.watch.cursor;
}

// One step as the replay runs it, at the step's own time.
void stepOnce(uint8_t keys) {
    game.now = static_cast<uint32_t>(game.level->stepClock);
    replayStep(keys);
}

bool playOver() { return levelCompleted() || playerDied(); }

void runWatchedSteps(uint32_t frameNow) {
    if (run.watch.ended) {
        if (frameNow - run.watch.endedAt >= WatchLinger) endWatch();
        return;
    }
    HeldArrows real;
    while (game.level->stepClock < static_cast<int32_t>(frameNow) && watchedRunLeft() && !playOver())
        stepOnce(nextWatchedKeys());
    game.now = frameNow;
    if (!watchedRunLeft() || playOver()) {
        run.watch.ended = true;
        run.watch.endedAt = frameNow;
    }
}

void runPlayedSteps(uint32_t frameNow) {
    while (game.level->stepClock < static_cast<int32_t>(frameNow)) {
        uint8_t keys = heldKeyBits();
        stepOnce(keys);
        if (run.active) run.recording.addStep(keys);
        if (playOver()) break;
        levelBeyondCompletion();  // judged after every step, as the replay judges

    }
    game.now = frameNow;
}

// Nothing sounds and no music starts while the cave is replayed behind the player's back.
struct Silence {
    SoundSystem* sound = game.sound;
    int32_t music = game.musicOn;
    Silence() {
        game.sound = nullptr;
        game.musicOn = 0;
    }
    ~Silence() {
        game.sound = sound;
        game.musicOn = music;
    }
};

void replayFromStart(int64_t steps) {
    Silence silence;
    HeldArrows real;
    releaseCurrentLevel();
    game.level = new Level;
    loadLevelFromText(run.start.text.data(), run.start.size, run.start.graphicSet);
    if (game.player) *game.player = run.start.player;
    game.now = static_cast<uint32_t>(run.start.clock);
    beginReplay();
    const Solution& runs = run.recording.runs;
    int64_t played = 0;
    for (int i = 0; i < runs.lineCount && played < steps; ++i)
        for (int32_t n = 0; n < runs.lines[i].count && played < steps; ++n, ++played) replayStep(runs.lines[i].keys);
}

void currentDate(char* out, std::size_t capacity) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local) || std::strftime(out, capacity, "%Y-%m-%d %H:%M", &local) == 0)
        std::snprintf(out, capacity, "unknown");
}

bool worthKeeping() {
    return run.active && !run.unfair && !run.watch.active && !run.recording.fromSavedGame && !run.recording.full &&
           run.recording.steps > 0 && run.start.size > 0 && isListedLevel(run.start.listIndex) &&
           std::strcmp(levelList.entries[run.start.listIndex].file, run.recording.source.data()) == 0;
}

bool writeBestRun(const char* path) {
    char comments[RecordPathSize + 128], date[RecordDateSize];
    currentDate(date, sizeof date);
    recordComments(run.recording.source.data(), run.start.hash, run.recording.steps, date, comments, sizeof comments);
    if (writeRecordFile(path, run.recording, comments)) return true;
    char notice[RecordPathSize + 48];
    std::snprintf(notice, sizeof notice, "I cannot write the best run %s", path);
    recordNotice(notice);
    return false;
}
}  // namespace

const Recording& currentRecording() { return run.recording; }

bool runPlaySteps() {
    if (!game.level) return true;
    if (game.level->stepClock == StepClockNotStarted) {
        beginPlay();
        return !run.watch.active;
    }
    uint32_t frameNow = game.now;
    if (run.watch.active) {
        runWatchedSteps(frameNow);
        return false;
    }
    runPlayedSteps(frameNow);
    return true;
}

bool rewindPlay(int64_t steps) {
    if (!run.active || run.watch.active || run.start.size == 0 || !game.level || run.recording.full) return false;
    int64_t target = run.recording.steps - steps;
    run.recording.truncate(target < 0 ? 0 : target);
    replayFromStart(run.recording.steps);
    game.now = static_cast<uint32_t>(game.level->stepClock);
    menuControl.savedTick = game.now;  // a menu that closes now goes back to this moment
    testEvent("rewind %lld", static_cast<long long>(run.recording.steps));
    return true;
}

void rewindOnBackspace() {
    if (!held(Key::Backspace) || game.menu || !game.level) return;
    rewindPlay(RewindSteps);
    waitMs(RewindRepeatWait);
}

void markPlayUnfair() { run.unfair = true; }

bool keepBestRun() {
    run.newBest = run.previousBest = 0;  // what the last completion gave, not an older one
    run.firstSolve = false;
    if (!worthKeeping()) return false;
    char path[RecordPathSize];
    if (!recordPathOfEntry(run.start.listIndex, path, sizeof path)) return false;
    auto runs = std::make_unique<Solution>();
    RecordHeader kept;
    RecordState state = readRecord(path, run.recording.source.data(), kept, *runs);
    bool beaten = state == RecordState::Kept && run.recording.steps < kept.steps;
    if (state == RecordState::Kept && !beaten) return false;
    if (!writeBestRun(path)) return false;
    testEvent("record %s %lld", path, static_cast<long long>(run.recording.steps));
    forgetBestTimes();
    run.newBest = run.recording.steps;
    run.previousBest = beaten ? kept.steps : 0;
    run.firstSolve = state == RecordState::Missing;
    return beaten;
}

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
    run.watch.runs = std::move(runs);
    run.watch.pending = true;
    run.watch.cursor = index;
    return true;
}

bool watchingRun() { return run.watch.active || run.watch.pending; }

void stopWatchingOnKey() {
    if (!run.watch.active || game.menu) return;
    bool any = game.mouseLeftDown != 0;
    for (uint8_t k : game.keys) any = any || k != 0;
    if (!any) run.watch.armed = true;
    else if (run.watch.armed) endWatch();
}

int64_t newBestSteps() { return run.newBest; }
int64_t previousBestSteps() { return run.previousBest; }
int64_t playClockSteps() {
    if (!run.active || run.watch.active) return -1;
    const Solution& runs = run.recording.runs;
    int64_t idle = 0;
    int line = 0;
    for (; line < runs.lineCount && runs.lines[line].keys == HeldKey::None; ++line) idle += runs.lines[line].count;
    return line < runs.lineCount ? run.recording.steps - idle : -1;
}

int64_t firstSolveSteps() { return run.firstSolve ? run.newBest : 0; }
