// SPDX-License-Identifier: GPL-3.0-or-later
// Proofs: the hash line that ties the keys to the cave's bytes, and the replay that shows
// the keys still complete it.
#include "editor/cave_proof.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "sim/cave.h"
#include "sim/replay.h"
#include "sim/solution_file.h"

namespace {
constexpr uint64_t HashSeed = 14695981039346656037ull;  // 64-bit FNV-1a
constexpr uint64_t HashFactor = 1099511628211ull;
constexpr const char* HashLine = "# cave-hash %016" PRIx64 "\n";
constexpr size_t HashLineLength = 29;  // "# cave-hash " and sixteen digits and the line feed
}  // namespace

uint64_t caveBytesHash(const char* bytes, size_t size) {
    uint64_t h = HashSeed;
    for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<uint8_t>(bytes[i])) * HashFactor;
    return h;
}

std::string makeProof(const std::string& caveBytes, const std::string& solution) {
    char line[HashLineLength + 1];
    std::snprintf(line, sizeof line, HashLine, caveBytesHash(caveBytes.data(), caveBytes.size()));
    return line + solution;
}

bool proofNamesBytes(const std::string& caveBytes, const std::string& proof) {
    char line[HashLineLength + 1];
    std::snprintf(line, sizeof line, HashLine, caveBytesHash(caveBytes.data(), caveBytes.size()));
    return proof.compare(0, HashLineLength, line) == 0;
}

bool proofHolds(const std::string& caveBytes, const std::string& proof) {
    if (!proofNamesBytes(caveBytes, proof)) return false;
    auto solution = std::make_unique<Solution>();
    int badLine = 0;
    if (!parseSolution(proof.data(), proof.size(), *solution, badLine)) return false;
    auto cave = std::make_unique<Cave>();
    loadCaveFromText(*cave, caveBytes.data(), caveBytes.size());
    return replayCave(*cave, *solution).outcome == ReplayOutcome::Solved;
}
