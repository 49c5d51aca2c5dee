// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of shared cave files: it stays inside the bytes it is
// given, and whatever it accepts is written back to the very same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/cave_share.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SharedCave shared;
    std::array<char, ShareMessageSize> reason{};
    if (!readSharedCave(reinterpret_cast<const char*>(data), size, shared, reason)) {
        if (reason[0] == '\0') __builtin_trap();  // a refusal always says why
        return 0;
    }
    std::string text = writeSharedCave(shared);
    if (text != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
    return 0;
}
