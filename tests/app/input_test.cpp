// SPDX-License-Identifier: GPL-3.0-or-later
// Input: held keys, the mirrored Control keys, the mouse, and what is dropped.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/main_loop.h"
#include "play/game_state.h"
#include "play/input.h"
#include "play/keys.h"
#include "play/quit_request.h"

namespace {
// Builds SDL events by hand and gives them straight to handleInputEvent, then reads the result
// from the global game state. No window or event queue takes part, so each event acts before the
// next line runs. Tests start from a fresh GameState, since keys and mouse values would otherwise
// carry over.
SDL_Event keyEvent(Uint8 type, int code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = static_cast<SDLKey>(code);
    return e;
}

SDL_Event buttonEvent(Uint8 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    return e;
}
}  // namespace

TEST(Input, EitherControlKeyHoldsBothEntriesAndReleasingOneClearsBoth) {
    game = GameState{};
    handleInputEvent(keyEvent(SDL_KEYDOWN, Key::RightControl));
    EXPECT_EQ(game.keys[Key::LeftControl], 1);
    EXPECT_EQ(game.keys[Key::RightControl], 1);
    handleInputEvent(keyEvent(SDL_KEYDOWN, Key::LeftControl));
    // The right key was pressed and never released, yet this one release clears both entries.
    handleInputEvent(keyEvent(SDL_KEYUP, Key::LeftControl));
    EXPECT_EQ(game.keys[Key::LeftControl], 0);
    EXPECT_EQ(game.keys[Key::RightControl], 0);
}

// Code that asks for the left Alt key, such as the Alt+F4 check, depends on the two staying apart.
TEST(Input, AltKeysAreNotMirrored) {
    game = GameState{};
    handleInputEvent(keyEvent(SDL_KEYDOWN, Key::RightAlt));
    EXPECT_EQ(game.keys[Key::RightAlt], 1);
    EXPECT_EQ(game.keys[Key::LeftAlt], 0);
}

TEST(Input, PressAndReleaseInOnePollLeaveTheKeyUp) {
    game = GameState{};
    handleInputEvent(keyEvent(SDL_KEYDOWN, Key::Down));
    // The release acts at once here; keeping a quick press visible for one frame is the work of
    // pollInput.
    handleInputEvent(keyEvent(SDL_KEYUP, Key::Down));
    EXPECT_EQ(game.keys[Key::Down], 0);
}

TEST(Input, MouseMotionAndLeftButton) {
    game = GameState{};
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 640;
    motion.motion.y = 480;
    handleInputEvent(motion);
    EXPECT_EQ(game.mouseX, 640);
    EXPECT_EQ(game.mouseY, 480);
    // The right button must leave the flag at 0, or the left press below would prove nothing.
    handleInputEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    EXPECT_EQ(game.mouseLeftDown, 0);
    handleInputEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    EXPECT_EQ(game.mouseLeftDown, 1);
    handleInputEvent(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    EXPECT_EQ(game.mouseLeftDown, 0);
}

// The close button asks to quit as F10 does: the frame loop sees the request and leaves
// through the shut-down; the event itself ends nothing on the spot.
TEST(Input, WindowCloseRequestAsksToQuitThroughTheFrameLoop) {
    game = GameState{};
    // Resetting game is not enough: the quit request is cleared by its own call, here and at the
    // end, so that no other test sees it.
    clearQuitRequest();
    EXPECT_FALSE(quitAsked());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    handleInputEvent(quit);
    EXPECT_TRUE(quitRequested());
    EXPECT_TRUE(quitAsked()) << "the frame loop's question";
    EXPECT_EQ(game.quit, 0) << "set by the frame loop, not by the event";
    clearQuitRequest();
}
