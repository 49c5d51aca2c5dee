// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of its own for one test, made the working directory while the test runs:
// tests that write the game's relative paths (data/save.dat, level lists) run in parallel
// processes and must not meet in one folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

struct ScratchFolder {
    std::filesystem::path previous;
    std::filesystem::path dir;

    explicit ScratchFolder(const std::string& prefix) {
        previous = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() /
              (prefix + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        std::filesystem::current_path(dir);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(dir, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};
