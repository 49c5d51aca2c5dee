// SPDX-License-Identifier: GPL-3.0-or-later
// Mounts the input as an archive and reads every member to its end, by blocks, by lines
// and after seeks. The input is mounted twice: as it is, and with its header checksum
// made right, so the fuzzer reaches the directory and the blocks behind the check.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive/archive.h"
#include "archive/file_functions.h"
#include "archive/member_stream.h"
#include "tests/support/fuzz_scratch_file.h"

namespace {
void readMember(int index) {
    PackFile f = openMemberAt(index);
    if (!f) return;
    uint8_t chunk[5000];
    while (packRead(chunk, 3, sizeof chunk / 3, f) > 0) {
    }
    packSeek(f, -1, SEEK_END);
    packSeek(f, 40000, SEEK_SET);
    packRead(chunk, 1, sizeof chunk, f);
    packSeek(f, 0, SEEK_SET);
    char line[80];
    while (packGets(line, sizeof line, f)) {
    }
    packClose(f);
}

void mountAndRead(const uint8_t* data, size_t size, long base) {
    const char* path = writeScratchInput(data, size);
    if (!path) return;
    if (mountArchive(path, base) == MountResult::Mounted)
        for (int i = 0; i < packEntryCount(); ++i) readMember(i);
    // Look a name up too, as the game does.
    PackFile f = packOpen("data/cells.txt", "r");
    packClose(f);
    unmountArchives();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mountAndRead(data, size, WholeFile);
    if (size < HeaderSize) return 0;
    uint8_t* sealed = static_cast<uint8_t*>(std::malloc(size));
    std::memcpy(sealed, data, size);
    writeU32(sealed + HeaderChecksumAt, headerChecksum(sealed, HeaderChecksummedBytes));
    mountAndRead(sealed, size, WholeFile);
    std::free(sealed);
    return 0;
}
