// SPDX-License-Identifier: GPL-3.0-or-later
// Reading archive members: 32 stream slots, each holding one unpacked 32768-byte block
// of its member at a time, loaded on demand, unscrambled and unpacked with LZO1X.
#include "archive/member_stream.h"

#ifdef __EMSCRIPTEN__
#include "archive/lzo1x_unpack.h"
#else
#include <lzo/lzo1x.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {
// Serves reads of archive members from a fixed table of stream slots, numbered from 1 for callers
// and stored from 0. Opening takes a free slot and reads the member's block table; after that a
// read turns the position into a block number, loadBlock brings that block into the slot's buffer
// unless it is already there, and bytes are copied out up to the end of the block or member. A
// seek only moves the position, so any loading it causes falls on the next read. archiveLock
// covers each seek and read on the archive's FILE; the slot fields are outside it.
constexpr uint16_t NoBlock = 0xFFFF;
constexpr int SeekOutOfRange = 1;
constexpr int SeekBadOrigin = 2;
constexpr int ClosedSlot = -1;

// The FILE is borrowed from the directory entry: releasing a slot drops the pointer and never
// closes it. The two arrays belong to the slot.
struct PackStream {
    FILE* file = nullptr;
    uint32_t base = 0;
    uint32_t position = 0;
    uint32_t size = 0;
    uint16_t blockCount = 0;
    // blockCount fits in 16 bits, so the highest block number is 65534 and NoBlock can't match a
    // real one.
    uint16_t currentBlock = NoBlock;
    uint16_t blockFill = 0;
    bool blockHasCarriageReturns = false;  // line reads copy whole lines when it has none
    uint64_t fileLength = 0;
    std::unique_ptr<uint8_t[]> blockTable;   // blockCount records as stored in the archive
    std::unique_ptr<uint8_t[]> blockBuffer;  // the current block, unpacked

    // The buffer doubles as the in-use mark, so a slot counts as taken from the moment open
    // allocates it.
    bool isFree() const { return !blockBuffer; }
    void release() { *this = PackStream{}; }
    bool open(const PackEntry& entry);
    int loadBlock();
    int readBlockBytes(uint64_t at, uint8_t* dst, size_t bytes) const;
    uint32_t bytesOfBlock(uint32_t block) const;
    uint32_t availableInBlock() const;
};

std::array<PackStream, StreamSlotCount> streams;

bool PackStream::open(const PackEntry& entry) {
    file = entry.file;
    base = entry.base;
    size = entry.size;
    fileLength = entry.fileLength;
    position = 0;
    currentBlock = NoBlock;
    // The directory reader refused members of more than MaxBlocksPerMember blocks.
    blockCount = static_cast<uint16_t>((uint64_t{size} + BlockSize - 1) / BlockSize);
    // A member of 70000 bytes has (70000 + 32767) / 32768 = 3 blocks. An empty member has none:
    // its zero-length table still allocates and reads without error, so it opens and then yields
    // no bytes.
    size_t tableBytes = size_t{blockCount} * BlockRecordSize;
    blockTable.reset(new (std::nothrow) uint8_t[tableBytes]);
    blockBuffer.reset(new (std::nothrow) uint8_t[BlockSize]);
    if (!blockTable || !blockBuffer) return false;
    // Streams on the same archive share one FILE, so the seek and its read must stay under one
    // lock, or another stream's seek could move the file position between them.
    std::lock_guard<std::mutex> guard(archiveLock());
    return fseeko(file, entry.dataOffset, SEEK_SET) == 0 && std::fread(blockTable.get(), 1, tableBytes, file) == tableBytes;
}

// Member bytes block `block` must unpack to: all of it but for the last block.
uint32_t PackStream::bytesOfBlock(uint32_t block) const {
    // For a member of 70000 bytes, blocks 0 and 1 must give 32768 bytes each and block 2 the
    // remaining 70000 - 65536 = 4464.
    return block + 1 < blockCount ? BlockSize : size - BlockSize * block;
}

// Bytes that can be copied without loading again. At position 69000 of 70000 the block has 29304
// bytes left but the member only 1000, so the answer is 1000. It is above 0 whenever position is
// below size.
uint32_t PackStream::availableInBlock() const {
    return std::min(BlockSize - position % BlockSize, size - position);
}

int PackStream::readBlockBytes(uint64_t at, uint8_t* dst, size_t bytes) const {
    if (at + bytes > fileLength) return BlockLoad::ReadError;
    std::lock_guard<std::mutex> guard(archiveLock());
    if (fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0) return BlockLoad::ReadError;
    return std::fread(dst, 1, bytes, file) == bytes ? BlockLoad::Ready : BlockLoad::ReadError;
}

int PackStream::loadBlock() {
    uint32_t block = position / BlockSize;
    if (block == currentBlock) return BlockLoad::Ready;
    const uint8_t* record = blockTable.get() + size_t{block} * BlockRecordSize;
    uint64_t at = uint64_t{base} + readU32(record + RecordBlockOffsetAt);
    uint16_t packedSize = readU16(record + RecordPackedSizeAt);
    if (packedSize > BlockSize) return BlockLoad::ReadError;
    // The buffer is about to be overwritten: until the new block is complete it holds no block.
    currentBlock = NoBlock;
    uint32_t unpacked = BlockSize;
    if (packedSize != 0) {
        uint8_t scratch[BlockSize];
        int result = readBlockBytes(at, scratch, packedSize);
        if (result != BlockLoad::Ready) return result;
        scramble(scratch, packedSize, BlockStartValue);
        if (!isLzoReady()) return BlockLoad::UnpackError;
#ifdef __EMSCRIPTEN__
        size_t outLength = BlockSize;  // no LZO library in the browser: our own unpacker
        if (unpackLzo1x(scratch, packedSize, blockBuffer.get(), &outLength) != LzoUnpack::Done)
            return BlockLoad::UnpackError;
#else
        lzo_uint outLength = BlockSize;
        if (lzo1x_decompress_safe(scratch, packedSize, blockBuffer.get(), &outLength, nullptr) != LZO_E_OK)
            return BlockLoad::UnpackError;
#endif
        unpacked = static_cast<uint32_t>(outLength);
    } else {
        int result = readBlockBytes(at, blockBuffer.get(), BlockSize);
        if (result != BlockLoad::Ready) return result;
        scramble(blockBuffer.get(), BlockSize, BlockStartValue);
    }
    // A short block would leave stale bytes where member data belongs.
    if (unpacked < bytesOfBlock(block)) return BlockLoad::UnpackError;
    blockFill = static_cast<uint16_t>(unpacked);
    blockHasCarriageReturns = std::memchr(blockBuffer.get(), '\r', unpacked) != nullptr;
    currentBlock = static_cast<uint16_t>(block);
    return BlockLoad::Ready;
}

PackStream* openStream(int slot) {
    if (slot < 1 || slot > StreamSlotCount) return nullptr;
    PackStream& s = streams[slot - 1];
    return s.isFree() ? nullptr : &s;
}

// A product too large for size_t becomes SIZE_MAX, which simply means everything up to the end of
// the member.
size_t wantedBytes(size_t size, size_t count) {
    size_t bytes;
    return __builtin_mul_overflow(size, count, &bytes) ? SIZE_MAX : bytes;
}

// Takes at most `bytes` member bytes into `dst` up to and including a line feed, dropping
// carriage returns when the block has any. Returns how many were taken; `stored` grows
// by how many were kept.
size_t takeLine(char* dst, const uint8_t* src, size_t bytes, bool carriageReturns, size_t& stored, bool& lineEnded) {
    // From "ab\r\ncd" with carriage returns present, 4 bytes are taken and 3 kept: "ab" and the
    // line feed.
    const auto* lineFeed = static_cast<const uint8_t*>(std::memchr(src, '\n', bytes));
    size_t take = lineFeed ? static_cast<size_t>(lineFeed - src) + 1 : bytes;
    lineEnded = lineFeed != nullptr;
    if (!carriageReturns) {
        std::memcpy(dst + stored, src, take);
        stored += take;
        return take;
    }
    for (size_t i = 0; i < take; ++i)
        if (src[i] != '\r') dst[stored++] = static_cast<char>(src[i]);
    return take;
}
}  // namespace

// The mode matters only for disk files; a member opens the same way whatever it says.
PackFile memberOpen(const char* path, const char* mode) {
    char name[MemberPathCapacity];
    int index = normaliseMemberName(path, name) ? lookupMember(name) : NoMember;
    if (index == NoMember) return openDiskFile(path, mode);
    return openMemberAt(index);
}

PackFile openMemberAt(int index) {
    if (index < 0 || index >= packEntryCount()) return {};
    for (int i = 0; i < StreamSlotCount; ++i) {
        if (!streams[i].isFree()) continue;
        if (!streams[i].open(packEntry(index))) {
            // One of the two arrays may have been allocated before the failure; without this the
            // slot could stay taken.
            streams[i].release();
            return {};
        }
        PackFile f;
        f.member = i + 1;
        return f;
    }
    return {};
}

// Works like fread: with 10 bytes left, a request for 3 items of 4 bytes copies all 10, moves to
// the end and returns 2. A size of 0 leaves before the division at the end.
size_t memberRead(void* dst, size_t size, size_t count, int slot) {
    PackStream* s = openStream(slot);
    if (!s || s->position >= s->size) return 0;
    if (s->loadBlock() != BlockLoad::Ready) return 0;
    size_t wanted = wantedBytes(size, count);
    if (wanted == 0) return 0;
    auto* out = static_cast<uint8_t*>(dst);
    uint32_t start = s->position;
    size_t copied = 0;
    for (;;) {
        size_t take = std::min<size_t>(s->availableInBlock(), wanted - copied);
        std::memcpy(out + copied, s->blockBuffer.get() + s->position % BlockSize, take);
        copied += take;
        s->position += static_cast<uint32_t>(take);
        // The end of the member must be tested before the next load, since there may be no block
        // at that position.
        if (copied == wanted || s->position >= s->size) break;
        if (s->loadBlock() != BlockLoad::Ready) {
            s->position = start;  // nothing was handed out, so nothing is skipped either
            return 0;
        }
    }
    return copied / size;
}

// The limit counts bytes taken, dropped carriage returns included. With n = 4, "ab\r\n" gives "ab"
// first, and the line feed comes with the next call.
char* memberGets(char* dst, int n, int slot) {
    PackStream* s = openStream(slot);
    if (!s || !dst || n < 1 || s->position >= s->size) return nullptr;
    uint32_t start = s->position;
    size_t limit = static_cast<size_t>(n) - 1, taken = 0, stored = 0;
    bool lineEnded = false;
    // A line may run across blocks: stored carries on, so the next piece is appended to what is
    // already in dst.
    while (!lineEnded && taken < limit && s->position < s->size) {
        if (s->loadBlock() != BlockLoad::Ready) {
            s->position = start;
            return nullptr;
        }
        const uint8_t* from = s->blockBuffer.get() + s->position % BlockSize;
        size_t chunk = std::min<size_t>(s->availableInBlock(), limit - taken);
        size_t took = takeLine(dst, from, chunk, s->blockHasCarriageReturns, stored, lineEnded);
        taken += took;
        s->position += static_cast<uint32_t>(took);
    }
    if (stored == 0) return nullptr;
    dst[stored] = '\0';
    return dst;
}

int memberSeek(int slot, long offset, int origin) {
    PackStream* s = openStream(slot);
    if (!s) return SeekOutOfRange;
    // Worked out in 64 bits, so no offset can wrap round to a position inside the member.
    int64_t target;
    switch (origin) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = int64_t{s->position} + offset; break;
        case SEEK_END:
            if (offset > 0) return SeekOutOfRange;
            target = int64_t{s->size} + offset;
            break;
        default: return SeekBadOrigin;
    }
    // The end itself is a valid position, where reads return nothing. In a member of 100 bytes,
    // SEEK_END with -10 gives 90, and with -101 is refused.
    if (target < 0 || target > int64_t{s->size}) return SeekOutOfRange;
    s->position = static_cast<uint32_t>(target);
    return 0;
}

long memberTell(int slot) {
    PackStream* s = openStream(slot);
    return s ? static_cast<long>(s->position) : ClosedSlot;
}

size_t memberWrite(const void*, size_t, size_t, int) { return 0; }

// Closing a slot that is already free returns ClosedSlot and changes nothing.
int memberClose(int slot) {
    PackStream* s = openStream(slot);
    if (!s) return ClosedSlot;
    s->release();
    return 0;
}

void closeAllMemberStreams() {
    for (PackStream& s : streams) s.release();
}
