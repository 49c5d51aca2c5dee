// SPDX-License-Identifier: GPL-3.0-or-later
// Mounting: the header check, the directory's scrambling, the order in which mounted
// archives shadow each other, the limit of open archive files, and damaged directories.
#include "tests/archive/archive_fixture.h"

namespace {
// Adler-32 of RFC 1950 with its running value starting at `start` (1 is the usual).
uint32_t adler(const uint8_t* data, size_t n, uint32_t start) {
    // The low half of the running value is the byte sum, the high half the sum of those sums. From
    // 0, the bytes 1 and 2 give a = 3 and b = 4, so 0x00040003; from 1 they give 0x00060004.
    uint32_t a = start & 0xFFFF, b = start >> 16;
    for (size_t i = 0; i < n; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// A member-less archive: just a header whose directory sits right after it.
Bytes emptyArchive(uint32_t checksumStart) {
    Bytes h(HeaderSize);
    writeU32(h.data() + HeaderReservedAt, 0x12345678);  // reserved, still covered by the checksum
    writeU32(h.data() + HeaderEntryCountAt, 0);
    writeU32(h.data() + HeaderDirectoryAt, HeaderSize);
    // Comes last because the sum covers the fields written above.
    writeU32(h.data() + HeaderChecksumAt, adler(h.data(), HeaderChecksummedBytes, checksumStart));
    return h;
}

std::string readMember(const char* path) {
    PackFile f = packOpen(path, "rb");
    // Tells a name found nowhere from an empty file, which gives an empty string.
    if (!f) return "<none>";
    Bytes b = readAll(f);
    packClose(f);
    return std::string(b.begin(), b.end());
}
}  // namespace

TEST_F(ArchiveTest, HeaderChecksumStartsFromZeroNotOne) {
    writeDiskFile("usual.dat", emptyArchive(1));
    writeDiskFile("ours.dat", emptyArchive(0));
    EXPECT_EQ(mountArchive("usual.dat", WholeFile), MountResult::BadArchive);
    // A refused first mount must not leave an empty directory behind.
    EXPECT_FALSE(isDirectoryMounted());
    EXPECT_EQ(mountArchive("ours.dat", WholeFile), MountResult::Mounted);
    EXPECT_TRUE(isDirectoryMounted());
}

TEST_F(ArchiveTest, EmptyArchiveMakesADirectoryAndReadiesLzo) {
    writeDiskFile("empty.dat", emptyArchive(0));
    ASSERT_EQ(mountArchive("empty.dat", WholeFile), MountResult::Mounted);
    EXPECT_EQ(packEntryCount(), 0);
    EXPECT_TRUE(isDirectoryMounted());
    EXPECT_TRUE(isLzoReady());
    // With a directory in place, a name no archive holds still opens from the disk.
    writeDiskFile("data/cells.txt", textBytes("disk\n"));
    EXPECT_EQ(readMember("data/cells.txt"), "disk\n");
}

TEST_F(ArchiveTest, PatchMountedFirstShadowsGameAndDiskFillsTheRest) {
    writeArchive("patch.dat", {{"DATA\\CELLS.TXT", textBytes("from patch\n")}});
    writeArchive("game.dat", {{"DATA\\CELLS.TXT", textBytes("from game\n")}, {"DATA\\SOUND.TXT", textBytes("game only\n")}});
    writeDiskFile("data/cells.txt", textBytes("from disk\n"));
    writeDiskFile("data/loose.txt", textBytes("disk only\n"));
    ASSERT_EQ(mountArchive("patch.dat", WholeFile), MountResult::Mounted);
    ASSERT_EQ(mountArchive("game.dat", WholeFile), MountResult::Mounted);
    // The game's copy of CELLS.TXT is counted although the patch hides it: one entry from the
    // patch and two from the game.
    EXPECT_EQ(packEntryCount(), 3);
    // The archive mounted first wins, so swapping the two mounts above would give the game's text
    // here.
    EXPECT_EQ(readMember("data/cells.txt"), "from patch\n");
    EXPECT_EQ(readMember("data/sound.txt"), "game only\n");
    EXPECT_EQ(readMember("data/loose.txt"), "disk only\n");
    EXPECT_EQ(readMember("data/missing.txt"), "<none>");
}

TEST_F(ArchiveTest, ArchiveAppendedToAnotherFileMountsFromItsBase) {
    writeArchive("inner.dat", {{"DATA\\A.TXT", textBytes("inside\n")}});
    Bytes outer = patternBytes(1000, true);
    Bytes inner = readDiskFile("inner.dat");
    outer.insert(outer.end(), inner.begin(), inner.end());
    writeDiskFile("outer.bin", outer);
    // Taken as a whole, the file starts with 1000 noisy bytes where the header should be.
    EXPECT_EQ(mountArchive("outer.bin", WholeFile), MountResult::BadArchive);
    ASSERT_EQ(mountArchive("outer.bin", 1000), MountResult::Mounted);
    // The offsets inside the archive were written as if it began at 0, so finding this text shows
    // that the base of 1000 is added to them.
    EXPECT_EQ(readMember("data/a.txt"), "inside\n");
    // A base beyond the end of the file is refused like any other bad archive.
    EXPECT_EQ(mountArchive("outer.bin", static_cast<long>(outer.size()) + 10), MountResult::BadArchive);
}

TEST_F(ArchiveTest, SixteenthArchiveFileIsRefusedWhateverTheEarlierResults) {
    writeDiskFile("bad.dat", emptyArchive(1));
    writeDiskFile("good.dat", emptyArchive(0));
    // Files that do not open hold no slot.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(mountArchive("missing.dat", WholeFile), MountResult::CannotOpen);
    // A file that opens but is refused does keep its slot, so these use them all up without one
    // successful mount.
    for (int i = 0; i < MaxArchiveFiles; ++i) EXPECT_EQ(mountArchive("bad.dat", WholeFile), MountResult::BadArchive);
    // The file itself is good, as the last line of the test shows; only the lack of a slot refuses
    // it.
    EXPECT_EQ(mountArchive("good.dat", WholeFile), MountResult::CannotOpen);
    // Must free the slots of refused archives too, as no other kind is held here.
    unmountArchives();
    EXPECT_EQ(mountArchive("good.dat", WholeFile), MountResult::Mounted);
}

TEST_F(ArchiveTest, TwentyOneByteNameIsFourWordsThenOneByteThenPlain) {
    uint8_t zeros[21] = {};
    const uint32_t start = 0xA1B2C3D4u;
    // Over zeros the XOR leaves the key stream itself to look at.
    scramble(zeros, sizeof zeros, start);
    for (uint32_t j = 0; j < 4; ++j) EXPECT_EQ(readU32(zeros + 4 * j), start + j * ScrambleIncrement) << "word " << j;
    // 21 bytes are five whole words and one byte. Four words make a full group; the fifth has only
    // its first byte changed, so bytes 17 to 20 stay as they were.
    EXPECT_EQ(zeros[16], static_cast<uint8_t>(start + 4 * ScrambleIncrement));
    for (int i = 17; i < 21; ++i) EXPECT_EQ(zeros[i], 0) << "byte " << i;
}

// Reads the directory straight from the file, undoing the scrambling by hand from the
// named constants, so the packer's output is checked against the layout, not the reader.
TEST_F(ArchiveTest, DirectoryOnDiskIsScrambledExactlyAsLaidOut) {
    const std::string first = "DATA\\LEVEL\\CAVE1.DAT";  // 20 characters and the NUL
    const std::string second = "DATA\\B.TXT";
    writeArchive("a.dat", {{first, patternBytes(70000, false)}, {second, textBytes("b")}});
    RawArchive a = raw("a.dat");
    // The key for the first entry is the directory's own offset, and each later entry uses the
    // previous key times ScrambleMultiplier.
    uint32_t key = a.directory();
    size_t at = a.directory();
    for (const std::string& name : {first, second}) {
        // The stored length counts the NUL.
        ASSERT_EQ(a.u16(at), name.size() + 1);
        Bytes stored(a.bytes.begin() + static_cast<long>(at) + 2, a.bytes.begin() + static_cast<long>(at + 2 + name.size() + 1));
        // The 21 bytes of the first name give 5 words, 4 of them in a group and 1 left over. The
        // 11 bytes of the second give 2 words and no group, so only its bytes 0 and 1 are
        // scrambled.
        size_t words = stored.size() / 4, groupWords = 4 * (words / 4);
        for (size_t j = 0; j < groupWords; ++j) writeU32(&stored[4 * j], readU32(&stored[4 * j]) ^ (key + static_cast<uint32_t>(j) * ScrambleIncrement));
        for (size_t k = 0; k < words % 4; ++k) stored[4 * groupWords + k] ^= static_cast<uint8_t>(key + static_cast<uint32_t>(groupWords + k) * ScrambleIncrement);
        EXPECT_EQ(std::string(stored.begin(), stored.end() - 1), name);
        EXPECT_EQ(stored.back(), 0);
        if (name == first) {
            EXPECT_EQ(groupWords, 4u);
            EXPECT_EQ(words % 4, 1u);
            EXPECT_EQ(std::string(a.bytes.begin() + static_cast<long>(at) + 2 + 17, a.bytes.begin() + static_cast<long>(at) + 2 + 21),
                      name.substr(17) + '\0')
                << "the last four bytes are plain";
        }
        size_t trailer = at + 2 + name.size() + 1;
        // 70000 is 0x11170, so the two scrambled bytes are 0x70 and 0x11 and the plain upper half
        // is 1. A size below 65536 would leave that half at 0 and show less.
        uint32_t size = name == first ? 70000 : 1;
        EXPECT_EQ(a.bytes[trailer], static_cast<uint8_t>(size ^ key));
        // The second byte has its own key, one increment on, as if it were the next word of a
        // name.
        EXPECT_EQ(a.bytes[trailer + 1], static_cast<uint8_t>((size >> 8) ^ static_cast<uint8_t>(key + ScrambleIncrement)));
        EXPECT_EQ(a.u16(trailer + 2), size >> 16) << "only two bytes of memberSize are scrambled";
        // Member data is written before the directory, so a plain offset must be the smaller one.
        EXPECT_LT(a.u32(trailer + TrailerDataOffsetAt), a.directory()) << "dataOffset is plain";
        at = trailer + EntryTrailerSize;
        // Relies on unsigned 32-bit wrap-around, which is part of the scheme.
        key *= ScrambleMultiplier;
    }
    // The second trailer must end exactly at the end of the file, with nothing after the
    // directory.
    EXPECT_EQ(at, a.bytes.size());
}

// Each row damages one field of a good one-member archive; the mount must refuse it with 2
// and keep the archive mounted before it as it was.
struct Damage {
    const char* what;
    void (*apply)(RawArchive&);
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class DamagedDirectory : public ArchiveTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDirectory, IsRefusedAndLeavesTheDirectoryAsItWas) {
    writeArchive("good.dat", {{"DATA\\GOOD.TXT", textBytes("good\n")}});
    writeArchive("victim.dat", {{"DATA\\VICTIM.TXT", patternBytes(40000, false)}});
    RawArchive a = raw("victim.dat");
    GetParam().apply(a);
    save("victim.dat", a);
    // Mounted before the damaged archive, so there is a directory the refused mount could spoil.
    ASSERT_EQ(mountArchive("good.dat", WholeFile), MountResult::Mounted);
    EXPECT_EQ(mountArchive("victim.dat", WholeFile), MountResult::BadArchive);
    // One entry means that nothing of the damaged archive was added before it was refused.
    EXPECT_EQ(packEntryCount(), 1);
    EXPECT_EQ(readMember("data/good.txt"), "good\n");
    EXPECT_EQ(readMember("data/victim.txt"), "<none>");
}

// Rows that change a header field reseal it, or the checksum would refuse the archive before the
// field was looked at. Directory fields are outside that sum and need no reseal. In
// NameWithoutItsNul the byte before the trailer is the name's last; flipping bits in the scrambled
// byte flips the same bits in the plain one, so it no longer reads as NUL. A top size byte of 0xFF
// claims at least 0xFF000000 bytes, or 130560 blocks.
INSTANTIATE_TEST_SUITE_P(
    Archive, DamagedDirectory,
    ::testing::Values(
        Damage{"TooShortForAHeader", [](RawArchive& a) { a.bytes.resize(HeaderSize - 1); }},
        Damage{"HugeEntryCount", [](RawArchive& a) { a.setU32(HeaderEntryCountAt, 0xFFFFFFFFu); a.reseal(); }},
        Damage{"MoreEntriesThanBytes", [](RawArchive& a) { a.setU32(HeaderEntryCountAt, 2); a.reseal(); }},
        Damage{"DirectoryPastTheEnd", [](RawArchive& a) { a.setU32(HeaderDirectoryAt, static_cast<uint32_t>(a.bytes.size()) + 1); a.reseal(); }},
        Damage{"NameLengthZero", [](RawArchive& a) { a.setU16(a.directory(), 0); }},
        Damage{"NameLengthPastTheEnd", [](RawArchive& a) { a.setU16(a.directory(), 0xFFFF); }},
        Damage{"NameWithoutItsNul", [](RawArchive& a) { a.bytes[a.firstTrailer() - 1] ^= 0x41; }},
        Damage{"TruncatedTrailer", [](RawArchive& a) { a.bytes.resize(a.bytes.size() - 1); }},
        Damage{"SizeOfMoreBlocksThanCanBeNumbered", [](RawArchive& a) { a.bytes[a.firstTrailer() + 3] = 0xFF; }},
        Damage{"BlockTablePastTheEnd", [](RawArchive& a) { a.setU32(a.firstTrailer() + TrailerDataOffsetAt, static_cast<uint32_t>(a.bytes.size()) - 4); }},
        Damage{"BlockTableAtTheTopOfTheOffsetRange", [](RawArchive& a) { a.setU32(a.firstTrailer() + TrailerDataOffsetAt, 0xFFFFFFF0u); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

// An archive that is there but does not mount is a fault to tell the player of; one that
// is missing is none (patch.dat usually is).
TEST_F(ArchiveTest, AnArchiveThatIsThereButDoesNotMountIsUnreadable) {
    // Five bytes are fewer than a header needs, so the file opens but cannot be mounted.
    writeDiskFile("cut.dat", Bytes{'Q', 'Z', 1, 2, 3});
    int cut = mountArchive("cut.dat", WholeFile);
    EXPECT_NE(cut, MountResult::Mounted);
    EXPECT_TRUE(archiveUnreadable("cut.dat", cut));
    // Neither this file nor the cut one mounts, so the mount result has to tell missing from
    // damaged.
    EXPECT_FALSE(archiveUnreadable("missing.dat", mountArchive("missing.dat", WholeFile)));
    // An archive without members is still a good one and must not be reported.
    writeArchive("good.dat", {});
    EXPECT_FALSE(archiveUnreadable("good.dat", mountArchive("good.dat", WholeFile)));
}
