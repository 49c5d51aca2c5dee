// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzz target shares: the game's standard output goes to /dev/null (the
// readers report on every input, and a target once logged 54 MB in three minutes), and
// scratch files and folders get unique names, made once per process and removed when it
// ends, so parallel jobs never share one and nothing is left behind.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

namespace fuzzsupport {
inline void removeScratchFiles();

// A deque: the paths handed out stay where they are as more are made. The removal is
// registered after the deque is made, so it runs before the deque is destroyed.
inline std::deque<std::string>& scratchFiles() {
    static std::deque<std::string> files;
    static const bool removedAtExit = std::atexit(removeScratchFiles) == 0;
    (void)removedAtExit;
    return files;
}

inline void removeScratchFiles() {
    std::error_code ignored;
    for (const std::string& path : scratchFiles()) std::filesystem::remove_all(path, ignored);
}

inline const bool outputSilenced = [] {
    std::freopen("/dev/null", "w", stdout);
    return true;
}();
}  // namespace fuzzsupport

// A scratch file of a unique name under /tmp ending in `suffix`, removed at exit; null
// when none can be made.
inline const char* makeScratchPath(const char* suffix) {
    std::string path = std::string("/tmp/qz_fuzz_XXXXXX") + suffix;
    int fd = mkstemps(path.data(), static_cast<int>(std::char_traits<char>::length(suffix)));
    if (fd < 0) return nullptr;
    close(fd);
    fuzzsupport::scratchFiles().push_back(path);
    return fuzzsupport::scratchFiles().back().c_str();
}

// A scratch folder of a unique name under /tmp, removed with all it holds at exit; empty
// when none can be made.
inline std::string makeScratchFolder() {
    char path[] = "/tmp/qz_fuzz_XXXXXX";
    if (!mkdtemp(path)) return "";
    fuzzsupport::scratchFiles().push_back(path);
    return path;
}

// The path of the scratch file now holding the input, or null when it cannot be written.
inline const char* writeScratchInput(const uint8_t* data, size_t size) {
    static const char* path = makeScratchPath(".input");
    if (!path) return nullptr;
    FILE* f = std::fopen(path, "wb");
    if (!f) return nullptr;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}
