// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build only ever unpacks: its packer refuses, and archives come from the desktop.
#include "archive/lzo_pack.h"

bool LzoPacker::init() { return false; }
size_t LzoPacker::pack(const uint8_t*, size_t, uint8_t*) { return 0; }
