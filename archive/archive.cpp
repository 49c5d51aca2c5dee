// SPDX-License-Identifier: GPL-3.0-or-later
// Mounting packed archives: header check, directory reading and unscrambling, and the
// combined directory that member lookups search. Nothing read from the file is trusted
// before it has been checked against the file's length.
#include "archive/archive.h"

#include <sys/stat.h>

#ifndef __EMSCRIPTEN__
#include <lzo/lzo1x.h>
#endif

#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <new>

#include "archive/member_stream.h"

// Builds one in-memory member list from several archives, each possibly starting at an offset
// inside a larger file. mountArchive checks the header, has the directory decoded entry by entry
// into a separate array, and appends that array only when every entry passed, so a bad archive
// adds no members. Lookups scan in mount order, so the archive mounted first wins. The entries
// borrow file handles that packFiles keeps open until unmountArchives, which therefore ends the
// use of every entry. Only scramble depends on the byte order asserted here.
static_assert(std::endian::native == std::endian::little, "the archive words are read in place");

namespace {
// A plain record that does not close its handle when overwritten; unmountArchives has to do so.
struct ArchiveFile {
    FILE* file = nullptr;
    uint64_t length = 0;
};

struct PackDirectory {
    std::unique_ptr<PackEntry[]> entries;
    int count = 0;
    bool exists = false;  // an archive with no members still makes a directory
};

std::array<ArchiveFile, MaxArchiveFiles> packFiles;
int packFileCount = 0;
PackDirectory packDirectory;
bool lzoReady = false;
std::mutex lock;

constexpr uint32_t AdlerModulus = 65521;

// Leaves the file position at the end, so whoever reads next must seek first, as readAt and
// readDirectory do.
bool fileLength(FILE* f, uint64_t& length) {
    if (fseeko(f, 0, SEEK_END) != 0) return false;
    off_t end = ftello(f);
    if (end < 0) return false;
    length = static_cast<uint64_t>(end);
    return true;
}

bool readAt(FILE* f, uint64_t position, void* dst, size_t bytes) {
    return fseeko(f, static_cast<off_t>(position), SEEK_SET) == 0 && std::fread(dst, 1, bytes, f) == bytes;
}

bool readExactly(FILE* f, void* dst, size_t bytes) { return std::fread(dst, 1, bytes, f) == bytes; }

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (asciiUpper(*a) != asciiUpper(*b)) return false;
    // Equal only if both ended together: "AB" against "ABC" stops with one character left over and
    // fails.
    return *a == *b;
}

// Reads one directory entry at the file's current position. `remaining` is what is
// left of the file from there; every length is checked against it before use.
int readEntry(const ArchiveFile& archive, uint32_t base, uint32_t key, uint64_t& remaining, PackEntry& entry) {
    uint8_t lengthBytes[2];
    if (remaining < MinEntrySize || !readExactly(archive.file, lengthBytes, 2)) return MountResult::BadArchive;
    remaining -= 2;
    uint16_t nameLength = readU16(lengthBytes);
    // The stored length counts the closing zero, so a valid name has at least one byte.
    // `remaining` already excludes the two length bytes here.
    if (nameLength == 0 || nameLength + EntryTrailerSize > remaining) return MountResult::BadArchive;
    entry.name.reset(new (std::nothrow) char[nameLength]);
    if (!entry.name) return MountResult::OutOfMemory;
    auto* name = reinterpret_cast<uint8_t*>(entry.name.get());
    if (!readExactly(archive.file, name, nameLength)) return MountResult::BadArchive;
    scramble(name, nameLength, key);
    // Checked after unscrambling: name comparisons run to the zero and would otherwise leave the
    // buffer.
    if (name[nameLength - 1] != 0) return MountResult::BadArchive;

    uint8_t trailer[EntryTrailerSize];
    if (!readExactly(archive.file, trailer, EntryTrailerSize)) return MountResult::BadArchive;
    remaining -= nameLength + EntryTrailerSize;
    // The size must be unscrambled before it is read as a number; the offset beside it is stored
    // plain.
    scrambleMemberSize(trailer + TrailerMemberSizeAt, key);
    uint32_t size = readU32(trailer + TrailerMemberSizeAt);
    uint32_t offset = readU32(trailer + TrailerDataOffsetAt);

    // The block table must lie inside the file, so a member can never claim more
    // memory than its archive is long.
    uint64_t blocks = (uint64_t{size} + BlockSize - 1) / BlockSize;
    // Added in 64 bits, so a large base and offset cannot wrap round to a small, valid-looking
    // position. The sum must still fit 32 bits, because the entry stores it that way.
    uint64_t table = uint64_t{base} + offset;
    if (blocks > MaxBlocksPerMember || table > UINT32_MAX || table + blocks * BlockRecordSize > archive.length)
        return MountResult::BadArchive;
    entry.file = archive.file;
    entry.base = base;
    entry.size = size;
    // Already counted from the start of the file: the base must not be added again.
    entry.dataOffset = static_cast<uint32_t>(table);
    entry.fileLength = archive.length;
    return MountResult::Mounted;
}

int readDirectory(const ArchiveFile& archive, uint32_t base, uint32_t count, uint32_t directoryOffset,
                  std::unique_ptr<PackEntry[]>& entries) {
    uint64_t start = uint64_t{base} + directoryOffset;
    if (start > archive.length) return MountResult::BadArchive;
    uint64_t remaining = archive.length - start;
    // Checked before allocating, so a count the file has no room for never sizes the array.
    if (uint64_t{count} * MinEntrySize > remaining) return MountResult::BadArchive;
    entries.reset(new (std::nothrow) PackEntry[count]);
    if (!entries) return MountResult::OutOfMemory;
    if (fseeko(archive.file, static_cast<off_t>(start), SEEK_SET) != 0) return MountResult::BadArchive;
    // The first entry's key is the directory offset, and each later key is the previous one
    // multiplied, wrapping at 32 bits. Entries have no key of their own, so they must be decoded
    // in order.
    uint32_t key = directoryOffset;
    for (uint32_t i = 0; i < count; ++i) {
        int result = readEntry(archive, base, key, remaining, entries[i]);
        if (result != MountResult::Mounted) return result;
        key *= ScrambleMultiplier;
    }
    return MountResult::Mounted;
}

// Takes over the entries. The first directory is adopted whole and also sets up the unpacker,
// whose outcome isLzoReady reports; later ones are joined to it.
int appendToDirectory(std::unique_ptr<PackEntry[]> entries, int count) {
    if (!packDirectory.exists) {
        packDirectory.entries = std::move(entries);
        packDirectory.count = count;
        packDirectory.exists = true;
#ifdef __EMSCRIPTEN__
        lzoReady = true;  // our own unpacker needs no set-up
#else
        lzoReady = lzo_init() == LZO_E_OK;
#endif
        return lzoReady ? MountResult::Mounted : MountResult::LzoInitFailed;
    }
    if (count > INT32_MAX - packDirectory.count) return MountResult::OutOfMemory;
    int total = packDirectory.count + count;
    // Allocated before anything is moved, so running out of memory leaves the mounted directory as
    // it was.
    std::unique_ptr<PackEntry[]> grown(new (std::nothrow) PackEntry[total]);
    if (!grown) return MountResult::OutOfMemory;
    for (int i = 0; i < packDirectory.count; ++i) grown[i] = std::move(packDirectory.entries[i]);
    // New entries go behind the old ones, which keeps earlier archives ahead in lookupMember.
    for (int i = 0; i < count; ++i) grown[packDirectory.count + i] = std::move(entries[i]);
    packDirectory.entries = std::move(grown);
    packDirectory.count = total;
    return MountResult::Mounted;
}
}  // namespace

int mountArchive(const char* path, long base) {
    if (base == -1) base = 0;
    // An archive that opened but failed a later check still occupies a slot and counts towards
    // this limit.
    if (packFileCount >= MaxArchiveFiles) return MountResult::CannotOpen;
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return MountResult::CannotOpen;
    // Held until unmounting, whatever the checks below find.
    ArchiveFile& archive = packFiles[packFileCount++];
    archive.file = f;
    if (!fileLength(f, archive.length)) return MountResult::BadArchive;
    if (base < 0 || static_cast<uint64_t>(base) > UINT32_MAX) return MountResult::BadArchive;
    uint32_t b = static_cast<uint32_t>(base);

    uint8_t header[HeaderSize];
    if (b + uint64_t{HeaderSize} > archive.length || !readAt(f, b, header, HeaderSize))
        return MountResult::BadArchive;
    // Compared before the count and directory offset are taken from the same header.
    if (headerChecksum(header, HeaderChecksummedBytes) != readU32(header + HeaderChecksumAt)) return MountResult::BadArchive;
    uint32_t count = readU32(header + HeaderEntryCountAt);
    uint32_t directoryOffset = readU32(header + HeaderDirectoryAt);

    std::unique_ptr<PackEntry[]> entries;
    int result = readDirectory(archive, b, count, directoryOffset, entries);
    if (result != MountResult::Mounted) return result;
    // The checked count is bounded by the file length over MinEntrySize, far below INT_MAX
    // for any archive a u32 offset can address.
    return appendToDirectory(std::move(entries), static_cast<int>(count));
}

// Tells a file that is there but could not be mounted from one that is simply absent, which gives
// false.
bool archiveUnreadable(const char* path, int result) {
    struct stat st {};
    return result != MountResult::Mounted && path && stat(path, &st) == 0;
}

void unmountArchives() {
    // Streams are closed while the directory and files still exist. The directory goes next, as
    // its entries hold the handles closed below.
    closeAllMemberStreams();
    packDirectory = PackDirectory{};
    for (int i = 0; i < packFileCount; ++i) {
        std::fclose(packFiles[i].file);
        packFiles[i] = ArchiveFile{};
    }
    packFileCount = 0;
}

bool isDirectoryMounted() { return packDirectory.exists; }
bool isLzoReady() { return lzoReady; }
int packEntryCount() { return packDirectory.count; }
// The index must lie in 0 to packEntryCount() - 1. The reference lasts only until the next mount
// or unmount, either of which may replace the array.
const PackEntry& packEntry(int index) { return packDirectory.entries[index]; }

// Ignores ASCII case but treats '/' and '\' as different; normaliseMemberName brings a path to the
// backslash form.
int lookupMember(const char* name) {
    for (int i = 0; i < packDirectory.count; ++i)
        if (equalIgnoringCase(packDirectory.entries[i].name.get(), name)) return i;
    return NoMember;
}

bool normaliseMemberName(const char* path, char (&out)[MemberPathCapacity]) {
    size_t length = std::strlen(path);
    if (length >= MemberPathCapacity) return false;
    // Runs to `length` inclusive to copy the closing zero: "data/sound.txt" becomes
    // "DATA\SOUND.TXT". A path too long is refused above with `out` untouched.
    for (size_t i = 0; i <= length; ++i) out[i] = path[i] == '/' ? '\\' : asciiUpper(path[i]);
    return true;
}

// XOR with a running key, so the same call scrambles and unscrambles. Only whole groups of four
// words are changed in full: of 30 bytes (7 words), bytes 0 to 15 are changed as words, then bytes
// 16, 17 and 18 singly, and 19 to 29 stay plain.
void scramble(uint8_t* data, size_t length, uint32_t start) {
    size_t words = length / 4;
    size_t groupWords = 4 * (words / 4);
    uint32_t key = start;
    for (size_t j = 0; j < groupWords; ++j, key += ScrambleIncrement) {
        uint32_t word;
        // Copied out and back because `data` need not be aligned for a 32-bit word.
        std::memcpy(&word, data + 4 * j, 4);
        word ^= key;
        std::memcpy(data + 4 * j, &word, 4);
    }
    // The leftover whole words continue the key one byte at a time; the rest stays plain.
    for (size_t k = 0; k < words % 4; ++k, key += ScrambleIncrement) data[4 * groupWords + k] ^= static_cast<uint8_t>(key);
}

// Touches only the two low bytes of the size; the upper two are stored plain.
void scrambleMemberSize(uint8_t* memberSize, uint32_t key) {
    memberSize[0] ^= static_cast<uint8_t>(key);
    memberSize[1] ^= static_cast<uint8_t>(key + ScrambleIncrement);
}

// Like Adler-32, but the first sum starts at 0 instead of 1, so a library's adler32 with its usual
// start value will not match. Bytes 1 and 2 give a = 3, b = 4 and the result 0x00040003.
uint32_t headerChecksum(const uint8_t* data, size_t length) {
    uint32_t a = 0, b = 0;
    for (size_t i = 0; i < length; ++i) {
        a = (a + data[i]) % AdlerModulus;
        b = (b + a) % AdlerModulus;
    }
    return (b << 16) | a;
}

std::mutex& archiveLock() { return lock; }

// Lowest byte first, at any alignment: bytes 1, 2, 0, 0 read as 513.
uint32_t readU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void writeU32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}
void writeU16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}
