// SPDX-License-Identifier: GPL-3.0-or-later
// The whole way of a best run: a shipped level played through the game's own input path
// (SDL events on the dummy driver, one frame loop pass at a time) with the keys of its
// solution, the record the game writes, the tool replaying that record, and the run
// watched again from the level selection without anything being written.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "gfx/animation.h"
#include "menu/menu.h"
#include "play/current_level.h"
#include "record/record_file.h"
#include "sim/cave.h"
#include "tests/record/record_fixture.h"

using namespace recordtest;

namespace {
constexpr const char* RecordOfEasy01 = "data/records/easy/data/level/easy01.txt";
// One frame per step: the clock reads the tick once a frame and each reading adds 1 ms.
constexpr int FrameTicks = StepLength - 1;
constexpr int MaxPlayFrames = 20000;

// The game folder's data, linked into the scratch folder; the lists are copies, since
// finishing a level writes them.
void linkGameData() {
    for (const auto& entry : fs::directory_iterator(fs::path(QZ_GAME_DIR) / "data")) {
        fs::path target = fs::path("data") / entry.path().filename();
        if (entry.path().extension() == ".txt") fs::copy_file(entry.path(), target);
        else fs::create_directory_symlink(entry.path(), target);
    }
}

void sendKey(int sym, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    SDL_PushEvent(&event);
}

int64_t fileTime(const char* path) {
    struct stat info{};
    return stat(path, &info) == 0 ? static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec : -1;
}

std::string runTool(const std::string& arguments) {
    std::string command = "cd '" QZ_GAME_DIR "' && ./quarzel-tool " + arguments;
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe)) output += chunk;
    pclose(pipe);
    return output;
}

struct GameRecordTest : RecordTest {
    FrameLoopState loop;
    std::unique_ptr<Solution> solution = std::make_unique<Solution>();
    uint8_t sent = HeldKey::None;

    static void SetUpTestSuite() { SDL_Init(SDL_INIT_VIDEO); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        RecordTest::SetUp();
        linkGameData();
        game.screen = SDL_SetVideoMode(800, 600, 16, 0);
        ASSERT_NE(game.screen, nullptr);
        std::string text = readFile(fs::path(QZ_SOURCE_DIR) / "data/solutions/easy01.txt");
        int bad = 0;
        ASSERT_TRUE(parseSolution(text.data(), text.size(), *solution, bad));
        testing::internal::CaptureStdout();
        loadCellTable(CellTableFile);
        game.scenario = 1;
        loadLevelList("data/levels_easy.txt");
        testing::internal::GetCapturedStdout();
        // Every frame loop pass runs, but draws nowhere: thousands of frames stay quick.
        game.screen = nullptr;
    }
    void TearDown() override {
        freeCellBitmaps();
        RecordTest::TearDown();
    }

    // A frame of play; a wait the last one asked for is over by then.
    void frame() {
        fakeTicks += FrameTicks + waitLeft(loop);
        runFrame(loop);
    }

    // Arrow key events for the keys the solution holds in `step`.
    void sendSolutionKeys(int64_t step) {
        uint8_t wanted = HeldKey::None;
        for (int i = 0, at = 0; i < solution->lineCount; at += solution->lines[i].count, ++i)
            if (step >= at && step < at + solution->lines[i].count) wanted = solution->lines[i].keys;
        constexpr struct {
            uint8_t bit;
            int key;
        } Arrows[] = {{HeldKey::Up, Key::Up}, {HeldKey::Down, Key::Down}, {HeldKey::Left, Key::Left},
                      {HeldKey::Right, Key::Right}};
        for (const auto& a : Arrows)
            if ((wanted & a.bit) != (sent & a.bit)) sendKey(a.key, (wanted & a.bit) != 0);
        sent = wanted;
    }

    // A key pressed and let go in the level selection, then frames until play begins.
    void playFromLevelSelection(int key) {
        closeAllMenus();
        openMenu(MenuId::SelectLevel);
        levelList.cursor = 0;
        sendKey(key, true);
        frame();
        sendKey(key, false);
        for (int i = 0; i < 200 && (game.menu || !game.level()); ++i) {
            sendKey(Key::Return, i % 2 == 0);  // past the level's help
            frame();
        }
        sendKey(Key::Return, false);
        frame();
    }

    // The solution's keys, step by step, until a menu opens.
    void playSolution() {
        playFromLevelSelection(Key::Return);
        for (int i = 0; i < MaxPlayFrames && !game.menu; ++i) {
            sendSolutionKeys(currentRecording().steps);
            frame();
        }
        sendSolutionKeys(-1);
        frame();
    }
};
}  // namespace

TEST_F(GameRecordTest, ASolvedShippedLevelLeavesARecordThatTheToolReplaysToTheSameSteps) {
    testing::internal::CaptureStdout();
    playSolution();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(headMenuId(), MenuId::EndOfLevel);  // the first best run is no new best time
    int64_t steps = currentRecording().steps;
    ASSERT_GT(steps, 0);
    RecordHeader header;
    auto runs = std::make_unique<Solution>();
    ASSERT_EQ(readRecord(RecordOfEasy01, "data/level/easy01.dat", header, *runs), RecordState::Kept);
    EXPECT_EQ(header.steps, steps);
    EXPECT_STREQ(header.level.data(), "data/level/easy01.dat");
    std::string absolute = fs::absolute(RecordOfEasy01).string();
    EXPECT_EQ(runTool("replay data/level/easy01.dat '" + absolute + "'"), "solved " + std::to_string(steps) + "\n");
    EXPECT_EQ(runTool("verify-records '" + fs::absolute("data/records").string() + "'"),
              absolute + ": solved " + std::to_string(steps) + "\n");

    // Watched from the level selection: the run plays to its end, then the selection returns.
    const std::string kept = readFile(RecordOfEasy01);
    const int64_t keptTime = fileTime(RecordOfEasy01);
    closeAllMenus();
    releaseCurrentLevel();
    playFromLevelSelection(Key::V);
    ASSERT_NE(game.level(), nullptr);
    ASSERT_TRUE(watchingRun());
    int maxCrystals = 0;
    for (int i = 0; i < MaxPlayFrames && watchingRun(); ++i) {
        frame();
        if (watchingRun()) maxCrystals = std::max(maxCrystals, game.cave->crystalsCollected);
    }
    EXPECT_EQ(maxCrystals, 6);
    EXPECT_EQ(headMenuId(), MenuId::SelectLevel);
    EXPECT_FALSE(watchingRun());
    EXPECT_EQ(readFile(RecordOfEasy01), kept);
    EXPECT_EQ(fileTime(RecordOfEasy01), keptTime);

    // Any key ends a watched run at once.
    playFromLevelSelection(Key::V);
    ASSERT_TRUE(watchingRun());
    for (int i = 0; i < 50; ++i) frame();
    sendKey(Key::Space, true);
    frame();  // the event arrives at the frame's end, the next frame reads it
    frame();
    sendKey(Key::Space, false);
    EXPECT_FALSE(watchingRun());
    ASSERT_NE(game.level(), nullptr);
    EXPECT_EQ(game.level()->demo, 1);  // the backdrop cave, as behind every menu
    EXPECT_EQ(headMenuId(), MenuId::SelectLevel);
}

// The solved mark is written when the level is completed: a player who quits on the
// end-of-level screen (window closed, F10) keeps it, as the best run is kept.
TEST_F(GameRecordTest, TheSolvedMarkIsWrittenWhenTheLevelIsCompleted) {
    testing::internal::CaptureStdout();
    playSolution();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(headMenuId(), MenuId::EndOfLevel);
    EXPECT_EQ(levelList.entries[0].solved, 1);
    std::string list = readFile("data/levels_easy.txt");
    EXPECT_EQ(list.rfind(std::to_string(solvedCode(levelList.entries[0].title)) + " data/level/easy01.dat", 0), 0u)
        << list.substr(0, 80);
}
