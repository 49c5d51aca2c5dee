// SPDX-License-Identifier: GPL-3.0-or-later
// Writing packed archives in the layout the game mounts: member blocks first, each
// member's block table after its blocks, the directory last, the header at the start.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/lzo_pack.h"

struct ArchiveWriter {
    struct Written {
        std::string name;
        uint32_t size = 0;
        uint32_t tableOffset = 0;
    };

    FILE* out = nullptr;
    uint64_t position = 0;
    bool compress = true;  // false stores every block plain
    bool failed = false;
    LzoPacker packer;
    std::vector<Written> members;

    ArchiveWriter() = default;
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;
    ~ArchiveWriter();

    bool create(const char* path);
    // `name` is stored exactly as given: callers normalise it the way the game looks it up.
    bool addMember(const char* name, const uint8_t* data, size_t size);
    // Writes the directory and the header and closes the file; false if anything failed.
    bool finish();

private:
    void put(const void* bytes, size_t length);
    bool putBlock(const uint8_t* data, size_t length, uint8_t* record);
};
