// SPDX-License-Identifier: GPL-3.0-or-later
// A cave's proof: the keys of a play that completed it, with the hash of the very bytes it
// was played on. A proof holds only while it names the cave's current bytes and its keys
// still replay to "solved" there, so a cave changed by any hand shows unproven.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

uint64_t caveBytesHash(const char* bytes, size_t size);
// The proof for `caveBytes`: the hash line, then the solution's lines.
std::string makeProof(const std::string& caveBytes, const std::string& solution);
// True when the proof names these bytes by its hash.
bool proofNamesBytes(const std::string& caveBytes, const std::string& proof);
// True when the proof names these bytes and its keys complete them. Plays headless on a
// level of its own: the current level is released (callers draw theirs afresh) and the
// player, the clock and the progress counters are as they were.
bool proofHolds(const std::string& caveBytes, const std::string& proof);
