// SPDX-License-Identifier: GPL-3.0-or-later
// One thread in the browser, and no priorities to raise.
#include "music/thread_priority.h"

bool raiseThreadPriority() { return false; }
