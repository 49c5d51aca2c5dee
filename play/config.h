// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings in game.cfg: seven keys in a fixed order, then the key bindings.
#pragma once

#include <cstdint>

constexpr const char* ConfigFile = "game.cfg";
constexpr int32_t VolumeLimit = 100;
constexpr int32_t VolumeStep = 5;  // one step everywhere: the volume keys and OPTIONS

// The volume `delta` steps on from `volume`, inside 0..VolumeLimit. A hand-edited game.cfg
// can hold any number: it is brought into range before the step, so nothing overflows.
int32_t steppedVolume(int32_t volume, int32_t delta);

// A first start is heard: without game.cfg the sound is on at this volume, music too.
constexpr int FirstStartVolume = 60;
constexpr int FirstStartMusic = 1;

void readConfig(const char* path = ConfigFile);
// Writes a new file beside the old one and renames it over, so a failed write keeps the old settings.
bool writeConfig(const char* path = ConfigFile);
