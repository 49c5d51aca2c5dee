// SPDX-License-Identifier: GPL-3.0-or-later
// The game folder: every data path of the game is relative to it, so the game makes it the
// working directory before anything is read.
#include "app/game_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>

#include "archive/player_files.h"

// The data folder of the configured prefix, and of the Debian package's; either serves
// when the program cannot tell where it lies (no /proc, as in a bare chroot).
#ifndef QZ_INSTALLED_DATA_DIR
#define QZ_INSTALLED_DATA_DIR ""
#endif
#ifndef QZ_PACKAGED_DATA_DIR
#define QZ_PACKAGED_DATA_DIR ""
#endif

namespace {
constexpr const char* InstalledFromProgram = "/../share/games/quarzel";
// Either is enough to tell a game folder: the packed data, or the loose data of a build.
constexpr std::array<const char*, 2> GameFolderMarks = {"/game.dat", "/data/cells.txt"};

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

std::string programFolder() {
    std::array<char, 4096> exe{};
    ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n <= 0) return {};
    std::string path(exe.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool holdsGame(const std::string& folder) {
    if (folder.empty()) return false;
    for (const char* mark : GameFolderMarks)
        if (isFile(folder + mark)) return true;
    return false;
}

GameFolder findGameFolder(const std::string& programDir, std::initializer_list<const char*> compiledIn) {
    if (holdsGame(programDir)) return {programDir, false};
    std::string installed = programDir.empty() ? std::string() : programDir + InstalledFromProgram;
    if (holdsGame(installed)) return {installed, true};
    for (const char* folder : compiledIn)
        if (holdsGame(folder)) return {folder, true};
    return {};
}

GameFolder locateGameFolder() {
    return findGameFolder(programFolder(), {QZ_INSTALLED_DATA_DIR, QZ_PACKAGED_DATA_DIR});
}

bool enterGameFolder() { return enterGameFolder(locateGameFolder()); }

bool enterGameFolder(const GameFolder& folder) {
    if (!folder.path.empty() && chdir(folder.path.c_str()) != 0) {
        std::printf("I cannot enter the game folder %s\n", folder.path.c_str());
        return false;
    }
    // An installed game's folder belongs to the system even where this user could write it:
    // without a home to write in, nothing of the player's is written at all.
    if (folder.installed || access(".", W_OK) != 0) {
        PlayerFolders folders = xdgPlayerFolders();
        folders.nowhere = !folders.inUse();
        if (folders.nowhere) std::printf("%s\n", NoPlayerFolderNotice);
        usePlayerFolders(folders);
    }
    return true;
}
