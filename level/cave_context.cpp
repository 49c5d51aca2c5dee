// SPDX-License-Identifier: GPL-3.0-or-later
// The context that points the rules of a thread at the cave they work on, and where the
// events they report go.
#include "level/cave_context.h"

#include "level/step_events.h"

namespace {
// Null while no guard is alive on this thread; each thread has its own, so a guard never redirects
// another thread's rules.
thread_local CaveContext* inForce = nullptr;
thread_local CaveContext fromSource;
ContextSource defaultSource = nullptr;
EventPresenter immediatePresenter = nullptr;
}  // namespace

CaveContext& caveContext() {
    if (inForce) return *inForce;
    // Refilled on every call without a guard: values written into the returned context itself are
    // lost at the next call, while writes through its pointers last.
    fromSource = defaultSource ? defaultSource() : CaveContext{};
    return fromSource;
}

// Points at the guard's own copy, so later changes to the caller's context don't show; previous_
// is saved before inForce moves.
UseCave::UseCave(const CaveContext& context) : context_(context), previous_(inForce) { inForce = &context_; }
// Guards must end in reverse order, on the thread that made them.
UseCave::~UseCave() { inForce = previous_; }

void setDefaultContextSource(ContextSource source) { defaultSource = source; }
void setImmediatePresenter(EventPresenter presenter) { immediatePresenter = presenter; }

void reportEvent(const StepEvent& event) {
    // Looks only at a guard's context: an events list from the default source is not used.
    StepEvents* events = inForce ? inForce->events : nullptr;
    if (events) events->add(event);
    else if (immediatePresenter) immediatePresenter(event);
}

void reportSample(int sample, bool unlessPlaying) {
    StepEvent e;
    e.kind = StepEventKind::Sample;
    e.value = static_cast<int16_t>(sample);
    e.flag = unlessPlaying ? 1 : 0;
    reportEvent(e);
}

void reportEffect(int animation, int duration, int x, int y) {
    StepEvent e;
    e.kind = StepEventKind::Effect;
    e.value = static_cast<int16_t>(animation);
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
    e.duration = duration;
    reportEvent(e);
}

void reportMechanism(StepEventKind kind, int col, int row, int value) {
    StepEvent e;
    e.kind = kind;
    // Cell coordinates, as reportTriggered passes col and row.
    e.x = static_cast<int16_t>(col);
    e.y = static_cast<int16_t>(row);
    e.value = static_cast<int16_t>(value);
    reportEvent(e);
}
