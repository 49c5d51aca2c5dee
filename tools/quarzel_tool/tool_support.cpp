#include "tools/quarzel_tool/tool_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "archive/archive.h"
#include "archive/file_functions.h"
#include "gfx/animation.h"

namespace {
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
