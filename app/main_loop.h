// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the frame loop with its hot keys, and shut-down.
#pragma once
#include <cstdint>

#include "play/frame_pacer.h"

// The frame loop's own bookkeeping, not shared with the rest of the game.
struct FrameLoopState {
    uint32_t fpsSince = 0;
    int32_t fpsFrames = 0;
    uint32_t volumeShownUntil = 0;
    FramePacer pacer;
    uint32_t restartAskedAt = 0;  // tick of the first R press, 0 when none waits for a second
    uint32_t frames = 0;  // frames run, for the tests' frame requests
    bool volumeKeyHeld = false;
    uint32_t volumeStepDue = 0;
    uint32_t waitBegan = 0;  // tick the running wait began at
    uint32_t waitFor = 0;    // ms of the running wait (waitMs), 0 when none runs
    bool frameEnding = false;  // the last frame's input is read once its wait and the editor are over
};

constexpr uint32_t FpsInterval = 500;
constexpr uint32_t HotKeyWait = 200;
constexpr uint32_t FullScreenWait = 500;
constexpr uint32_t VolumeShownFor = 400;
constexpr uint32_t VolumeStepEvery = 100;  // ms between two steps of a held volume key

int startUp();        // 0, or -1 when the video layer cannot start
// One turn of the game: a whole frame, or, while a wait runs, nothing but holding the
// game clock. It never blocks, so the browser can call it once a display refresh.
void runFrame(FrameLoopState& loop);
uint32_t waitLeft(const FrameLoopState& loop);  // ms until the running wait is over
uint32_t restLeft(const FrameLoopState& loop);  // ms the desktop loop sleeps, 0: pace as usual
void shutDown();
int runGame();        // the whole program: start-up, frames until quit, shut-down

// Pieces of a frame, separate so tests can drive them.
void measureFrameRate(FrameLoopState& loop);
void handleHotKeys(FrameLoopState& loop);
void drawStatusText(FrameLoopState& loop);
bool quitKeysHeld();
bool quitAsked();  // a quit key, the close button or a termination signal
