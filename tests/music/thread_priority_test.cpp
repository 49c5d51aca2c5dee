// The playback thread's priority: raised where the system allows it, untouched otherwise.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "music/thread_priority.h"

// A short-lived thread raises its own priority, leaving the test runner's thread alone, and
// compares policy and nice value before and after. On Linux nice belongs to a thread, hence the
// thread id. Success may show as round-robin scheduling or a lower nice value.
TEST(MusicThreadPriority, ARaisedThreadRunsRoundRobinOrNicerAndARefusalChangesNothing) {
    std::thread t([] {
        auto self = static_cast<id_t>(syscall(SYS_gettid));
        int niceBefore = getpriority(PRIO_PROCESS, self);
        bool raised = raiseThreadPriority();
        int policy = 0;
        sched_param param{};
        pthread_getschedparam(pthread_self(), &policy, &param);
        int niceAfter = getpriority(PRIO_PROCESS, self);
        if (raised) {
            EXPECT_TRUE(policy == SCHED_RR || niceAfter < niceBefore) << "reported raised, but nothing changed";
        } else {
            EXPECT_EQ(policy, SCHED_OTHER);
            EXPECT_EQ(niceAfter, niceBefore);
        }
    });
    t.join();
}
