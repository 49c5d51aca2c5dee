// SPDX-License-Identifier: GPL-3.0-or-later
// Polling the SDL queue: a press released before the next frame still shows for one frame,
// and the window's close request becomes the game's quit request.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>

#include "play/game_state.h"
#include "play/input.h"
#include "play/keys.h"
#include "play/quit_request.h"
#include "play/test_events.h"

namespace {
// SDL's video part is started once for the whole suite because the event queue these tests push
// into comes with it.
struct PollInputTest : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override {
        game = GameState{};
        // One poll empties the queue but may hold a release back for the next frame, so a second
        // poll lets that release act. The quit request is cleared last because a leftover SDL_QUIT
        // would raise it during these polls.
        pollInput();  // nothing left over from another test
        pollInput();
        clearQuitRequest();
    }
    void TearDown() override { clearQuitRequest(); }
    static void push(Uint8 type, int key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = static_cast<SDLKey>(key);
        SDL_PushEvent(&e);
    }
    static void pushButton(Uint8 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&e);
    }
};
}  // namespace

// All four events are taken by the first poll. The second finds nothing new and just applies the
// two releases that were held back.
TEST_F(PollInputTest, AQuickPressShowsForOneFrame) {
    push(SDL_KEYDOWN, Key::Return);
    push(SDL_KEYUP, Key::Return);
    pushButton(SDL_MOUSEBUTTONDOWN);
    pushButton(SDL_MOUSEBUTTONUP);
    pollInput();
    EXPECT_EQ(game.keys[Key::Return], 1);
    EXPECT_EQ(game.mouseLeftDown, 1);
    pollInput();
    EXPECT_EQ(game.keys[Key::Return], 0);
    EXPECT_EQ(game.mouseLeftDown, 0);
}

// A chord split over two polls: Control went down in one, the letter's press and both
// releases came in the next. The frame after it must see the chord; only a modifier's
// release waits for another key's press, an arrow's does not.
TEST_F(PollInputTest, AChordWhoseControlWentDownAPollEarlierStillShowsWhole) {
    for (int modifier : {Key::LeftControl, Key::RightControl, Key::LeftAlt}) {
        push(SDL_KEYDOWN, modifier);
        pollInput();
        push(SDL_KEYDOWN, Key::N);
        push(SDL_KEYUP, modifier);
        push(SDL_KEYUP, Key::N);
        pollInput();
        EXPECT_EQ(game.keys[modifier], 1) << modifier;
        EXPECT_EQ(game.keys[Key::N], 1) << modifier;
        pollInput();
        EXPECT_EQ(game.keys[modifier], 0) << modifier;
        EXPECT_EQ(game.keys[Key::N], 0) << modifier;
    }
    push(SDL_KEYDOWN, Key::Right);
    pollInput();
    push(SDL_KEYDOWN, Key::Down);
    push(SDL_KEYUP, Key::Right);
    pollInput();
    EXPECT_EQ(game.keys[Key::Right], 0);
    EXPECT_EQ(game.keys[Key::Down], 1);
    push(SDL_KEYUP, Key::Down);
    pollInput();
}

// The second poll is the real check: a release still pending from the first would drop the key
// here, so the later press must have cancelled it.
TEST_F(PollInputTest, AKeyPressedAgainBeforeTheFrameStaysHeld) {
    push(SDL_KEYDOWN, Key::Right);
    push(SDL_KEYUP, Key::Right);
    push(SDL_KEYDOWN, Key::Right);
    pollInput();
    pollInput();
    EXPECT_EQ(game.keys[Key::Right], 1);
}

// The press has already been seen for a frame, so its release needs no delay.
TEST_F(PollInputTest, AReleaseOfAKeyHeldSinceAnEarlierFrameActsAtOnce) {
    push(SDL_KEYDOWN, Key::Left);
    pollInput();
    push(SDL_KEYUP, Key::Left);
    pollInput();
    EXPECT_EQ(game.keys[Key::Left], 0);
}

TEST_F(PollInputTest, TheCloseButtonAsksTheGameToQuit) {
    EXPECT_FALSE(quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    pollInput();
    EXPECT_TRUE(quitRequested());
}

// By default each of these signals ends the process, so catchQuitSignals must come before the
// first raise.
TEST_F(PollInputTest, ATerminationSignalOnlyRaisesTheQuitRequest) {
    catchQuitSignals();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        clearQuitRequest();
        std::raise(signal);  // the test goes on: the handler only notes it
        EXPECT_TRUE(quitRequested()) << signal;
    }
}

// The end-to-end tests wait for these lines: a press the game saw, a release in the poll
// that handles it (a quick one a poll later), and the keyboard focus the window got.
TEST_F(PollInputTest, ButtonsAndTheFocusAreReportedToTestsWhenTheyAreHandled) {
    setenv("QZ_TEST_EVENTS", "1", 1);
    initTestEvents();
    SDL_Event focus{};
    focus.type = SDL_ACTIVEEVENT;
    focus.active.gain = 1;
    focus.active.state = SDL_APPINPUTFOCUS;
    SDL_PushEvent(&focus);
    pushButton(SDL_MOUSEBUTTONDOWN);
    pushButton(SDL_MOUSEBUTTONUP);
    testing::internal::CaptureStdout();
    pollInput();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "qz-event: focus 1\nqz-event: button 1 down\n");
    testing::internal::CaptureStdout();
    pollInput();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "qz-event: button 1 up\n");
    focus.active.state = SDL_APPMOUSEFOCUS;  // the pointer leaving is no keyboard focus
    focus.active.gain = 0;
    SDL_PushEvent(&focus);
    testing::internal::CaptureStdout();
    pollInput();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    unsetenv("QZ_TEST_EVENTS");
    initTestEvents();
}
