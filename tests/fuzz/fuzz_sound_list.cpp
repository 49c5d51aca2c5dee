// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the sample-list reader: whatever the file says, it fills
// at most 32 slots and every path it gives is terminated inside its 80-byte line.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sound/sample_list.h"
#include "tests/support/fuzz_scratch_file.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* listPath = writeScratchInput(data, size);
    if (!listPath) return 0;
    SampleList list;
    if (!readSampleList(listPath, list)) std::abort();
    if (list.count < 0 || list.count > SampleCapacity) std::abort();
    for (int i = 0; i < list.count; ++i)
        if (strnlen(list.path(i), SampleLineLength) >= SampleLineLength) std::abort();
    return 0;
}
