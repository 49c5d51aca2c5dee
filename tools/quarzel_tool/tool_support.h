// SPDX-License-Identifier: GPL-3.0-or-later
// What the level subcommands share: silencing the game's loaders and reaching its data.
#pragma once
#include <vector>

// The loaders report on standard output as the game does; a tool's answer is one line,
// so their chatter goes nowhere while one of these lives.
class QuietOutput {
public:
    QuietOutput();
    ~QuietOutput();
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int savedOut = -1;
    int savedErr = -1;
};

// Mounts the archives as the game does and reads the cell table, whose frame counts and
// delays set the trigger times; 0 when the table was read.
int openGameData();
void closeGameData();

// The level can come from the archives, as in the game; asked first so a missing file
// gets the tool's own one-line answer. The file functions open only plain files for
// reading, so a directory or pipe fails here.
bool levelReadable(const char* path);

// A solution file read whole, for replay and measure alike: refused when it cannot be read
// or is larger than any solution the game could record (4 MiB).
constexpr long MaxSolutionBytes = 4 * 1024 * 1024;
// Null when read; else what was wrong, as the tools print it.
const char* readSolutionText(const char* path, std::vector<char>& text);

// Whether `path` can be written; an existing file is left as it is. Asked before the work,
// so a command never runs for nothing.
bool fileWritable(const char* path);
