// SPDX-License-Identifier: GPL-3.0-or-later
// The file functions: each call goes to an archive member when the handle is one,
// and to the C library on the disk otherwise.
#include "archive/file_functions.h"

#include <cstring>
#include <string>

#include <sys/stat.h>

#include "archive/member_stream.h"
#include "archive/player_files.h"

namespace {
bool modeReads(const char* mode) { return std::strpbrk(mode, "rR") != nullptr; }

// A text-mode line read: the C library on Linux keeps CR LF as it is, but data files
// written on another system must read exactly like ours.
// The length is counted as the bytes come, not found with strlen: a NUL byte inside
// the line would hide its end.
char* getsText(char* dst, int n, FILE* file) {
    if (n <= 0) return nullptr;
    size_t len = 0;
    while (len + 1 < static_cast<size_t>(n)) {
        int c = std::getc(file);
        if (c == EOF) break;
        dst[len++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    dst[len] = '\0';
    if (len == 0) return nullptr;
    if (len >= 2 && dst[len - 2] == '\r' && dst[len - 1] == '\n') {
        dst[len - 2] = '\n';
        dst[len - 1] = '\0';
    } else if (len >= 1 && dst[len - 1] == '\r') {
        int next = std::getc(file);
        if (next == '\n') dst[len - 1] = '\n';
        else if (next != EOF) std::ungetc(next, file);
    }
    return dst;
}

size_t readText(void* dst, size_t size, size_t count, FILE* file) {
    if (size == 0 || count == 0) return 0;
    auto* out = static_cast<unsigned char*>(dst);
    size_t wanted = size * count, got = 0;
    while (got < wanted) {
        int c = std::getc(file);
        if (c == EOF) break;
        if (c == '\r') {
            int next = std::getc(file);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, file);
        }
        out[got++] = static_cast<unsigned char>(c);
    }
    return got / size;
}
}  // namespace

// Only plain files are data: a directory or a pipe named by a data file would give
// nonsense sizes or block the game.
static bool isReadableDataFile(const char* path) {
    struct stat st;
    return stat(path, &st) != 0 || S_ISREG(st.st_mode);
}

PackFile openDiskFile(const char* path, const char* mode) {
    PackFile f;
    if (modeReads(mode) && std::strchr(mode, '+') == nullptr && !isReadableDataFile(path)) return f;
    f.disk = std::fopen(path, mode);
    f.text = f.disk && std::strchr(mode, 'b') == nullptr;
    return f;
}

PackFile packOpenShipped(const char* path, const char* mode) {
    if (!path || !mode) return {};
    if (!isDirectoryMounted() || !modeReads(mode)) return openDiskFile(path, mode);
    return memberOpen(path, mode);
}

// A player's copy is never an archive member: it is opened on the disk where it lives.
PackFile packOpen(const char* path, const char* mode) {
    if (!path || !mode || !isPlayerFile(path)) return packOpenShipped(path, mode);
    bool reads = modeReads(mode) && std::strchr(mode, '+') == nullptr;
    std::string place = playerFilePath(path, reads ? PlayerFileUse::Read : PlayerFileUse::Write);
    if (place == path) return packOpenShipped(path, mode);
    return openDiskFile(place.c_str(), mode);
}

size_t packRead(void* dst, size_t size, size_t count, PackFile f) {
    if (f.isMember()) return memberRead(dst, size, count, f.member);
    if (!f.disk) return 0;
    if (f.text) return readText(dst, size, count, f.disk);
    return std::fread(dst, size, count, f.disk);
}

char* packGets(char* dst, int n, PackFile f) {
    if (f.isMember()) return memberGets(dst, n, f.member);
    if (!f.disk) return nullptr;
    if (f.text) return getsText(dst, n, f.disk);
    return std::fgets(dst, n, f.disk);
}

int packSeek(PackFile f, long offset, int origin) {
    if (f.isMember()) return memberSeek(f.member, offset, origin);
    return f.disk ? std::fseek(f.disk, offset, origin) : -1;
}

long packTell(PackFile f) {
    if (f.isMember()) return memberTell(f.member);
    return f.disk ? std::ftell(f.disk) : -1;
}

size_t packWrite(const void* src, size_t size, size_t count, PackFile f) {
    if (f.isMember()) return memberWrite(src, size, count, f.member);
    return f.disk ? std::fwrite(src, size, count, f.disk) : 0;
}

int packClose(PackFile& f) {
    int result = 0;
    if (f.isMember()) result = memberClose(f.member);
    else if (f.disk) result = std::fclose(f.disk);
    f = {};
    return result;
}

std::vector<uint8_t> readWholeFile(const char* path, long maxBytes) {
    PackFileOwner in(path, "rb");
    if (!in.file || packSeek(in.file, 0, SEEK_END) != 0) return {};
    long size = packTell(in.file);
    if (size <= 0 || size > maxBytes || packSeek(in.file, 0, SEEK_SET) != 0) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (packRead(bytes.data(), 1, bytes.size(), in.file) != bytes.size()) return {};
    return bytes;
}

// Through the player's place for the path, so the player's folders take these files too.
bool writeWholeFileAtomically(const char* path, const void* bytes, size_t size) {
    makeFoldersFor(playerFilePath(path, PlayerFileUse::Write));
    ReplacingFile out(path, "wb");
    if (!out) return false;
    bool written = size == 0 || std::fwrite(bytes, 1, size, out.file) == size;
    return written && out.commit();  // a short write leaves the old file: the new one is dropped
}

// Only the player's copy goes: a file of an installed game folder belongs to every user of
// the machine (and to its package), never to this player.
bool removePlayerFile(const char* path) {
    std::string place = playerFilePath(path, PlayerFileUse::Write);
    if (place.empty()) return false;
    if (std::remove(place.c_str()) == 0) tellPlayerFileRemoved(place.c_str());
    struct stat st;
    return stat(place.c_str(), &st) != 0;
}

bool diskFileExists(const char* path) {
    struct stat st;
    std::string place = playerFilePath(path, PlayerFileUse::Read);
    return stat(place.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
