// For fuzz targets whose reader takes a path: each input is written to one scratch file
// under /tmp, made once per process, and the reader is pointed at it.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The path of the scratch file now holding the input, or null when it cannot be written.
// The first call also sends standard output to /dev/null: readers report every input there.
inline const char* writeScratchInput(const uint8_t* data, size_t size) {
    static char path[] = "/tmp/qz_fuzz_input_XXXXXX";
    static bool made = false;
    if (!made) {
        int fd = mkstemp(path);
        if (fd >= 0) close(fd);
        made = true;
        std::freopen("/dev/null", "w", stdout);
    }
    FILE* f = std::fopen(path, "wb");
    if (!f) return nullptr;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}
