// SPDX-License-Identifier: GPL-3.0-or-later
// The seven file functions every data file is read through. A handle is either an
// archive member (a stream slot of the mounted archives) or a plain disk file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct PackFile {
    FILE* disk = nullptr;  // a disk file; callers may use the C library's formatted I/O on it
    int member = 0;        // 1..32: an archive member stream slot
    bool text = false;     // a disk file opened without "b": CR LF reads as LF

    explicit operator bool() const { return disk != nullptr || member != 0; }
    bool isMember() const { return member != 0; }
};

// The player's files (see player_files.h) are read from the player's copy when there is
// one and written to the player's folder.
PackFile packOpen(const char* path, const char* mode);
// The game's own copy of a file (archives, then the game folder), never the player's.
PackFile packOpenShipped(const char* path, const char* mode);
size_t packRead(void* dst, size_t size, size_t count, PackFile f);
char* packGets(char* dst, int n, PackFile f);
int packSeek(PackFile f, long offset, int origin);
long packTell(PackFile f);
size_t packWrite(const void* src, size_t size, size_t count, PackFile f);
int packClose(PackFile& f);

// Opens a plain disk file the way packOpen does for disk files (text-mode CR LF handling included).
PackFile openDiskFile(const char* path, const char* mode);

// Closes a file opened through the file functions when it goes out of scope, so a reader
// cannot leak a stream slot on an early return.
struct PackFileOwner {
    PackFile file;
    PackFileOwner(const char* path, const char* mode) : file(packOpen(path, mode)) {}
    ~PackFileOwner() { packClose(file); }
    PackFileOwner(const PackFileOwner&) = delete;
    PackFileOwner& operator=(const PackFileOwner&) = delete;
};

// A whole data file as raw bytes (archive member or disk file); nothing when it cannot be
// read completely, is empty, or is larger than maxBytes.
std::vector<uint8_t> readWholeFile(const char* path, long maxBytes);

// Player files (settings, progress, the player's own caves) are written whole to a new
// file beside the old one and renamed over it, so a failed write keeps the old file.
// Missing folders on the way are made. False when anything failed.
bool writeWholeFileAtomically(const char* path, const void* bytes, size_t size);
// Removes a player file; true when it is gone (also when it never was there).
bool removePlayerFile(const char* path);
// Whether a plain disk file is there to read for `path`, the player's copy first (archives
// are not asked).
bool diskFileExists(const char* path);
