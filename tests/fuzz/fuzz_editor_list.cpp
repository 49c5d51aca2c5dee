// Feeds arbitrary bytes to MY CAVES' list reader: every entry it keeps names a cave in the
// custom folder, and the table never overflows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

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
    return 0;
}
