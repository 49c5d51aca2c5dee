// SPDX-License-Identifier: GPL-3.0-or-later
// Where the frame loop meets the menus: Escape and Ctrl+L during play, the menus that
// finishing or losing a level opens, and the main menu whenever nothing else is there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "app/main_loop.h"
#include "app/silence_notice.h"
#include "level/level.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_control.h"
#include "play/current_level.h"
#include "play/input.h"
#include "play/keys.h"
#include "play/notice.h"
#include "play/test_events.h"
#include "sim/cave.h"
#include "sound/sound_play.h"
#include "sound/sound_system.h"
#include "tests/menu/menu_fixture.h"

using namespace menutest;

namespace {
constexpr uint32_t FrameTime = 20;  // ms of game clock per frame

struct FrameHookTest : MenuTest {
    FrameLoopState loop;

    static void SetUpTestSuite() { SDL_Init(SDL_INIT_VIDEO); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        MenuTest::SetUp();
        useGameMenus();
        game.screen = SDL_SetVideoMode(800, 600, 16, 0);
        ASSERT_NE(game.screen, nullptr);
        writeList("data/levels_easy.txt", {"ONE", "TWO"});
        testing::internal::CaptureStdout();
        loadLevelList("data/levels_easy.txt");
        testing::internal::GetCapturedStdout();
        game.givePlayer();
    }

    void play(int index) {
        game.levelIndex = index;
        replaceCurrentLevel(levelList.entries[index].file);
    }

    // The chain of open menus, head first.
    std::vector<int> openMenus() const {
        std::vector<int> ids;
        for (const Menu* m = game.menu; m; m = m->next) ids.push_back(m->id);
        return ids;
    }
};
}  // namespace

TEST_F(FrameHookTest, EscapeDuringPlayOpensTheInGameMenuOncePerPress) {
    play(0);
    press(Key::Escape);
    handleHotKeys(loop);
    EXPECT_EQ(openMenus(), std::vector<int>{MenuId::InGame});
    EXPECT_EQ(game.keys[Key::Escape], 0);
    press(Key::Escape);  // with a menu open the menu reads Escape itself
    handleHotKeys(loop);
    EXPECT_EQ(openMenus(), std::vector<int>{MenuId::InGame});
}

TEST_F(FrameHookTest, ControlLLoadsTheSavedGameOnlyWhilePlaying) {
    play(1);
    game.scenario = 1;
    game.level()->saveLevel(SavedGameFile);
    play(0);
    press(Key::LeftControl);
    press(Key::L);
    openMenu(MenuId::InGame);
    handleHotKeys(loop);
    EXPECT_EQ(game.levelIndex, 0);  // a menu is open: nothing loads
    closeAllMenus();
    testing::internal::CaptureStdout();
    handleHotKeys(loop);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_STREQ(game.level()->title.data(), "TWO\n");
}

TEST_F(FrameHookTest, FinishingOrLosingALevelOpensItsMenus) {
    struct Case {
        int index;
        bool solved, dead;
        std::vector<int> menus;
    } cases[] = {
        {0, true, false, {MenuId::EndOfLevel}},
        {1, true, false, {MenuId::EndOfGame}},
        {0, false, true, {MenuId::GameOver}},
        {0, true, true, {MenuId::GameOver}},  // finished by a dead player: a death, as every driver says
        {0, false, false, {}},
    };
    for (const Case& c : cases) {
        closeAllMenus();
        play(c.index);
        game.player()->dead = c.dead ? 1 : 0;
        game.cave->crystalsCollected = c.solved ? game.level()->crystalsNeeded : 0;
        samplesPlayed.clear();
        runFrame(loop);
        EXPECT_EQ(openMenus(), c.menus) << c.index << c.solved << c.dead;
        EXPECT_EQ(std::count(samplesPlayed.begin(), samplesPlayed.end(), 10), c.dead ? 1 : 0);
    }
}

TEST_F(FrameHookTest, WithNeitherMenuNorLevelTheMainMenuReturnsWithItsCave) {
    writeFile(dir / "data/level/main.dat", levelText("BACKDROP"));
    ASSERT_EQ(game.level(), nullptr);
    runFrame(loop);
    EXPECT_EQ(openMenus(), std::vector<int>{MenuId::Main});
    ASSERT_NE(game.level(), nullptr);
    EXPECT_STREQ(game.level()->title.data(), "BACKDROP\n");
}

TEST_F(FrameHookTest, TheCaveDoesNotMoveWhileAMenuIsOpen) {
    play(0);
    press(Key::Down);  // the crystal right below the start would be collected
    openMenu(MenuId::InGame);
    for (int i = 0; i < 40; ++i) {
        fakeTicks += 20;
        runFrame(loop);
        press(Key::Down);
    }
    EXPECT_EQ(game.player()->row, 1);
    EXPECT_EQ(game.cave->crystalsCollected, 0);
}

// The screens any key continues from take Escape as that key: the same press must not go on
// to open the in-game menu over the cave it has just started.
TEST_F(FrameHookTest, EscapeThatClosesTheLevelHelpOpensNoGameMenu) {
    play(0);
    openMenu(MenuId::GameHelp);
    auto sendEscape = [](bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&event);
    };
    auto frame = [this] {
        fakeTicks += FrameTime;
        runFrame(loop);
    };
    game.screen = nullptr;  // frames run in full but draw nowhere
    testing::internal::CaptureStdout();
    for (int i = 0; i < 50; ++i) frame();  // past the grace that ignores early keys
    ASSERT_EQ(openMenus(), std::vector<int>{MenuId::GameHelp});
    sendEscape(true);
    for (int i = 0; i < 5; ++i) frame();  // the key is held for a few frames
    sendEscape(false);
    frame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(openMenus(), std::vector<int>{});
}

// A wait is a state of the frame loop, not a sleep inside a frame: the frame that asked
// for it ends, the turns until it is over do nothing (no input read, the game clock
// held), then the input that came meanwhile is read and the next frame runs.
TEST_F(FrameHookTest, AWaitHoldsTheNextFrameBackAndItsTimeNeverReachesTheGameClock) {
    play(0);
    game.screen = nullptr;
    press(Key::Escape);
    fakeTicks += FrameTime;
    testing::internal::CaptureStdout();
    runFrame(loop);
    ASSERT_EQ(openMenus(), std::vector<int>{MenuId::InGame});
    ASSERT_EQ(loop.waitFor, HotKeyWait);
    const uint32_t now = game.now, frames = loop.frames;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&event);
    fakeTicks += HotKeyWait - 2 * FrameTime;
    runFrame(loop);
    EXPECT_EQ(loop.frames, frames);  // held back: nothing polled, nothing run
    EXPECT_EQ(game.keys[Key::F1], 0);
    EXPECT_GT(waitLeft(loop), 0u);
    fakeTicks += 3 * FrameTime;
    runFrame(loop);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(loop.frames, frames + 2);  // the waited frame's poll, then a whole frame
    EXPECT_EQ(openMenus(), std::vector<int>{MenuId::Help});  // F1, read once the wait was over
    EXPECT_LT(game.now - now, FrameTime);  // the ticks of a few reads, not the wait
}

// P and Pause pause play as Escape does, and so does the window losing the focus (the
// cave ran on unwatched); the keys held then are let go, as no release will come.
TEST_F(FrameHookTest, PauseKeysAndALostFocusOpenThePausedMenu) {
    for (int key : {Key::P, Key::Pause}) {
        closeAllMenus();
        play(0);
        press(key);
        handleHotKeys(loop);
        EXPECT_EQ(openMenus(), std::vector<int>{MenuId::InGame}) << key;
        EXPECT_EQ(game.keys[key], 0);
    }
    closeAllMenus();
    play(0);
    press(Key::Down);
    SDL_Event e{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = 0;
    e.active.state = SDL_APPINPUTFOCUS;
    handleInputEvent(e);
    EXPECT_EQ(game.keys[Key::Down], 0);
    handleHotKeys(loop);
    EXPECT_EQ(openMenus(), std::vector<int>{MenuId::InGame});
    closeAllMenus();
    handleHotKeys(loop);  // once per loss
    EXPECT_EQ(openMenus(), std::vector<int>{});
}

// Ctrl+N finishes the cave only for tests (QZ_TEST_EVENTS=1), never in a player's game.
TEST_F(FrameHookTest, ControlNFinishesACaveOnlyUnderTheTestSwitch) {
    game.screen = nullptr;
    for (bool tests : {false, true}) {
        closeAllMenus();
        setenv("QZ_TEST_EVENTS", tests ? "1" : "0", 1);
        initTestEvents();
        play(0);
        press(Key::LeftControl);
        press(Key::N);
        testing::internal::CaptureStdout();
        runFrame(loop);
        testing::internal::GetCapturedStdout();
        release(Key::LeftControl);
        release(Key::N);
        EXPECT_EQ(openMenus(), tests ? std::vector<int>{MenuId::EndOfLevel} : std::vector<int>{}) << tests;
    }
    unsetenv("QZ_TEST_EVENTS");
    initTestEvents();
}

// Without an audio device the player is told once on screen, not only on standard output.
TEST_F(FrameHookTest, NoAudioDeviceIsToldOnceOnScreen) {
    game.screen = nullptr;
    play(0);
    SoundSystem* sound = new SoundSystem();
    bool wasOpen = sound->deviceOpen;
    sound->deviceOpen = false;
    gameSound = sound;
    clearNotice();
    testing::internal::CaptureStdout();
    runFrame(loop);
    ASSERT_NE(currentNotice(game), nullptr);
    EXPECT_STREQ(currentNotice(game), "No audio device: the game plays silently");
    clearNotice();
    runFrame(loop);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(currentNotice(game), nullptr);  // once
    gameSound = nullptr;
    sound->deviceOpen = wasOpen;
    delete sound;
}

// The music's silence names its cause: the SoundFont tried (cut at its front to fit the
// screen), or, the file being there, the missing output.
TEST_F(FrameHookTest, TheMusicSilenceLineNamesTheSoundFontTried) {
    EXPECT_EQ(musicSilenceText("/usr/share/sounds/sf2/x.sf2", false), "No SoundFont at /usr/share/sounds/sf2/x.sf2");
    std::string cut = musicSilenceText("/home/someone/with/a/very/long/folder/name/fonts/piano.sf2", false);
    EXPECT_EQ(cut, "No SoundFont at ...g/folder/name/fonts/piano.sf2");
    EXPECT_LE(cut.size(), 48u);
    EXPECT_EQ(musicSilenceText("/a.sf2", true), "Music is silent: no audio output for it");
}

// A timed level counts its play time down only while the cave runs: an open menu stops it,
// and the frame whose step uses up the last of it ends the attempt with the game-over menu
// saying "OUT OF TIME" (a death keeps the menu file's own caption).
TEST_F(FrameHookTest, RunningOutOfTimeOpensTheGameOverMenuSayingSo) {
    writeFile(dir / "data/level/l0.dat", levelText("TIMED", "TIME 1\n"));
    game.screen = nullptr;
    play(0);
    auto frame = [this] {
        fakeTicks += FrameTime;
        runFrame(loop);
    };
    testing::internal::CaptureStdout();
    frame();  // the first frame starts the clock and runs no step
    for (int i = 0; i < 10; ++i) frame();
    int32_t left = game.level()->timeLeft;
    EXPECT_LT(left, 1000);
    EXPECT_GT(left, 0);
    openMenu(MenuId::InGame);
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(game.level()->timeLeft, left);  // paused
    closeAllMenus();
    for (int i = 0; i < 100 && openMenus().empty(); ++i) frame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(game.level()->timeLeft, 0);
    ASSERT_EQ(openMenus(), std::vector<int>{MenuId::GameOver});
    EXPECT_STREQ(game.menu->items[0].text, "OUT OF TIME");
    EXPECT_EQ(game.player()->dead, 0);

    closeAllMenus();
    play(0);
    game.player()->dead = 1;
    runFrame(loop);
    ASSERT_EQ(openMenus(), std::vector<int>{MenuId::GameOver});
    EXPECT_STRNE(game.menu->items[0].text, "OUT OF TIME");
}
