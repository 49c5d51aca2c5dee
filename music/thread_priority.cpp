// SPDX-License-Identifier: GPL-3.0-or-later
// Raising the calling thread's scheduling priority, as far as the system lets it.
#include "music/thread_priority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
constexpr int RaisedNiceness = -10;

// The lowest real-time priority is enough to run before every ordinary thread; higher
// would let a fault in playback starve the rest of the system.
bool becomeRoundRobin() {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_RR);
    return pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0;
}

// A negative niceness: less nice to the other threads, so scheduled sooner.
bool becomeLessNice() {
    auto thread = static_cast<id_t>(syscall(SYS_gettid));  // on Linux niceness is per thread
    return setpriority(PRIO_PROCESS, thread, RaisedNiceness) == 0;
}
}  // namespace

bool raiseThreadPriority() { return becomeRoundRobin() || becomeLessNice(); }
