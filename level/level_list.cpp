// SPDX-License-Identifier: GPL-3.0-or-later
#include "level/level_list.h"

// Holds the shared list; the playability check tests the index before reading the entry's missing
// flag.
LevelList levelList;

bool isListedLevel(int index) { return index >= 0 && index < levelList.count; }

bool isPlayableLevel(int index) { return isListedLevel(index) && !levelList.entries[index].missing; }
