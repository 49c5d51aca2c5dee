// SPDX-License-Identifier: GPL-3.0-or-later
// Lines for end-to-end tests: with QZ_TEST_EVENTS=1 in the environment the game prints
// "qz-event: <what> <args>" on standard output when something a test waits for happens.
// Without it nothing is printed and no signal is taken.
#pragma once
#include <cstdint>

// Reads QZ_TEST_EVENTS once; when it is set, SIGUSR1 asks for a "frame N" line.
void initTestEvents();
bool testEventsOn();
// printf-style arguments after "qz-event: "; the line is flushed at once.
void testEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The frame loop's side of "frame N": take the request before polling input, answer after,
// so the answer proves that a poll began after the request (and after the test's key).
bool takeFrameRequest();
void answerFrameRequest(uint32_t frame);
