// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quarzel_tool/tool_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "archive/archive.h"
#include "archive/file_functions.h"
#include "gfx/animation.h"

namespace {
// Supports the level commands by silencing output, opening the game's data and checking files
// before work starts. QuietOutput points both output descriptors at /dev/null and puts the saved
// ones back through restore, which skips a descriptor that was never saved. openGameData mounts
// the archives before loading the cell table, and closeGameData undoes both.
void restore(int saved, int fd) {
    if (saved < 0) return;
    dup2(saved, fd);
    close(saved);
}
}  // namespace

QuietOutput::QuietOutput() {
#ifdef __EMSCRIPTEN__
    savedOut = savedErr = -1;  // node's streams cannot be moved aside and back: the lines show
    return;
#endif
    // Text already buffered is pushed out first, or it would vanish into /dev/null.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut = dup(STDOUT_FILENO);
    savedErr = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

QuietOutput::~QuietOutput() {
    // Flushed while still redirected, so the loaders' leftover text does not surface once the real
    // streams return.
    std::fflush(stdout);
    std::fflush(stderr);
    restore(savedOut, STDOUT_FILENO);
    restore(savedErr, STDERR_FILENO);
}

int openGameData() {
    QuietOutput quiet;
    mountArchive(PatchArchiveFile, WholeFile);
    mountArchive(GameArchiveFile, WholeFile);
    return loadCellTable(CellTableFile);
}

void closeGameData() {
    freeCellBitmaps();
    unmountArchives();
}

bool levelReadable(const char* path) {
    PackFile f = packOpen(path, "r");
    bool readable = static_cast<bool>(f);
    packClose(f);
    return readable;
}

const char* readSolutionText(const char* path, std::vector<char>& text) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return "cannot read solution";
    char chunk[4096];
    size_t n = 0;
    bool tooLarge = false;
    while (!tooLarge && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before appending: exactly 4194304 bytes pass, one more is refused. Bytes already
        // in `text` count too.
        tooLarge = static_cast<long>(text.size() + n) > MaxSolutionBytes;
        if (!tooLarge) text.insert(text.end(), chunk, chunk + n);
    }
    bool read = !std::ferror(f);
    std::fclose(f);
    if (tooLarge) return "solution larger than 4 MiB, refused";
    return read ? nullptr : "cannot read solution";
}

bool fileWritable(const char* path) {
    // Append mode keeps existing contents; a missing file is created empty.
    FILE* f = std::fopen(path, "ab");
    if (!f) return false;
    std::fclose(f);
    return true;
}
