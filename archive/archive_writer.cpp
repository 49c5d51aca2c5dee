// SPDX-License-Identifier: GPL-3.0-or-later
// The archive packer: splits members into 32768-byte blocks, keeps the LZO1X form of a
// block when it is smaller than the block stored plain, and scrambles names and blocks
// with the same key the reader uses.
#include "archive/archive_writer.h"

#include <cstring>

#include "archive/archive.h"

// Output goes front to back: a zeroed header, then each member's blocks followed by its block
// table, and last the directory, after which the header is rewritten in place. The calls must run
// create, addMember for each member, then finish. They share `position`, which supplies the stored
// offsets, and `failed`, which once set stops further writes through put and makes finish return
// false. An archive dropped before finish is closed with no directory and its header still zero.
ArchiveWriter::~ArchiveWriter() {
    if (out) std::fclose(out);
}

bool ArchiveWriter::create(const char* path) {
    out = std::fopen(path, "wb");
    if (!out || !packer.init()) return false;
    uint8_t header[HeaderSize] = {};
    put(header, HeaderSize);  // written for real once the directory's place is known
    return !failed;
}

void ArchiveWriter::put(const void* bytes, size_t length) {
    if (length == 0) return;
    if (failed || std::fwrite(bytes, 1, length, out) != length) failed = true;
    // Advances even after a failure; the offsets are then wrong, but `failed` already condemns the
    // archive.
    position += length;
}

// Writes one block and fills its block-table record.
bool ArchiveWriter::putBlock(const uint8_t* data, size_t length, uint8_t* record) {
    std::memset(record, 0, BlockRecordSize);
    // Taken before put moves `position` past the block.
    writeU32(record + RecordBlockOffsetAt, static_cast<uint32_t>(position));
    writeU32(record + RecordUnpackedAt, static_cast<uint32_t>(length));
    uint8_t packed[packedCapacity(BlockSize)];
    size_t packedLength = compress ? packer.pack(data, length, packed) : 0;
    // The limit is BlockSize, not `length`, because a stored block takes 32768 bytes: a 100-byte
    // tail that packs to 104 is still kept packed. It also keeps the length within 16 bits. A
    // stored block leaves the packed size at the zero set above.
    if (packedLength > 0 && packedLength < BlockSize) {
        scramble(packed, packedLength, BlockStartValue);
        writeU16(record + RecordPackedSizeAt, static_cast<uint16_t>(packedLength));
        put(packed, packedLength);
    } else {
        // Stored blocks are always whole; the bytes past the member's end are filler.
        uint8_t stored[BlockSize] = {};
        std::memcpy(stored, data, length);
        scramble(stored, BlockSize, BlockStartValue);
        put(stored, BlockSize);
    }
    return !failed;
}

bool ArchiveWriter::addMember(const char* name, const uint8_t* data, size_t size) {
    size_t nameLength = std::strlen(name) + 1;
    // Rounds up: 32769 bytes give two blocks, the second one byte long; an empty member gives none
    // and an empty table.
    size_t blocks = (size + BlockSize - 1) / BlockSize;
    // A refusal here writes nothing and leaves `failed` clear, so other members can still be
    // added.
    if (!out || failed || nameLength < 2 || nameLength > UINT16_MAX || blocks > MaxBlocksPerMember) return false;
    std::vector<uint8_t> table(blocks * BlockRecordSize);
    for (size_t b = 0; b < blocks; ++b) {
        size_t length = std::min<size_t>(BlockSize, size - b * BlockSize);
        if (!putBlock(data + b * BlockSize, length, table.data() + b * BlockRecordSize)) return false;
    }
    Written member{name, static_cast<uint32_t>(size), static_cast<uint32_t>(position)};
    put(table.data(), table.size());
    // One test after the table covers the offsets cast earlier too, since `position` only grows.
    if (position > UINT32_MAX) failed = true;  // offsets are 32-bit
    if (failed) return false;
    members.push_back(std::move(member));
    return true;
}

bool ArchiveWriter::finish() {
    if (!out) return false;
    uint32_t directoryOffset = static_cast<uint32_t>(position);
    // The first name's key is the directory offset itself, so it must equal the value stored in
    // the header.
    uint32_t key = directoryOffset;
    for (const Written& m : members) {
        uint16_t nameLength = static_cast<uint16_t>(m.name.size() + 1);
        std::vector<uint8_t> entry(2 + nameLength + EntryTrailerSize);
        writeU16(entry.data(), nameLength);
        std::memcpy(entry.data() + 2, m.name.c_str(), nameLength);
        scramble(entry.data() + 2, nameLength, key);
        uint8_t* trailer = entry.data() + 2 + nameLength;
        writeU32(trailer + TrailerMemberSizeAt, m.size);
        scrambleMemberSize(trailer + TrailerMemberSizeAt, key);
        writeU32(trailer + TrailerDataOffsetAt, m.tableOffset);
        put(entry.data(), entry.size());
        key *= ScrambleMultiplier;
    }
    if (position > UINT32_MAX) failed = true;

    uint8_t header[HeaderSize];
    writeU32(header + HeaderReservedAt, ArchiveTag);
    writeU32(header + HeaderEntryCountAt, static_cast<uint32_t>(members.size()));
    writeU32(header + HeaderDirectoryAt, directoryOffset);
    // Comes last because it sums the three words written above.
    writeU32(header + HeaderChecksumAt, headerChecksum(header, HeaderChecksummedBytes));
    if (!failed && (std::fseek(out, 0, SEEK_SET) != 0 || std::fwrite(header, 1, HeaderSize, out) != HeaderSize))
        failed = true;
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    if (std::fclose(out) != 0) failed = true;
    out = nullptr;
    return !failed;
}
