// SPDX-License-Identifier: GPL-3.0-or-later
// Timed effects: a chain behind a head node, appended in order of creation,
// pruned once their time is up and drawn with the shared frame of their record.
#include "gfx/effects.h"

#include <new>

#include "gfx/animation.h"

TimedEffect* effectList = nullptr;

namespace {
// Signed difference, so a clock past 2^31 ms still orders its deadlines.
bool expiredBefore(const TimedEffect& e, int32_t now) {
    return static_cast<int32_t>(static_cast<uint32_t>(e.expiresAt) - static_cast<uint32_t>(now)) < 0;
}
}  // namespace

void createEffectList() {
    destroyEffectList();
    effectList = new (std::nothrow) TimedEffect{};
}

void destroyEffectList() {
    TimedEffect* e = effectList;
    while (e) {
        TimedEffect* next = e->next;
        delete e;
        e = next;
    }
    effectList = nullptr;
}

void addEffect(int animation, int duration, int x, int y, uint32_t now) {
    if (!effectList) return;
    TimedEffect* e = new (std::nothrow) TimedEffect{};
    if (!e) return;  // out of memory: the picture is simply not shown
    e->x = x;
    e->y = y;
    e->expiresAt = static_cast<int32_t>(now + static_cast<uint32_t>(duration));
    e->animation = animation;
    TimedEffect* last = effectList;
    while (last->next) last = last->next;
    last->next = e;
}

void pruneEffects(uint32_t clock) {
    if (!effectList) return;
    int32_t now = static_cast<int32_t>(clock);
    TimedEffect* prev = effectList;
    while (TimedEffect* e = prev->next) {
        if (expiredBefore(*e, now)) {
            prev->next = e->next;
            delete e;
        } else {
            prev = e;
        }
    }
}

void drawEffects() {
    if (!effectList) return;
    for (const TimedEffect* e = effectList->next; e; e = e->next) {
        advanceAnimation(e->animation);
        drawAnimation(e->animation, e->x, e->y, CurrentFrame);
    }
}

int effectCount() {
    int n = 0;
    if (effectList) {
        for (const TimedEffect* e = effectList->next; e; e = e->next) ++n;
    }
    return n;
}
