// SPDX-License-Identifier: GPL-3.0-or-later
// The music playback thread keeps its timing under load: it asks for a higher scheduling
// priority where the system allows it (p99 lateness reached 93-192 ms with every core busy).
#pragma once

// For the calling thread: the lowest real-time round-robin priority, or failing that a
// niceness below normal (less nice to other threads); false when the system allows neither
// (the thread runs on as it was).
bool raiseThreadPriority();
