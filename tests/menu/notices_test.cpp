// The notice line: each failure the player would otherwise miss shows its text on screen,
// and a notice goes once its time is over.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "app/config.h"
#include "app/notice.h"
#include "tests/menu/menu_fixture.h"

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
        game.level = new Level;
        game.player = new Player;
    }
};
}  // namespace

TEST_F(NoticeTest, EveryFailureToWriteOrLoadIsShownOnScreen) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* expected;
    } cases[] = {
        {"save", [] { saveRunningGame(); }, "Could not save the game"},
        {"level list", [] { saveLevelList(); }, "Could not write the level list"},
        {"settings", [] { writeConfig(); }, "Could not write game.cfg"},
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
