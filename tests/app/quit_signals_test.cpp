// SPDX-License-Identifier: GPL-3.0-or-later
// The quit signals: caught from the first call on, and a signal the starting process left
// ignored (a background start ignores SIGINT) stays ignored. Each case runs in a child
// process, since which signals were ignored at start is seen once per process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "play/quit_request.h"

namespace {
bool ignored(int signal) {
    struct sigaction now {};
    return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// The child's exit status: 0 when all held.
int inChild(bool ignoreInterrupt) {
    pid_t child = fork();
    if (child == 0) {
        std::signal(SIGINT, ignoreInterrupt ? SIG_IGN : SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        catchQuitSignals();
        catchQuitSignals();  // again, as after SDL has started
        if (ignored(SIGINT) != ignoreInterrupt || ignored(SIGTERM)) _exit(1);
        raise(SIGTERM);
        if (!quitRequested()) _exit(2);
        if (!ignoreInterrupt) {
            clearQuitRequest();
            raise(SIGINT);
            if (!quitRequested()) _exit(3);
        }
        _exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
}  // namespace

TEST(QuitSignals, AreCaughtAndAnInterruptIgnoredAtStartStaysIgnored) {
    EXPECT_EQ(inChild(false), 0) << "SIGINT and SIGTERM both ask to quit";
    EXPECT_EQ(inChild(true), 0) << "an ignored SIGINT stays ignored, SIGTERM still asks to quit";
}
