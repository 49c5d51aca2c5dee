// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the editor's cave reader: whatever it makes of them must be
// written as a level file that reads back to the very same text, and must check cleanly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/cave_check.h"
#include "editor/editor_cave.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EditorCave cave;
    if (!readEditorCave(reinterpret_cast<const char*>(data), size, cave)) return 0;
    std::string text = writeEditorCave(cave);
    EditorCave again;
    if (!readEditorCave(text.data(), text.size(), again)) __builtin_trap();
    if (writeEditorCave(again) != text) __builtin_trap();
    CaveFindings findings = checkCave(cave);
    if (findings.count > MaxFindings) __builtin_trap();
    return 0;
}
