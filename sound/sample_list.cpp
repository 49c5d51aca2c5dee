// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the numbered sample list, bounded by its 32 slots and 80-byte lines whatever
// the file says.
#include "sound/sample_list.h"

#include <cstdio>
#include <cstring>

#include "archive/file_functions.h"

namespace {
using Line = std::array<char, SampleLineLength>;

// Reads one line. The tail of an overlong line is dropped, so it cannot turn into a
// sample line of its own and shift the numbers of the samples after it.
bool readLine(PackFile file, Line& line) {
    if (!packGets(line.data(), SampleLineLength, file)) return false;
    Line piece = line;
    while (!std::strchr(piece.data(), '\n') && std::strlen(piece.data()) == SampleLineLength - 1) {
        if (!packGets(piece.data(), SampleLineLength, file)) break;
    }
    return true;
}

// "<number> <path> <flag>": the number and the flag are read but mean nothing, since a
// sample is numbered by its position and each play call chooses whether it loops.
void parseSampleLine(const Line& line, Line& path) {
    int number = 0, flag = 0;
    path[0] = '\0';
    if (std::sscanf(line.data(), "%d %79s %d", &number, path.data(), &flag) < 2) path[0] = '\0';
}

int parseSampleCount(const Line& line) {
    int count = 0;
    if (std::sscanf(line.data(), "SAMPLES %d", &count) != 1 || count < 0) return 0;
    return count < SampleCapacity ? count : SampleCapacity;
}
}  // namespace

bool readSampleList(const char* listPath, SampleList& list) {
    list = SampleList{};
    PackFileOwner listFile(listPath, "r");
    if (!listFile.file) return false;
    Line line{};
    if (!readLine(listFile.file, line)) return true;
    int wanted = parseSampleCount(line);
    while (list.count < wanted && readLine(listFile.file, line)) {
        parseSampleLine(line, list.paths[list.count]);
        ++list.count;
    }
    return true;
}
