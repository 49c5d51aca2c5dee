// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the archive tests: a scratch folder the test runs in, archives built from
// members given in memory, and raw access to an archive's bytes for damaging it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_writer.h"
#include "archive/file_functions.h"

using Bytes = std::vector<uint8_t>;

struct Member {
    std::string name;
    Bytes data;
};

inline Bytes textBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Deterministic bytes: `noisy` ones do not compress, the others compress well.
inline Bytes patternBytes(size_t size, bool noisy, uint32_t seed = 1) {
    Bytes out(size);
    uint32_t x = seed;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        out[i] = noisy ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>("crystal boulder earth\n"[i % 22]);
    }
    return out;
}

inline Bytes readDiskFile(const std::string& path) {
    Bytes out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return out;
}

inline void writeDiskFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline void writeArchive(const std::string& path, const std::vector<Member>& members, bool compress = true) {
    ArchiveWriter writer;
    writer.compress = compress;
    ASSERT_TRUE(writer.create(path.c_str()));
    for (const Member& m : members) ASSERT_TRUE(writer.addMember(m.name.c_str(), m.data.data(), m.data.size()));
    ASSERT_TRUE(writer.finish());
}

// Everything a member handle gives back when read to its end in chunks of `chunk` bytes.
inline Bytes readAll(PackFile f, size_t chunk = 4096) {
    Bytes out, buffer(chunk);
    size_t got;
    while ((got = packRead(buffer.data(), 1, chunk, f)) > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + got);
    return out;
}

// The field offsets of an archive's header, first directory entry and block tables, for tests
// that damage one field and look at what the reader makes of it.
struct RawArchive {
    Bytes bytes;

    uint32_t u32(size_t at) const { return readU32(bytes.data() + at); }
    uint16_t u16(size_t at) const { return readU16(bytes.data() + at); }
    void setU32(size_t at, uint32_t v) { writeU32(bytes.data() + at, v); }
    void setU16(size_t at, uint16_t v) { writeU16(bytes.data() + at, v); }
    uint32_t directory() const { return u32(HeaderDirectoryAt); }
    uint16_t firstNameLength() const { return u16(directory()); }
    size_t firstTrailer() const { return directory() + 2 + firstNameLength(); }
    // Block table of the first member (its dataOffset, the trailer's second word).
    size_t firstTable() const { return u32(firstTrailer() + TrailerDataOffsetAt); }
    size_t blockRecord(int block) const { return firstTable() + BlockRecordSize * static_cast<size_t>(block); }
    uint16_t packedSize(int block) const { return u16(blockRecord(block) + RecordPackedSizeAt); }
    void setPackedSize(int block, uint16_t v) { setU16(blockRecord(block) + RecordPackedSizeAt, v); }
    void reseal() { setU32(HeaderChecksumAt, headerChecksum(bytes.data(), HeaderChecksummedBytes)); }
};

// Runs each test in a fresh scratch folder, so relative paths fall back to files made
// there, and leaves nothing mounted behind.
class ArchiveTest : public ::testing::Test {
protected:
    std::filesystem::path previous;
    std::filesystem::path scratch;

    void SetUp() override {
        previous = std::filesystem::current_path();
        char pattern[] = "/tmp/qz_archive_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
        std::filesystem::current_path(scratch);
    }

    void TearDown() override {
        unmountArchives();
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    RawArchive raw(const std::string& path) { return RawArchive{readDiskFile(path)}; }
    void save(const std::string& path, const RawArchive& a) { writeDiskFile(path, a.bytes); }
};
