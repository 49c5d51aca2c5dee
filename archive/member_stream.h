// SPDX-License-Identifier: GPL-3.0-or-later
// The member side of the file functions: streams over members of the mounted archives.
#pragma once
#include <cstddef>

#include "archive/archive.h"
#include "archive/file_functions.h"

constexpr int StreamSlotCount = 32;

// Results of loading a member block.
namespace BlockLoad {
constexpr int Ready = 0;
constexpr int ReadError = 1;
constexpr int UnpackError = 2;
}  // namespace BlockLoad

// A member handle when an archive holds the name, an empty handle when it does but no
// slot is free, otherwise the disk file opened exactly as the caller named it.
PackFile memberOpen(const char* path, const char* mode);
// Opens directory entry `index` in the lowest free slot; an empty handle when none is free
// or its block table cannot be read.
PackFile openMemberAt(int index);
size_t memberRead(void* dst, size_t size, size_t count, int slot);
char* memberGets(char* dst, int n, int slot);
int memberSeek(int slot, long offset, int origin);
long memberTell(int slot);
size_t memberWrite(const void* src, size_t size, size_t count, int slot);
int memberClose(int slot);
void closeAllMemberStreams();
