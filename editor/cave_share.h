// SPDX-License-Identifier: GPL-3.0-or-later
// A cave shared as one text file, NAME.qzcave: the cave's bytes exactly, its title and
// author, and its proof. Written by EXPORT (and `quarzel-tool export`), read by IMPORT (and
// `quarzel-tool import`, and a file given to the game on its command line), which adds it
// to MY CAVES marked PROVEN or UNPROVEN. A file that is too large, not text, cut short, or
// whose proof does not complete its cave is refused and changes nothing.
//
// The layout, every line ending in a line feed:
//   QZCAVE 1
//   TITLE <the cave's first line>
//   AUTHOR <who made it, may be empty>
//   CAVE <n>        followed by the n bytes of the cave file and a line feed
//   PROOF <n>       followed by the n bytes of its proof (0: none) and a line feed
//   END
// Proofs replay the cave, so the cell table must be loaded, as in the game.
#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "editor/my_caves.h"

// A shared cave file's name ends so; the game's command line takes such files too.
constexpr const char* SharedCaveSuffix = ".qzcave";
constexpr long MaxSharedCaveBytes = 1024 * 1024;  // a cave and the longest proof a test-play keeps
constexpr int ShareMessageSize = 80;

struct SharedCave {
    std::string cave;    // the cave file's bytes
    std::string title;   // its first line, without the line feed
    std::string author;
    std::string proof;   // empty: none
};

// The file's text for a cave.
std::string writeSharedCave(const SharedCave& shared);
// Reads the file's text; false with a one-line reason (for the player) when it is refused.
// A proof is only read here: whether it holds is for importSharedCave to judge.
bool readSharedCave(const char* text, size_t size, SharedCave& out, std::array<char, ShareMessageSize>& reason);

enum class ImportOutcome { Proven, Unproven, Refused };
struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Refused;
    int index = -1;  // the new entry of MY CAVES
    std::array<char, ShareMessageSize> message{};
};

// Imports the shared cave file at `path` into `caves` (loaded, and written back here): the
// cave file, its proof when it holds, then the list. Any failure leaves everything as it was.
ImportResult importSharedCave(const char* path, MyCaves& caves);
// The same for a caller without MY CAVES at hand (the game's command line): reads the list,
// imports, and writes it back.
ImportResult importSharedCave(const char* path);

// Where EXPORT writes: $XDG_DOCUMENTS_DIR/Quarzel when the player has a documents folder,
// else ~/Quarzel. Empty when there is no home.
std::string shareFolder();
// Writes the shared file for entry `index` of MY CAVES into `folder` as NAME.qzcave (NAME
// from the title; a free name is found). The path written, or empty with a reason.
std::string exportMyCave(const MyCaves& caves, int index, const std::string& folder,
                         std::array<char, ShareMessageSize>& reason);
// A file name for a title: letters and digits, the rest as '_'.
std::string shareNameFor(const std::string& title);
