// SPDX-License-Identifier: GPL-3.0-or-later
// The notice line: each failure the player would otherwise miss shows its text on screen,
// and a notice goes once its time is over.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>

#include "play/config.h"
#include "play/input.h"
#include "play/notice.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/key_events.h"

using namespace menutest;

namespace {
struct NoticeTest : MenuTest {
    void SetUp() override {
        MenuTest::SetUp();
        clearNotice();
    }
    void TearDown() override {
        chmod(dir.c_str(), 0755);
        chmod((dir / "data").c_str(), 0755);
        clearNotice();
        MenuTest::TearDown();
    }

    // No file of the player's can be written here. Root ignores the permissions, so the
    // names the writers put their new files under are taken by folders as well.
    void makeReadOnly() {
        for (const char* blocked : {"game.cfg.new", "data/save.dat.new", "data/levels_easy.txt.new"})
            fs::create_directories(dir / blocked);
        chmod((dir / "data").c_str(), 0555);
        chmod(dir.c_str(), 0555);
    }

    std::string notice() const {
        const char* text = currentNotice(game);
        return text ? text : "";
    }

    void playSomeCave() {
        writeList("data/levels_easy.txt", {"ONE"});
        loadLevelList("data/levels_easy.txt");
        game.openLevel();
        game.givePlayer();
    }
};
}  // namespace

TEST_F(NoticeTest, EveryFailureToWriteOrLoadIsShownOnScreen) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* expected;
    } cases[] = {
        {"save", [] { saveRunningGame(); }, "Could not save the game in data/"},
        {"level list", [] { saveLevelList(); }, "Could not write the level list in data/"},
        {"settings", [] { writeConfig(); }, "Could not write game.cfg in the game folder"},
        {"load", [] { loadSavedGame(); }, "No saved game to load"},
    };
    playSomeCave();
    makeReadOnly();
    for (const Case& c : cases) {
        clearNotice();
        testing::internal::CaptureStdout();
        c.act();
        std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(notice(), c.expected) << c.what;
        EXPECT_FALSE(printed.empty()) << c.what << ": the standard-output line stays";
    }
    EXPECT_FALSE(fs::exists(dir / "data/save.dat"));
}

// A failed write names the folder: home as "~", a long path cut at its front to fit.
TEST_F(NoticeTest, AWriteFailureNamesItsFolderAndFitsTheScreen) {
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/ann", 1);
    showWriteFailure(game, "save the game", "/home/ann/.local/share/quarzel/data/save.dat");
    EXPECT_EQ(notice(), "Could not save the game in ...hare/quarzel/data/");
    EXPECT_LE(notice().size(), 48u);
    showWriteFailure(game, "write game.cfg", "/home/ann/q/game.cfg");
    EXPECT_EQ(notice(), "Could not write game.cfg in ~/q/");
    setenv("HOME", home.c_str(), 1);
}

// Over a cave the notice band lies in the cave's bottom row of wall and hides no other
// cell; over a menu it stays near the top.
TEST_F(NoticeTest, ANoticeOverACaveHidesNoCellButThoseOfTheBottomRow) {
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(screen, nullptr);
    game.screen = screen;
    auto rowsDrawn = [&] {
        std::pair<int, int> span{600, -1};
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (static_cast<uint32_t*>(screen->pixels)[y * screen->pitch / 4 + x] != 0) {
                    span.first = std::min(span.first, y);
                    span.second = std::max(span.second, y);
                }
        return span;
    };
    playSomeCave();
    showNotice(game, "Press R again to restart the cave");
    drawNotice(game);
    EXPECT_EQ(rowsDrawn(), (std::pair<int, int>{560, 599}));
    SDL_FillRect(screen, nullptr, 0);
    Menu over;
    game.menu = &over;
    drawNotice(game);
    game.menu = nullptr;
    EXPECT_LT(rowsDrawn().second, 100);
    game.screen = nullptr;
    SDL_FreeSurface(screen);
}

// A saved game from an earlier session is replaced only at a second press while the question
// shows; a key still held (Ctrl+S repeats) is no answer. Later saves of the session go at once.
TEST_F(NoticeTest, SavingOverAnEarlierSavedGameAsksOnce) {
    playSomeCave();
    writeFile(dir / "data/save.dat", "an earlier session's game");
    auto pressAKey = [] { qztest::tapKey(SDLK_s); };
    EXPECT_FALSE(saveRunningGame());
    EXPECT_EQ(notice(), "Save again to replace the saved game");
    EXPECT_FALSE(saveRunningGame());  // the same press, held
    EXPECT_EQ(readFile(dir / "data/save.dat"), "an earlier session's game");
    pressAKey();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(saveRunningGame());
    EXPECT_EQ(notice(), "Game saved");
    EXPECT_TRUE(saveRunningGame());  // this session's own save: no question
    testing::internal::GetCapturedStdout();
    EXPECT_NE(readFile(dir / "data/save.dat"), "an earlier session's game");
}

TEST_F(NoticeTest, ASaveThatWorkedSaysSo) {
    playSomeCave();
    EXPECT_TRUE(saveRunningGame());
    EXPECT_EQ(notice(), "Game saved");
    EXPECT_TRUE(fs::exists(dir / "data/save.dat"));
}

TEST_F(NoticeTest, ANoticeGoesOnceItsTimeIsOverAndTheNewestReplacesTheOld) {
    fakeTicks = 5000;
    showNotice(game, "first");
    showNotice(game, "second");  // shown at tick 5001: each reading moves the fake clock on
    fakeTicks = 5001 + NoticeShownFor - 10;
    EXPECT_EQ(notice(), "second");
    fakeTicks = 5001 + NoticeShownFor;
    EXPECT_EQ(notice(), "");
    fakeTicks = 5000;  // once gone it stays gone, even if the clock were read back
    EXPECT_EQ(notice(), "");
}
