// SPDX-License-Identifier: GPL-3.0-or-later
// Archive reading against its lower bounds: packRead of a 4 MB member against LZO1X
// unpacking of the same blocks held in memory, and packGets of a 200 KB text member
// against fgets of the same text on the disk.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_writer.h"
#include "archive/file_functions.h"

namespace {
// 4 << 20 is 4194304 bytes, exactly 128 blocks of 32768.
constexpr size_t BigMemberSize = 4u << 20;
// 204800 bytes: six full blocks and a seventh holding 8192, so the text member also covers a short
// last block.
constexpr size_t TextMemberSize = 200u << 10;
// Eight reads use up one block, so loadBlock unpacks for the first and returns at once for the
// other seven.
constexpr size_t ReadChunk = 4096;
// The longest generated line, "TELEPORT 19 14" with its line feed, is 15 characters, so a line is
// never split over two calls.
constexpr int LineBuffer = 80;

// Level-file-like text: keywords and numbers that vary, so it packs about as well as
// the game's own data.
std::string levelLikeText(size_t size) {
    static const char* const words[] = {"BOULDER", "CRYSTAL", "EARTH", "WALL", "MONSTER", "LIFT", "BOMB", "TELEPORT"};
    std::string text;
    // A fixed seed gives the same text, and so the same packed blocks, on every run.
    uint32_t x = 12345;
    while (text.size() < size) {
        // Wraps modulo 2^32. The first step gives 87628868: its top three bits are 0, (x >> 8) %
        // 20 is 0 and (x >> 16) % 15 is 2, so the text starts with "BOULDER 0 2".
        x = x * 1664525u + 1013904223u;
        text += words[x >> 29];
        text += ' ' + std::to_string((x >> 8) % 20) + ' ' + std::to_string((x >> 16) % 15) + '\n';
    }
    // The loop overshoots by up to a line; cutting to size can leave the last line without its
    // line feed.
    text.resize(size);
    return text;
}

struct Fixture {
    std::string dir, archive, textFile;
    std::vector<std::vector<uint8_t>> packedBlocks;  // the big member's blocks, unscrambled

    Fixture() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/qz_bench_archive_XXXXXX";
        dir = mkdtemp(pattern);
        archive = dir + "/game.dat";
        textFile = dir + "/text.txt";
        std::string big = levelLikeText(BigMemberSize), text = levelLikeText(TextMemberSize);
        FILE* f = std::fopen(textFile.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        ArchiveWriter writer;
        writer.create(archive.c_str());
        writer.addMember("BIG.TXT", reinterpret_cast<const uint8_t*>(big.data()), big.size());
        writer.addMember("TEXT.TXT", reinterpret_cast<const uint8_t*>(text.data()), text.size());
        writer.finish();
        mountArchive(archive.c_str(), WholeFile);
        // Needs the mount above, since it finds the member through lookupMember.
        loadPackedBlocks();
    }

    ~Fixture() {
        unmountArchives();
        // Both files must go before rmdir, which removes only an empty folder.
        std::remove(archive.c_str());
        std::remove(textFile.c_str());
        rmdir(dir.c_str());
    }

    void loadPackedBlocks() {
        const PackEntry& big = packEntry(lookupMember("BIG.TXT"));
        FILE* f = std::fopen(archive.c_str(), "rb");
        size_t blocks = (big.size + BlockSize - 1) / BlockSize;
        std::vector<uint8_t> table(blocks * BlockRecordSize);
        std::fseek(f, big.dataOffset, SEEK_SET);
        if (std::fread(table.data(), 1, table.size(), f) != table.size()) table.assign(table.size(), 0);
        for (size_t b = 0; b < blocks; ++b) {
            const uint8_t* record = table.data() + b * BlockRecordSize;
            std::vector<uint8_t> block(readU16(record + RecordPackedSizeAt));
            // The offset is used without the entry's base, which loadBlock adds, so this relies on
            // a base of 0.
            std::fseek(f, readU32(record + RecordBlockOffsetAt), SEEK_SET);
            if (std::fread(block.data(), 1, block.size(), f) != block.size()) block.clear();
            // Done here, once, so that the timed loop measures unpacking alone.
            scramble(block.data(), block.size(), BlockStartValue);
            packedBlocks.push_back(std::move(block));
        }
        std::fclose(f);
    }
};

Fixture& fixture() {
    // Built on the first call and shared by all the benchmarks; each calls it before its timed
    // loop, which keeps the set-up out of the figures.
    static Fixture f;
    return f;
}

void BM_PackReadMember(benchmark::State& state) {
    fixture();
    std::vector<uint8_t> chunk(ReadChunk);
    for (auto _ : state) {
        PackFile f = packOpen("big.txt", "rb");
        while (packRead(chunk.data(), 1, chunk.size(), f) > 0) benchmark::DoNotOptimize(chunk.data());
        // Gives the slot back; there are only 32, so passes that kept theirs would soon run out.
        packClose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BigMemberSize));
}
BENCHMARK(BM_PackReadMember)->Unit(benchmark::kMillisecond);

void BM_LzoUnpackFromMemory(benchmark::State& state) {
    Fixture& fx = fixture();
    std::vector<uint8_t> out(BlockSize);
    for (auto _ : state) {
        for (const auto& block : fx.packedBlocks) {
            // Set again for every block: the call takes the room in `out` from it and overwrites
            // it with the bytes written.
            lzo_uint length = BlockSize;
            lzo1x_decompress_safe(block.data(), block.size(), out.data(), &length, nullptr);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BigMemberSize));
}
BENCHMARK(BM_LzoUnpackFromMemory)->Unit(benchmark::kMillisecond);

void BM_PackGetsMember(benchmark::State& state) {
    fixture();
    char line[LineBuffer];
    for (auto _ : state) {
        // Reopened on every pass, so the cost of reading the block table and unpacking is counted
        // each time. The text has no carriage returns, so takeLine copies whole lines.
        PackFile f = packOpen("text.txt", "r");
        while (packGets(line, LineBuffer, f)) benchmark::DoNotOptimize(line);
        packClose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TextMemberSize));
}
BENCHMARK(BM_PackGetsMember)->Unit(benchmark::kMicrosecond);

void BM_FgetsDiskFile(benchmark::State& state) {
    Fixture& fx = fixture();
    char line[LineBuffer];
    for (auto _ : state) {
        // Opened and closed inside the loop, as the member is, to keep the two figures comparable.
        FILE* f = std::fopen(fx.textFile.c_str(), "r");
        while (std::fgets(line, LineBuffer, f)) benchmark::DoNotOptimize(line);
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TextMemberSize));
}
BENCHMARK(BM_FgetsDiskFile)->Unit(benchmark::kMicrosecond);
}  // namespace
