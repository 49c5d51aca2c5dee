// SPDX-License-Identifier: GPL-3.0-or-later
// Reading members through the file functions: block boundaries, stored and packed
// blocks, line reads, seeking, the stream slots and damaged blocks.
#include <cstring>
#include <ostream>
#include <string>
#include <thread>

#include "archive/member_stream.h"
#include "tests/archive/archive_fixture.h"

namespace {
// Builds small archives in the scratch folder, mounts them, opens members by name and compares
// what reads, line reads and seeks return with the data the members were made from. An archive has
// to be mounted before its members can be opened, and mountOne does both steps for tests that need
// just one member. Tests about the file layout or damage go through RawArchive instead, changing
// bytes on the disk before the mount or underneath it. The classes derived from this one run a
// single test body over a table of sizes, seeks or kinds of damage.
class MemberTest : public ArchiveTest {
protected:
    // A failed ASSERT ends only this helper, not the test that called it, so the test's own check
    // after packOpen still matters.
    void mountOne(const std::string& name, const Bytes& data, bool compress = true) {
        writeArchive("game.dat", {{name, data}}, compress);
        ASSERT_EQ(mountArchive("game.dat", WholeFile), MountResult::Mounted);
    }
};

// `compress` is only what the writer is asked for; noisy data does not shrink even when it is set.
struct SizeCase {
    size_t size;
    bool noisy;
    bool compress;
};
// GoogleTest finds this through the namespace of the argument's type, so it must stay beside
// SizeCase; without it a failure shows raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.size << " bytes, " << (c.noisy ? "noisy" : "plain") << ", " << (c.compress ? "packed" : "stored");
}

class MemberSizes : public MemberTest, public ::testing::WithParamInterface<SizeCase> {};
}  // namespace

// Members around the block size, packed and stored, read back in chunks that straddle
// the block boundaries.
TEST_P(MemberSizes, ReadBackByteForByteAndStopAtTheEnd) {
    const SizeCase c = GetParam();
    Bytes data = patternBytes(c.size, c.noisy);
    mountOne("DATA\\M.BIN", data, c.compress);
    PackFile f = packOpen("data/m.bin", "rb");
    ASSERT_TRUE(f.isMember());
    // 1000 does not divide 32768, so the 33rd read takes 768 bytes from block 0 and 232 from block
    // 1.
    EXPECT_EQ(readAll(f, 1000), data);
    EXPECT_EQ(packTell(f), static_cast<long>(c.size));
    uint8_t more[16];
    // At the end a read gives 0, and for the member of size 0 that is so from the start.
    EXPECT_EQ(packRead(more, 1, sizeof more, f), 0u);
    ASSERT_EQ(packSeek(f, 0, SEEK_SET), 0);
    // Asks for ten bytes more than there are; the result must be the member's size, not the size
    // asked for.
    Bytes whole(c.size + 10);
    EXPECT_EQ(packRead(whole.data(), 1, whole.size(), f), c.size) << "one read may span every block";
    EXPECT_EQ(packClose(f), 0);
}

// The sizes cover no block at all, one byte either side of a full block, exactly two blocks, and
// 200001 bytes, which take six full blocks and a seventh of 3393 bytes.
INSTANTIATE_TEST_SUITE_P(Archive, MemberSizes,
                         ::testing::Values(SizeCase{0, false, true}, SizeCase{1, false, true}, SizeCase{32767, false, true},
                                           SizeCase{32768, false, true}, SizeCase{32769, false, true},
                                           SizeCase{32769, false, false}, SizeCase{65536, true, true},
                                           SizeCase{32768 + 31000, true, true}, SizeCase{100000, true, false},
                                           SizeCase{200001, false, true}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             // Test names must be unique and hold no spaces or punctuation. Size
                             // 32769 appears both packed and stored, so the name has to carry that
                             // word too.
                             const SizeCase& c = info.param;
                             return "Bytes" + std::to_string(c.size) + (c.noisy ? "Noisy" : "Plain") +
                                    (c.compress ? "Packed" : "Stored");
                         });

TEST_F(MemberTest, BlockCountFollowsTheMemberSize) {
    // Rounding up, 32768 gives 65535 / 32768 = 1 block and 32769 gives 65536 / 32768 = 2.
    for (size_t size : {size_t{32768}, size_t{32769}}) {
        writeArchive("a.dat", {{"DATA\\M.BIN", patternBytes(size, false)}});
        RawArchive a = raw("a.dat");
        // The block table sits right before the directory: its length gives the block count.
        EXPECT_EQ(a.directory() - a.firstTable(), BlockRecordSize * ((size + BlockSize - 1) / BlockSize)) << size;
    }
}

TEST_F(MemberTest, StoredLastBlockGivesOnlyTheMembersBytes) {
    // Block 1 holds just 1000 of the member's bytes, yet takes a full 32768 in the file.
    Bytes data = patternBytes(32768 + 1000, true);
    writeArchive("a.dat", {{"DATA\\M.BIN", data}}, false);
    RawArchive a = raw("a.dat");
    ASSERT_EQ(a.packedSize(1), 0) << "last block stored plain";
    // A block record starts with the block's offset in the file; block 1 is the last data before
    // the table, so its end must be where the table begins.
    EXPECT_EQ(a.u32(a.blockRecord(1)) + BlockSize, a.firstTable()) << "stored blocks take 32768 bytes";
    ASSERT_EQ(mountArchive("a.dat", WholeFile), MountResult::Mounted);
    PackFile f = packOpen("data/m.bin", "rb");
    // The member's size has to end the read here; going by the block would return 31768 bytes too
    // many.
    EXPECT_EQ(readAll(f), data);
    packClose(f);
}

TEST_F(MemberTest, NamesMatchInAnyCaseWithEitherSeparator) {
    // One name is stored in capitals and one in small letters, so neither the archive's spelling
    // nor the caller's may decide a match.
    writeArchive("game.dat", {{"DATA\\CELLS.TXT", textBytes("cells\n")}, {"data\\menu\\main.mnu", textBytes("menu\n")}});
    ASSERT_EQ(mountArchive("game.dat", WholeFile), MountResult::Mounted);
    for (const char* path : {"data/cells.txt", "DATA/CELLS.TXT", "Data\\Cells.Txt", "data/menu/main.mnu", "DATA/MENU/MAIN.MNU"}) {
        PackFile f = packOpen(path, "r");
        EXPECT_TRUE(f.isMember()) << path;
        packClose(f);
    }
    // Too long to be a name the game looks up: goes to the disk as it is.
    std::string longPath(300, 'x');
    // The scratch folder has no such file, so the disk gives nothing either and the handle tests
    // false.
    EXPECT_FALSE(packOpen(longPath.c_str(), "r"));
}

TEST_F(MemberTest, WritesAlwaysGoToTheDisk) {
    mountOne("DATA\\SAVE.DAT", textBytes("packed\n"));
    // The member's folder exists only inside the archive, so the disk needs its own.
    std::filesystem::create_directory("data");
    PackFile w = packOpen("data/save.dat", "w");
    ASSERT_FALSE(w.isMember());
    ASSERT_NE(w.disk, nullptr) << "creates the disk file, though a member has that name";
    packClose(w);
    // The write left an empty file on the disk, but reading the name still finds the member first.
    PackFile r = packOpen("data/save.dat", "r");
    EXPECT_EQ(packWrite("x", 1, 1, r), 0u) << "members are read-only";
    EXPECT_EQ(readAll(r), textBytes("packed\n"));
    packClose(r);
}

TEST_F(MemberTest, LineReadsSplitLongLinesAndDropCarriageReturns) {
    std::string longLine(100, 'a');
    // Running digits show where a line was split; with equal letters a lost or doubled character
    // could go unnoticed.
    for (int i = 0; i < 100; ++i) longLine[static_cast<size_t>(i)] = static_cast<char>('0' + i % 10);
    mountOne("DATA\\T.TXT", textBytes(longLine + "\n" + "dos\r\nab\r\r\r\nend"));
    PackFile f = packOpen("data/t.txt", "r");
    char line[80];
    // A size of 80 leaves 79 characters and the NUL, so the first call returns characters 0 to 78
    // and the second the other 21 with the line feed.
    ASSERT_NE(packGets(line, 80, f), nullptr);
    EXPECT_EQ(std::string(line), longLine.substr(0, 79));
    ASSERT_NE(packGets(line, 80, f), nullptr);
    EXPECT_EQ(std::string(line), longLine.substr(79) + "\n");
    ASSERT_NE(packGets(line, 80, f), nullptr);
    EXPECT_STREQ(line, "dos\n");
    // Carriage returns count toward the n - 1 limit though they are not stored.
    ASSERT_NE(packGets(line, 5, f), nullptr);
    // The limit of 4 is used up by 'a', 'b' and two carriage returns. The third one and the line
    // feed are left for the next call, which returns just the line feed.
    EXPECT_STREQ(line, "ab");
    ASSERT_NE(packGets(line, 5, f), nullptr);
    EXPECT_STREQ(line, "\n");
    ASSERT_NE(packGets(line, 80, f), nullptr);
    EXPECT_STREQ(line, "end") << "the last line keeps no line feed it never had";
    EXPECT_EQ(packGets(line, 80, f), nullptr);
    // A size of zero has no room even for the NUL, so the result is null here too.
    EXPECT_EQ(packGets(line, 0, f), nullptr);
    packClose(f);
}

TEST_F(MemberTest, LineReadsAcrossBlocksMatchTheTextWithoutCarriageReturns) {
    std::string text, expected;
    // The dashes vary the line length from one line to the next, so block boundaries fall at
    // different places in a line. Each line still fits the 80-byte buffer, and the text grows
    // until it fills at least three blocks.
    for (int i = 0; text.size() < 3 * BlockSize; ++i) {
        std::string body = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), '-');
        text += body + "\r\n";
        expected += body + "\n";
    }
    mountOne("DATA\\LONG.TXT", textBytes(text));
    PackFile f = packOpen("data/long.txt", "r");
    std::string got;
    char line[80];
    while (packGets(line, sizeof line, f)) got += line;
    EXPECT_EQ(got, expected);
    packClose(f);
}

TEST_F(MemberTest, ReadCountsWholeItemsOnly) {
    mountOne("DATA\\M.BIN", patternBytes(30, false));
    PackFile f = packOpen("data/m.bin", "rb");
    ASSERT_EQ(packSeek(f, 20, SEEK_SET), 0);
    uint8_t items[12];
    // Ten bytes are left at position 20: two items of 4, and a rest of 2 that is copied and
    // skipped but not counted.
    EXPECT_EQ(packRead(items, 4, 3, f), 2u);
    EXPECT_EQ(packTell(f), 30) << "the 10 bytes are copied";
    EXPECT_EQ(packRead(items, 0, 3, f), 0u);
    // Goes back to the start because at the end any read gives 0; here there are bytes to take,
    // and a count of zero must leave them alone.
    ASSERT_EQ(packSeek(f, 0, SEEK_SET), 0);
    EXPECT_EQ(packRead(items, 4, 0, f), 0u);
    EXPECT_EQ(packTell(f), 0);
    packClose(f);
}

namespace {
// In the table below, `result` is 0 for a move made, 1 for a target outside the member and 2 for
// an unknown origin. After 1 or 2 the position stays at 500.
struct SeekCase {
    long offset;
    int origin;
    int result;
    long position;  // after the call, starting from 500 in a member of 1000 bytes
};
void PrintTo(const SeekCase& c, std::ostream* out) {
    *out << "seek " << c.offset << " from origin " << c.origin << " gives " << c.result << " at " << c.position;
}
class MemberSeek : public MemberTest, public ::testing::WithParamInterface<SeekCase> {};
}  // namespace

TEST_P(MemberSeek, MovesOnlyInsideTheMember) {
    const SeekCase c = GetParam();
    mountOne("DATA\\M.BIN", patternBytes(1000, false));
    PackFile f = packOpen("data/m.bin", "rb");
    // Starting in the middle tells a refused seek, which stays at 500, from one that falls back to
    // either end.
    ASSERT_EQ(packSeek(f, 500, SEEK_SET), 0);
    EXPECT_EQ(packSeek(f, c.offset, c.origin), c.result);
    EXPECT_EQ(packTell(f), c.position);
    packClose(f);
}

// Position 1000, just past the last byte, is allowed and 1001 is not. The offset of 2^32 + 10
// would look like a valid move to 510 if it were cut to 32 bits, so it must be refused at full
// width.
INSTANTIATE_TEST_SUITE_P(
    Archive, MemberSeek,
    ::testing::Values(SeekCase{0, SEEK_SET, 0, 0}, SeekCase{1000, SEEK_SET, 0, 1000}, SeekCase{1001, SEEK_SET, 1, 500},
                      SeekCase{-1, SEEK_SET, 1, 500}, SeekCase{10, SEEK_CUR, 0, 510}, SeekCase{-500, SEEK_CUR, 0, 0},
                      SeekCase{-501, SEEK_CUR, 1, 500}, SeekCase{500, SEEK_CUR, 0, 1000}, SeekCase{501, SEEK_CUR, 1, 500},
                      SeekCase{(1L << 32) + 10, SEEK_CUR, 1, 500}, SeekCase{0, SEEK_END, 0, 1000},
                      SeekCase{1, SEEK_END, 1, 500}, SeekCase{-1000, SEEK_END, 0, 0}, SeekCase{-1001, SEEK_END, 1, 500},
                      SeekCase{0, 3, 2, 500}),
    [](const ::testing::TestParamInfo<SeekCase>& info) {
        const SeekCase& c = info.param;
        const char* origin = c.origin == SEEK_SET ? "FromStart" : c.origin == SEEK_CUR ? "FromHere" : c.origin == SEEK_END ? "FromEnd" : "UnknownOrigin";
        // A minus sign is not allowed in a test name, so -501 from SEEK_CUR becomes
        // "FromHereMinus501".
        std::string offset = c.offset < 0 ? "Minus" + std::to_string(-c.offset) : std::to_string(c.offset);
        return std::string(origin) + offset;
    });

TEST_F(MemberTest, SeekingBackAndForthReadsTheRightBlock) {
    Bytes data = patternBytes(100000, true);
    mountOne("DATA\\M.BIN", data);
    PackFile f = packOpen("data/m.bin", "rb");
    // These fall in blocks 2, 0, 0, 3, 1 and 0, so the stream moves backward and forward, and once
    // stays within a block.
    for (long at : {70000L, 5L, 32767L, 99999L, 32768L, 0L}) {
        ASSERT_EQ(packSeek(f, at, SEEK_SET), 0);
        uint8_t byte;
        ASSERT_EQ(packRead(&byte, 1, 1, f), 1u);
        EXPECT_EQ(byte, data[static_cast<size_t>(at)]) << at;
    }
    packClose(f);
}

TEST_F(MemberTest, AllThirtyTwoSlotsBusyRefusesMembersButNotDiskFiles) {
    mountOne("DATA\\M.BIN", patternBytes(10, false));
    // The disk copy is there on purpose: falling back to it would succeed, so the refusal below
    // can only come from the slots being full.
    writeDiskFile("data/m.bin", textBytes("disk copy"));
    writeDiskFile("data/loose.txt", textBytes("loose"));
    std::vector<PackFile> open;
    for (int i = 0; i < StreamSlotCount; ++i) {
        open.push_back(packOpen("data/m.bin", "rb"));
        ASSERT_TRUE(open.back().isMember()) << i;
    }
    EXPECT_FALSE(packOpen("data/m.bin", "rb")) << "no falling back to the disk copy";
    PackFile loose = packOpen("data/loose.txt", "rb");
    EXPECT_NE(loose.disk, nullptr);
    packClose(loose);
    // All the other slots are busy, so the one closed here is the only one the next open can get.
    int freed = open[7].member;
    packClose(open[7]);
    PackFile again = packOpen("data/m.bin", "rb");
    EXPECT_EQ(again.member, freed) << "the lowest free slot";
    for (PackFile& f : open) packClose(f);
    packClose(again);
}

// Streams of one archive share its file handle: the lock keeps each block's seek and
// read together when two threads read their own members at once.
TEST_F(MemberTest, TwoThreadsReadTheirOwnMembersOfOneArchive) {
    // Different seeds make the two members differ, so a block read from the wrong place shows up
    // in the comparison. Stored blocks keep unpacking out of it.
    Bytes a = patternBytes(20 * BlockSize, true, 1), b = patternBytes(20 * BlockSize, true, 2);
    writeArchive("game.dat", {{"DATA\\A.BIN", a}, {"DATA\\B.BIN", b}}, false);
    ASSERT_EQ(mountArchive("game.dat", WholeFile), MountResult::Mounted);
    PackFile fa = packOpen("data/a.bin", "rb"), fb = packOpen("data/b.bin", "rb");
    Bytes gotA, gotB;
    // The unequal chunk sizes let the two threads reach their block boundaries at different
    // moments.
    std::thread other([&] { gotB = readAll(fb, 777); });
    gotA = readAll(fa, 1000);
    // gotB belongs to the other thread until the join; it must not be looked at earlier.
    other.join();
    EXPECT_EQ(gotA, a);
    EXPECT_EQ(gotB, b);
    packClose(fa);
    packClose(fb);
}

TEST_F(MemberTest, UnmountingClosesStreamsAndTheDiskTakesOver) {
    mountOne("DATA\\M.TXT", textBytes("packed"));
    writeDiskFile("data/m.txt", textBytes("loose"));
    PackFile f = packOpen("data/m.txt", "rb");
    ASSERT_TRUE(f.isMember());
    // This also gives up the slot `f` refers to, so `f` is not closed afterwards.
    unmountArchives();
    EXPECT_FALSE(isDirectoryMounted());
    PackFile d = packOpen("data/m.txt", "rb");
    ASSERT_NE(d.disk, nullptr);
    EXPECT_EQ(readAll(d), textBytes("loose"));
    packClose(d);
}

namespace {
// Two blocks of noisy, compressible text, so both are packed.
Bytes twoBlockText() {
    Bytes data = patternBytes(2 * BlockSize, false);
    Bytes noise = patternBytes(2 * BlockSize, true);
    // Six bytes of seven still repeat, which keeps the blocks compressible, while the noise leaves
    // enough packed data to damage.
    for (size_t i = 0; i < data.size(); i += 7) data[i] = noise[i];
    return data;
}
}  // namespace

// Damage a packed block on the disk while it is mounted: the read fails, the stream stays
// open, and once the bytes are good again the same read succeeds.
TEST_F(MemberTest, FailedBlockIsTriedAgainAndNeverServedStale) {
    Bytes data = twoBlockText();
    writeArchive("a.dat", {{"DATA\\M.BIN", data}});
    RawArchive good = raw("a.dat");
    // A packed size of 0 marks a stored block, which would never go through the unpacking this
    // test is about.
    ASSERT_GT(good.packedSize(1), 0);
    ASSERT_EQ(mountArchive("a.dat", WholeFile), MountResult::Mounted);
    PackFile f = packOpen("data/m.bin", "rb");
    Bytes first(BlockSize);
    ASSERT_EQ(packRead(first.data(), 1, 100, f), 100u);

    RawArchive bad = good;
    size_t block1 = bad.u32(bad.blockRecord(1)), packed1 = bad.packedSize(1);
    // Flips bits in the second half of block 1's packed data only; the file's length and all
    // offsets stay the same.
    for (size_t i = block1 + packed1 / 2; i < block1 + packed1; ++i) bad.bytes[i] ^= 0x5A;
    // Writing to the existing path truncates and refills the same file, so the archive already
    // open sees the new bytes.
    save("a.dat", bad);
    Bytes all(2 * BlockSize);
    EXPECT_EQ(packRead(all.data(), 1, all.size(), f), 0u) << "a later block fails the whole read";
    EXPECT_EQ(packTell(f), 100) << "and nothing is skipped";
    // Starting right at block 1 leaves no good bytes in front of the damage, and the read must
    // still give 0.
    ASSERT_EQ(packSeek(f, BlockSize, SEEK_SET), 0);
    EXPECT_EQ(packRead(all.data(), 1, 10, f), 0u);
    // Back in block 0, which the failed unpacking overwrote: it must be read again.
    ASSERT_EQ(packSeek(f, 0, SEEK_SET), 0);
    ASSERT_EQ(packRead(first.data(), 1, BlockSize, f), BlockSize);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), data.begin()));

    save("a.dat", good);
    // Reading through to the end needs block 1 as well, which failed twice above on this same
    // stream.
    ASSERT_EQ(packSeek(f, 0, SEEK_SET), 0);
    EXPECT_EQ(readAll(f), data);
    packClose(f);
}

namespace {
// `what` becomes the test's name, so it may hold only letters and digits. The lambdas in the table
// must capture nothing, or they would not convert to `apply`.
struct BlockDamage {
    const char* what;
    void (*apply)(RawArchive&);
};
void PrintTo(const BlockDamage& d, std::ostream* os) { *os << d.what; }
class DamagedBlock : public MemberTest, public ::testing::WithParamInterface<BlockDamage> {};
}  // namespace

TEST_P(DamagedBlock, FailsItsReadsWithoutCrashing) {
    writeArchive("a.dat", {{"DATA\\M.BIN", twoBlockText()}, {"DATA\\SMALL.BIN", patternBytes(100, false)}});
    RawArchive a = raw("a.dat");
    // Block records lie outside the header, so its checksum still holds: the archive mounts, and
    // the damage comes to light only when the block is read.
    GetParam().apply(a);
    save("a.dat", a);
    ASSERT_EQ(mountArchive("a.dat", WholeFile), MountResult::Mounted);
    PackFile f = packOpen("data/m.bin", "rb");
    ASSERT_TRUE(f.isMember());
    Bytes all(2 * BlockSize);
    // Both kinds of read must fail and leave the position at 0, even though block 1 is undamaged.
    EXPECT_EQ(packRead(all.data(), 1, all.size(), f), 0u);
    char line[80];
    EXPECT_EQ(packGets(line, sizeof line, f), nullptr);
    EXPECT_EQ(packTell(f), 0);
    packClose(f);
}

INSTANTIATE_TEST_SUITE_P(
    Archive, DamagedBlock,
    ::testing::Values(
        BlockDamage{"PackedSizeAboveTheBlockSize", [](RawArchive& a) { a.setPackedSize(0, static_cast<uint16_t>(BlockSize + 1)); }},
        BlockDamage{"PackedDataCutShort", [](RawArchive& a) { a.setPackedSize(0, static_cast<uint16_t>(a.packedSize(0) / 2)); }},
        BlockDamage{"BlockOffsetPastTheEnd", [](RawArchive& a) { a.setU32(a.blockRecord(0), static_cast<uint32_t>(a.bytes.size())); }},
        BlockDamage{"StoredBlockRunningPastTheEnd", [](RawArchive& a) {
                        // Makes block 0 a stored one, which needs 32768 bytes, while the new
                        // offset leaves 100 before the end of the file.
                        a.setPackedSize(0, 0);
                        a.setU32(a.blockRecord(0), static_cast<uint32_t>(a.bytes.size()) - 100);
                    }},
        // The small member's block unpacks to 100 bytes, too few for a block that is not the last.
        BlockDamage{"ShortBlockBeforeTheLast", [](RawArchive& a) {
                        // Block tables come before the directory and the small member was added
                        // last, so its only record is the last one before the directory.
                        size_t small = a.directory() - BlockRecordSize;
                        a.setU32(a.blockRecord(0), a.u32(small));
                        a.setPackedSize(0, a.u16(small + RecordPackedSizeAt));
                    }}),
    [](const ::testing::TestParamInfo<BlockDamage>& info) { return std::string(info.param.what); });
