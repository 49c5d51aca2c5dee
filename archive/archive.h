// SPDX-License-Identifier: GPL-3.0-or-later
// Packed archives: the file layout shared by the reader and the packer, the scrambling
// of names and blocks, and the one combined directory of every mounted archive.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>

// Layout of an archive file. All integers are little-endian; offsets are relative to
// the archive's base position in its file.
constexpr uint32_t BlockSize = 32768;         // unpacked bytes per member block
constexpr size_t HeaderSize = 16;             // reserved, entryCount, directoryOffset, headerChecksum
constexpr size_t HeaderChecksummedBytes = 12;
constexpr size_t BlockRecordSize = 12;        // blockOffset, reserved, packedSize, reserved
constexpr size_t EntryTrailerSize = 8;        // memberSize, dataOffset
constexpr size_t MinEntrySize = 2 + 1 + EntryTrailerSize;  // a name is at least its NUL
constexpr uint32_t MaxBlocksPerMember = 0xFFFF;  // block numbers are 16-bit, 0xFFFF means none

// Field positions within the header, a directory entry's trailer and a block-table record.
constexpr size_t HeaderReservedAt = 0;
constexpr size_t HeaderEntryCountAt = 4;
constexpr size_t HeaderDirectoryAt = 8;
constexpr size_t HeaderChecksumAt = 12;
constexpr size_t TrailerMemberSizeAt = 0;
constexpr size_t TrailerDataOffsetAt = 4;
constexpr size_t RecordBlockOffsetAt = 0;
constexpr size_t RecordUnpackedAt = 4;  // reserved: the packer notes the unpacked length there
constexpr size_t RecordPackedSizeAt = 8;

// The rolling XOR key: every scrambled area starts from a start value and adds the
// increment after each step. Names of entry i+1 start from entry i's value times the
// multiplier; every block starts from the block start value.
constexpr uint32_t ScrambleIncrement = 0x9E3779B9u;
constexpr uint32_t ScrambleMultiplier = 0x2C1B3C6Du;
constexpr uint32_t BlockStartValue = 0x5157A2E1u;

// Value the packer writes into the header's reserved word ("QZPK"); the reader ignores it.
constexpr uint32_t ArchiveTag = 0x4B505A51u;

constexpr const char* PatchArchiveFile = "patch.dat";
constexpr const char* GameArchiveFile = "game.dat";
constexpr long WholeFile = -1;  // base argument of mountArchive for an archive that is its whole file
constexpr int MaxArchiveFiles = 15;
constexpr size_t MemberPathCapacity = 260;  // paths the game looks up are at most 259 characters

namespace MountResult {
constexpr int Mounted = 0;
constexpr int CannotOpen = 1;
constexpr int BadArchive = 2;
constexpr int OutOfMemory = 3;
constexpr int LzoInitFailed = 666;
}  // namespace MountResult

constexpr int NoMember = -1;

// One member of a mounted archive.
struct PackEntry {
    std::unique_ptr<char[]> name;  // unscrambled, NUL-terminated
    FILE* file = nullptr;          // the archive file, shared by all its members
    uint32_t base = 0;             // where the archive begins in its file
    uint32_t size = 0;             // unpacked length
    uint32_t dataOffset = 0;       // absolute file position of the block table
    uint64_t fileLength = 0;       // length of the archive file, bounds every block
};

// Mounts the archive at `path`, beginning at `base` (-1 for the whole file). Adds its
// members after those already mounted; returns a MountResult.
int mountArchive(const char* path, long base);
// True when an archive is there at `path` but its mount gave `result` other than Mounted:
// damaged, or not readable by this user. A missing archive is no fault.
bool archiveUnreadable(const char* path, int result);
// Closes every member stream and archive file and forgets the directory.
void unmountArchives();

bool isDirectoryMounted();
bool isLzoReady();
int packEntryCount();
const PackEntry& packEntry(int index);
// First entry, in mounting order, whose name equals `name` ignoring letter case.
int lookupMember(const char* name);

// Upper case with backslash separators, as members are named. False when `path` does
// not fit the buffer: such a path is never looked up in the archives.
bool normaliseMemberName(const char* path, char (&out)[MemberPathCapacity]);

// XORs `length` bytes with the rolling key from `start`: whole groups of four words,
// then the leftover whole words byte by byte, the last partial word plain. Its own inverse.
void scramble(uint8_t* data, size_t length, uint32_t start);
// Only the first two bytes of an entry's memberSize are scrambled, with the entry's
// name key and that key plus the increment.
void scrambleMemberSize(uint8_t* memberSize, uint32_t key);
// Adler-32 with both running sums starting at 0.
uint32_t headerChecksum(const uint8_t* data, size_t length);

// Held around every seek-and-read pair on a shared archive file.
std::mutex& archiveLock();

uint32_t readU32(const uint8_t* p);
uint16_t readU16(const uint8_t* p);
void writeU32(uint8_t* p, uint32_t value);
void writeU16(uint8_t* p, uint16_t value);
