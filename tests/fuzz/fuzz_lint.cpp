// The level linter on arbitrary bytes: whatever a level file holds, its checks stay inside
// their buffers and tables. The linter belongs to quarzel-tool, so its source is built in here.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/quarzel_tool/tool_lint.cpp"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* sink = std::fopen("/dev/null", "w");
    if (!sink) return 0;
    std::vector<char> text(data, data + size);
    lintLevelText("fuzz.dat", text, sink);
    return 0;
}
