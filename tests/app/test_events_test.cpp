// SPDX-License-Identifier: GPL-3.0-or-later
// Test events: silent unless QZ_TEST_EVENTS=1 was set at start-up; a frame request by SIGUSR1.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "play/test_events.h"

// Checks the lines printed for the end-to-end tests, and the frame request raised by a signal.
// initTestEvents reads the environment, so each test sets the variable first, calls it, and
// afterwards unsets the variable and calls it again to leave printing off.
TEST(TestEvents, PrintOnlyWhenSwitchedOnAtStartUp) {
    struct Case {
        const char* value;
        std::string printed;
    } cases[] = {{nullptr, ""}, {"0", ""}, {"1", "qz-event: menu 5\n"}};
    for (const Case& c : cases) {
        if (c.value) setenv("QZ_TEST_EVENTS", c.value, 1); else unsetenv("QZ_TEST_EVENTS");
        initTestEvents();
        setenv("QZ_TEST_EVENTS", "1", 1);  // read once: a later change does nothing
        testing::internal::CaptureStdout();
        testEvent("menu %d", 5);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << (c.value ? c.value : "unset");
    }
    unsetenv("QZ_TEST_EVENTS");
    initTestEvents();
}

TEST(TestEvents, AFrameRequestIsTakenOnceAndAnsweredWithTheFrame) {
    setenv("QZ_TEST_EVENTS", "1", 1);
    initTestEvents();
    EXPECT_FALSE(takeFrameRequest());
    // raise returns only after the handler has run, so the request is visible on the next line.
    // Without a handler SIGUSR1 would end the test program.
    std::raise(SIGUSR1);
    EXPECT_TRUE(takeFrameRequest());
    EXPECT_FALSE(takeFrameRequest());
    testing::internal::CaptureStdout();
    answerFrameRequest(42);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "qz-event: frame 42\n");
    unsetenv("QZ_TEST_EVENTS");
    initTestEvents();
    std::signal(SIGUSR1, SIG_DFL);
}
