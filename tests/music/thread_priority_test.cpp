// SPDX-License-Identifier: GPL-3.0-or-later
// The playback thread's priority: raised wherever the system allows it, untouched otherwise.
// What the system allows is probed on a thread of its own first, so a priority that is
// never raised where it could be fails the test rather than passing as a refusal.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "music/thread_priority.h"

namespace {
constexpr int ProbedNiceness = -10;

struct Allowed {
    bool roundRobin = false;
    bool lessNice = false;
};

// Tried on a throwaway thread, so the test's own threads keep their priority.
Allowed probeSystem() {
    Allowed allowed;
    std::thread([&] {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_RR);
        allowed.roundRobin = pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0;
    }).join();
    std::thread([&] {
        auto self = static_cast<id_t>(syscall(SYS_gettid));
        allowed.lessNice = setpriority(PRIO_PROCESS, self, ProbedNiceness) == 0;
    }).join();
    return allowed;
}
}  // namespace

TEST(MusicThreadPriority, IsRaisedWhereTheSystemAllowsAndLeftAsItWasWhereNot) {
    const Allowed allowed = probeSystem();
    std::thread t([&] {
        auto self = static_cast<id_t>(syscall(SYS_gettid));
        int niceBefore = getpriority(PRIO_PROCESS, self);
        bool raised = raiseThreadPriority();
        int policy = 0;
        sched_param param{};
        pthread_getschedparam(pthread_self(), &policy, &param);
        int niceAfter = getpriority(PRIO_PROCESS, self);
        EXPECT_EQ(raised, allowed.roundRobin || allowed.lessNice);
        if (allowed.roundRobin) {
            EXPECT_EQ(policy, SCHED_RR) << "real-time round robin is allowed here";
            EXPECT_EQ(param.sched_priority, sched_get_priority_min(SCHED_RR)) << "only the lowest real-time priority";
        } else if (allowed.lessNice) {
            EXPECT_EQ(policy, SCHED_OTHER);
            EXPECT_EQ(niceAfter, ProbedNiceness) << "a lower niceness is allowed here";
        } else {
            EXPECT_EQ(policy, SCHED_OTHER);
            EXPECT_EQ(niceAfter, niceBefore);
        }
    });
    t.join();
}
