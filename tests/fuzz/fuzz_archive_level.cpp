// SPDX-License-Identifier: GPL-3.0-or-later
// An arbitrary archive whose members are read as levels, through the same lookup the
// game uses for a level named in a list: whatever the member's bytes, the cave read
// stays inside its grid and tables. The input is mounted as it is and with its header
// checksum made right, so the fuzzer gets past the check to the members.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "archive/archive.h"
#include "archive/file_functions.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_state.h"
#include "tests/support/fuzz_scratch_file.h"

namespace {
void readLevelsOf(const uint8_t* data, size_t size) {
    const char* path = writeScratchInput(data, size);
    if (!path || mountArchive(path, WholeFile) != MountResult::Mounted) {
        unmountArchives();
        return;
    }
    Player& player = game.givePlayer();
    for (int i = 0; i < packEntryCount() && i < 8; ++i) {
        // Only names the lookup finds among the members: anything else would be read from the disk.
        char normal[MemberPathCapacity];
        if (!normaliseMemberName(packEntry(i).name.get(), normal) || lookupMember(normal) == NoMember) continue;
        replaceCurrentLevel(packEntry(i).name.get());
        for (int c = 0; c < CellCount; ++c) {
            const CaveObject* object = game.level()->objectOfCell(c);
            if (object && (object->col != c % GridColumns || object->row != c / GridColumns)) std::abort();
        }
        if (game.level()->decorationCount > MaxDecorations || game.level()->helpLineCount > MaxHelpLines) std::abort();
    }
    releaseCurrentLevel();
    game.dropPlayer();
    unmountArchives();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    readLevelsOf(data, size);
    if (size < HeaderSize) return 0;
    uint8_t* sealed = static_cast<uint8_t*>(std::malloc(size));
    std::memcpy(sealed, data, size);
    writeU32(sealed + HeaderChecksumAt, headerChecksum(sealed, HeaderChecksummedBytes));
    readLevelsOf(sealed, size);
    std::free(sealed);
    return 0;
}
