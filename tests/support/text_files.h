// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files written and read back by tests, bytes as they are.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qztest {
inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace qztest
