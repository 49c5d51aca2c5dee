// Feeds arbitrary bytes to the sample-list reader: whatever the file says, it fills
// at most 32 slots and every path it gives is terminated inside its 80-byte line.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sound/sample_list.h"

namespace {
char listPath[64];

bool writeInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(listPath, "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!listPath[0]) std::snprintf(listPath, sizeof listPath, "/tmp/fuzz_sound_list_%d.txt", static_cast<int>(getpid()));
    if (!writeInput(data, size)) return 0;
    SampleList list;
    if (!readSampleList(listPath, list)) std::abort();
    if (list.count < 0 || list.count > SampleCapacity) std::abort();
    for (int i = 0; i < list.count; ++i)
        if (strnlen(list.path(i), SampleLineLength) >= SampleLineLength) std::abort();
    return 0;
}
