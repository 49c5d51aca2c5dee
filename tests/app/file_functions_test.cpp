// SPDX-License-Identifier: GPL-3.0-or-later
// The file functions on disk files: text mode reads CR LF as LF, binary mode keeps every byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/file_functions.h"

namespace {
namespace fs = std::filesystem;

// Writes files with exact bytes into the temporary folder and reads them back through the pack
// functions. readLines gathers a whole file through packGets, so text mode and binary mode can be
// compared on the same bytes, while later tests call packRead, packSeek, packTell and packClose
// directly. The process id in each file name keeps test programs running at the same time apart.
std::string tempFile(const std::string& name, const std::string& bytes) {
    fs::path p = fs::temp_directory_path() / ("qz_ff_" + std::to_string(::getpid()) + "_" + name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

// The limit n goes to packGets as the buffer size, so it must not exceed the 256 bytes of line.
// Appending stops at a NUL, so this helper suits only files without NUL bytes.
std::string readLines(const std::string& path, const char* mode, int n = 80) {
    PackFile f = packOpen(path.c_str(), mode);
    std::string all;
    char line[256];
    while (packGets(line, n, f)) all += line;
    packClose(f);
    return all;
}
}  // namespace

TEST(FileFunctions, TextModeLinesReadAlikeWithEitherLineEnd) {
    std::string unix = tempFile("unix.txt", "SAMPLES 2\nEND\nlast");
    std::string dos = tempFile("dos.txt", "SAMPLES 2\r\nEND\r\nlast");
    EXPECT_EQ(readLines(unix, "r"), "SAMPLES 2\nEND\nlast");
    EXPECT_EQ(readLines(dos, "r"), "SAMPLES 2\nEND\nlast");
    EXPECT_EQ(readLines(dos, "rb"), "SAMPLES 2\r\nEND\r\nlast");
    fs::remove(unix), fs::remove(dos);
}

TEST(FileFunctions, CarriageReturnAtTheEndOfAFullBufferStillPairsWithItsLineFeed) {
    std::string dos = tempFile("split.txt", "abcd\r\nef\r\n");
    // A buffer of 6 takes "abcd\r"; the line feed that follows must not start an empty line.
    EXPECT_EQ(readLines(dos, "r", 6), "abcd\nef\n");
    fs::remove(dos);
}

TEST(FileFunctions, ANulByteInsideALineDoesNotHideTheCarriageReturnAtItsEnd) {
    // The explicit length 11 keeps the NUL; without it the string would end after "ab".
    std::string dos = tempFile("nul.txt", std::string("ab\0cd\r\nef\r\n", 11));
    PackFile f = packOpen(dos.c_str(), "r");
    // Seven bytes hold six characters and the terminator, so "ab\0cd\r" fills the buffer and its
    // line feed is still unread.
    char line[7];
    std::vector<std::string> lines;
    while (packGets(line, sizeof line, f)) lines.emplace_back(line, line + 6);
    packClose(f);
    ASSERT_EQ(lines.size(), 2u) << "the line feed after the buffer's CR started a line of its own";
    EXPECT_EQ(lines[0], std::string("ab\0cd\n", 6));
    EXPECT_EQ(lines[1].substr(0, 3), "ef\n");
    fs::remove(dos);
}

TEST(FileFunctions, TextModeReadDropsCarriageReturnsBeforeLineFeedsOnly) {
    std::string dos = tempFile("read.txt", "a\r\nb\rc\r\n");
    PackFile f = packOpen(dos.c_str(), "r");
    char buf[16] = {};
    // Eight bytes on disk lose two carriage returns; the one before "c" stays.
    EXPECT_EQ(packRead(buf, 1, sizeof buf, f), 6u);
    EXPECT_EQ(std::string(buf, 6), "a\nb\rc\n");
    packClose(f);
    fs::remove(dos);
}

TEST(FileFunctions, SeekTellAndCloseBehaveLikeTheCLibrary) {
    std::string path = tempFile("seek.bin", std::string("0123456789"));
    PackFile f = packOpen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    EXPECT_EQ(packSeek(f, 0, SEEK_END), 0);
    EXPECT_EQ(packTell(f), 10);
    EXPECT_EQ(packSeek(f, 4, SEEK_SET), 0);
    char c[2] = {};
    // The result counts items, not bytes: one item of two bytes gives 1.
    EXPECT_EQ(packRead(c, 2, 1, f), 1u);
    EXPECT_EQ(std::string(c, 2), "45");
    EXPECT_EQ(packClose(f), 0);
    EXPECT_FALSE(f);
    PackFile none;
    EXPECT_EQ(packClose(none), 0);
    EXPECT_FALSE(packOpen("/nonexistent/qz/file", "r"));
    fs::remove(path);
}

TEST(FileFunctions, OnlyPlainFilesOpenForReading) {
    fs::path dir = fs::temp_directory_path() / ("qz_ff_dir_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // On Linux a plain fopen opens a directory for reading and only the reads fail, so the refusal
    // has to come at opening.
    EXPECT_FALSE(packOpen(dir.string().c_str(), "rb"));
    EXPECT_FALSE(packOpen(dir.string().c_str(), "r"));
    fs::remove_all(dir);
}
