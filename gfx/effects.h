// SPDX-License-Identifier: GPL-3.0-or-later
// Timed effects: pictures such as a blast that stay on screen for a fixed time
// and then vanish by themselves. One list for the current level.
#pragma once
#include <cstdint>

struct TimedEffect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t expiresAt = 0;  // game clock (ms), compared as a signed value
    int32_t animation = 0;
    TimedEffect* next = nullptr;
};

// The head node of the current list; it carries no effect. Null before the first level.
extern TimedEffect* effectList;

// A fresh list holding only its head (loadLevel); an existing list is destroyed first.
void createEffectList();
// Frees every node, head included (freeLevel).
void destroyEffectList();
// Appends an effect that lasts `duration` ms from `now` (the game clock); does nothing
// without a list.
void addEffect(int animation, int duration, int x, int y, uint32_t now);
// Removes every effect whose time ran out before `now`; the others keep their order.
void pruneEffects(uint32_t now);
// Steps and draws every effect in the order they were added.
void drawEffects();
// Number of effects in the list, head not counted.
int effectCount();
