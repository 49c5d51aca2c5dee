// SPDX-License-Identifier: GPL-3.0-or-later
// Our LZO1X decompressor against the library's, on every file the game folder ships.
#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "archive/lzo1x_unpack.h"
#include "archive/lzo_pack.h"

namespace {
// Packs bytes in blocks of at most 32768 bytes with LzoPacker and checks what unpackLzo1x makes of
// them, against the source bytes and, for shipped files, against lzo1x_decompress_safe too. The
// helpers turn the pointer-and-length calls into vectors, so a test is a short chain of pack,
// unpack and compare. The fixture readies the packer before each test body, as pack is called on
// it directly. The last test feeds cut or altered blocks and looks at the result code instead of
// the bytes.
constexpr size_t Block = 32768;

std::vector<uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The buffer gets the worst-case size first because pack is given no capacity, then shrinks to the
// length pack returns.
std::vector<uint8_t> packed(LzoPacker& packer, const uint8_t* bytes, size_t n) {
    std::vector<uint8_t> out(packedCapacity(n));
    out.resize(packer.pack(bytes, n, out.data()));
    return out;
}

// A failed unpacking gives an empty vector, which cannot equal a block that has bytes in it.
std::vector<uint8_t> unpackedByLibrary(const std::vector<uint8_t>& in, size_t room) {
    std::vector<uint8_t> out(room);
    lzo_uint length = room;
    if (lzo1x_decompress_safe(in.data(), in.size(), out.data(), &length, nullptr) != LZO_E_OK) return {};
    out.resize(length);
    return out;
}

// Keeps the length unpackLzo1x leaves behind even on failure, so a caller that expects a failure
// must look at `result`.
std::vector<uint8_t> unpackedByOurs(const std::vector<uint8_t>& in, size_t room, LzoUnpack* result = nullptr) {
    std::vector<uint8_t> out(room);
    size_t length = room;
    LzoUnpack r = unpackLzo1x(in.data(), in.size(), out.data(), &length);
    if (result) *result = r;
    out.resize(length);
    return out;
}

struct LzoUnpackTest : ::testing::Test {
    LzoPacker packer;
    void SetUp() override { ASSERT_TRUE(packer.init()); }
};

// Each file in the archive's 32 KiB blocks, packed as the archive writer packs them.
TEST_F(LzoUnpackTest, UnpacksEveryShippedFileLikeTheLibrary) {
    size_t files = 0, blocks = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QZ_GAME_DIR "/data")) {
        if (!entry.is_regular_file()) continue;
        std::vector<uint8_t> bytes = readFile(entry.path());
        ++files;
        for (size_t at = 0; at < bytes.size(); at += Block) {
            // The last block takes what is left: a file of 70000 bytes gives 32768, 32768 and
            // 4464.
            size_t n = std::min(Block, bytes.size() - at);
            std::vector<uint8_t> in = packed(packer, bytes.data() + at, n);
            ASSERT_FALSE(in.empty()) << entry.path();
            std::vector<uint8_t> theirs = unpackedByLibrary(in, Block);
            LzoUnpack result;
            std::vector<uint8_t> ours = unpackedByOurs(in, Block, &result);
            ASSERT_EQ(result, LzoUnpack::Done) << entry.path() << " block at " << at;
            ASSERT_EQ(ours, theirs) << entry.path() << " block at " << at;
            // Agreeing with the library is not enough; the source bytes also catch a block that
            // was packed wrongly.
            ASSERT_EQ(ours, std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + n));
            ++blocks;
        }
    }
    // Without this, a nearly empty data folder would pass with hardly anything compared.
    EXPECT_GT(files, 100u);
    std::printf("%zu files, %zu blocks alike\n", files, blocks);
}

// Runs of every length and reach: long literal runs, overlapping references, far offsets.
TEST_F(LzoUnpackTest, UnpacksMadeUpPatternsLikeTheLibrary) {
    // The fixed seed repeats the same rounds on each run, so a reported round number can be
    // reproduced.
    std::mt19937 random(31);
    for (int round = 0; round < 200; ++round) {
        size_t n = 1 + random() % Block;
        std::vector<uint8_t> bytes(n);
        // One letter gives a single long run, up to 40 letters give more literals.
        int alphabet = 1 + round % 40;
        for (size_t i = 0; i < n; ++i)
            bytes[i] = (round % 3 == 0 && i > 20000) ? bytes[i - 17000] : static_cast<uint8_t>(random() % alphabet);
        std::vector<uint8_t> in = packed(packer, bytes.data(), n);
        ASSERT_EQ(unpackedByOurs(in, Block), bytes) << "round " << round;
    }
}

// A cut-short or damaged block fails without writing past its buffer, as the library's does.
TEST_F(LzoUnpackTest, RefusesCutAndDamagedBlocks) {
    std::vector<uint8_t> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 % 13);
    std::vector<uint8_t> in = packed(packer, bytes.data(), bytes.size());
    // Each proper prefix lacks at least part of the end marker, so none may count as done.
    for (size_t cut = 0; cut < in.size(); ++cut) {
        std::vector<uint8_t> part(in.begin(), in.begin() + cut);
        LzoUnpack result;
        unpackedByOurs(part, Block, &result);
        EXPECT_NE(result, LzoUnpack::Done) << "cut at " << cut;
    }
    LzoUnpack result;
    unpackedByOurs(in, bytes.size() - 1, &result);
    EXPECT_EQ(result, LzoUnpack::OutputOverrun);
    // Three literals (0x14 - 17), then a match 1 + 7 + 255 * 8 = 2048 bytes back, though only
    // three bytes have been written.
    std::vector<uint8_t> tooFar = {0x11 + 3, 'a', 'b', 'c', 0x40 | (7 << 2), 0xFF, 0x11, 0, 0};
    unpackedByOurs(tooFar, Block, &result);
    EXPECT_EQ(result, LzoUnpack::LookBehindOverrun);
    std::vector<uint8_t> trailing = in;
    trailing.push_back(0);
    unpackedByOurs(trailing, Block, &result);
    EXPECT_EQ(result, LzoUnpack::InputNotConsumed);
}
}  // namespace
