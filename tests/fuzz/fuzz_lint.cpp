// SPDX-License-Identifier: GPL-3.0-or-later
// The level linter on arbitrary bytes: whatever a level file holds, its checks stay inside
// their buffers and tables, and every finding names a line of the file (and a cell of the grid, if any).
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "editor/cave_check.h"
#include "level/level.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CaveFindings findings = checkCaveText(reinterpret_cast<const char*>(data), size);
    if (findings.count > MaxFindings) __builtin_trap();
    int lines = 1;
    for (size_t i = 0; i < size; ++i) lines += data[i] == '\n' ? 1 : 0;
    for (int i = 0; i < findings.count; ++i) {
        const Finding& f = findings.items[i];
        if (f.line < 1 || f.line > lines) __builtin_trap();
        if (f.col != NoCell && !insideGrid(f.col, f.row)) __builtin_trap();
    }
    return 0;
}
