// SPDX-License-Identifier: GPL-3.0-or-later
// The test-event lines and the frame request a test sends with SIGUSR1.
#include "play/test_events.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool eventsOn = false;
// This type may be written in a signal handler while the main code reads it.
volatile std::sig_atomic_t frameRequested = 0;

void requestFrame(int) { frameRequested = 1; }
}  // namespace

void initTestEvents() {
    const char* value = std::getenv("QZ_TEST_EVENTS");
    eventsOn = value && std::strcmp(value, "1") == 0;
    // Installed only with events on, since the answer is printed through testEvent, which is
    // silent otherwise.
    if (eventsOn) std::signal(SIGUSR1, requestFrame);
}

bool testEventsOn() { return eventsOn; }

void testEvent(const char* format, ...) {
    if (!eventsOn) return;
    std::fputs("qz-event: ", stdout);
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    // Output to a pipe is normally buffered in blocks; flushing lets a waiting test see each line
    // at once.
    std::fflush(stdout);
}

// Taking the request clears it, so several signals arriving before one call get a single answer.
bool takeFrameRequest() {
    if (!frameRequested) return false;
    frameRequested = 0;
    return true;
}

void answerFrameRequest(uint32_t frame) { testEvent("frame %u", static_cast<unsigned>(frame)); }
