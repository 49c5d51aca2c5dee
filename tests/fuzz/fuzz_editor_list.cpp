// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to MY CAVES' list reader: every entry it keeps names a cave in the
// custom folder, the table never overflows, and the list written back unchanged is the
// very same text (every line the editor does not list kept as it was).
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/my_caves.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto caves = std::make_unique<MyCaves>();
    caves->loadFromText(reinterpret_cast<const char*>(data), size);
    if (caves->count < 0 || caves->count > MaxMyCaves) __builtin_trap();
    for (int i = 0; i < caves->count; ++i) {
        const char* file = caves->caves[i].file.data();
        if (std::strncmp(file, CustomCaveFolder, std::strlen(CustomCaveFolder)) != 0) __builtin_trap();
        if (std::strstr(file, "..")) __builtin_trap();
    }
    // A listed line cut by a line read gets its line feed when written: the game reads it the same.
    std::string original(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    bool whole = size > 0;
    for (const std::string& line : splitListText(original)) {
        ListLine parsed = parseListLine(line.c_str());
        if (parsed.kind == ListLineKind::Entry && line.back() != '\n') whole = false;
    }
    for (int i = 0; i < caves->count; ++i) lines.push_back(caves->caves[i].listLine);
    auto listed = [](const ListLine& l) {
        return l.kind == ListLineKind::Entry && std::strncmp(l.file, CustomCaveFolder, std::strlen(CustomCaveFolder)) == 0 &&
               std::strstr(l.file, "..") == nullptr;
    };
    if (whole && rewriteListText(original, listed, caves->listedLines, lines) != original) __builtin_trap();
    // The pack's lines: read as plain text, and set again they read back the same, with the
    // list's entries as they were.
    const PackInfo& pack = caves->pack;
    for (const auto* text : {&pack.title, &pack.author}) {
        if (strnlen(text->data(), text->size()) >= text->size()) __builtin_trap();
        for (const char* c = text->data(); *c; ++c)
            if (static_cast<unsigned char>(*c) < ' ' || *c == '\x7f') __builtin_trap();
    }
    if (whole) {
        PackInfo other = pack;
        std::snprintf(other.title.data(), other.title.size(), "Fuzzed pack");
        std::string set = withPackInfo(original, other);
        if (!(readPackInfo(set) == other)) __builtin_trap();
        auto again = std::make_unique<MyCaves>();
        again->loadFromText(set.data(), set.size());
        if (again->count != caves->count) __builtin_trap();
    }
    return 0;
}
