// SPDX-License-Identifier: GPL-3.0-or-later
// The player's files: which game-folder paths they are, and where they are read and written.
#include "archive/player_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {
PlayerFolders folders;

constexpr const char* GameName = "quarzel";
constexpr const char* ConfigFileName = "game.cfg";
constexpr const char* NewFileSuffix = ".new";

// Paths the player owns outright, and folders whose every file the player owns.
constexpr std::array<std::string_view, 3> PlayerFileNames = {"game.cfg", "data/save.dat", "data/levels_custom.txt"};
constexpr std::array<std::string_view, 2> PlayerFolderNames = {"data/records/", "data/level/custom/"};
// Level lists carry the player's solved marks: "data/levels_NAME.txt".
constexpr std::string_view ListPrefix = "data/levels_";
constexpr std::string_view ListSuffix = ".txt";

bool isLevelList(std::string_view p) {
    return p.size() > ListPrefix.size() + ListSuffix.size() && p.starts_with(ListPrefix) && p.ends_with(ListSuffix) &&
           p.find('/', ListPrefix.size()) == std::string_view::npos;
}

// A path that climbs out of its folder is never a player file, so it can't land outside
// the player's folders.
bool climbs(std::string_view p) {
    return p.starts_with("../") || p.find("/../") != std::string_view::npos || p.ends_with("/..");
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// HOME, else the user's home in the password database; empty when neither is absolute.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd* user = getpwuid(getuid());
    if (user && user->pw_dir && user->pw_dir[0] == '/') return user->pw_dir;
    return {};
}

// An XDG base folder: the variable when it names an absolute folder, else home/fallback.
std::string baseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    std::string home = homeFolder();
    return home.empty() ? home : home + "/" + fallback;
}

std::string playerPlaceOf(std::string_view path) {
    if (path == ConfigFileName) return folders.config + "/" + ConfigFileName;
    return folders.data + "/" + std::string(path);
}

}  // namespace

bool makeFoldersFor(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    return std::filesystem::is_directory(parent, error);
}

PlayerFolders xdgPlayerFolders() {
    std::string config = baseFolder("XDG_CONFIG_HOME", ".config");
    std::string data = baseFolder("XDG_DATA_HOME", ".local/share");
    if (config.empty() || data.empty()) return {};
    return {config + "/" + GameName, data + "/" + GameName};
}

void usePlayerFolders(const PlayerFolders& f) {
    folders = f.inUse() ? f : PlayerFolders{};
    folders.nowhere = f.nowhere && !f.inUse();
}

const PlayerFolders& playerFolders() { return folders; }

bool isPlayerFile(const char* path) {
    if (!path) return false;
    std::string_view p(path);
    if (p.empty() || p.front() == '/' || climbs(p)) return false;
    for (std::string_view name : PlayerFileNames)
        if (p == name) return true;
    for (std::string_view folder : PlayerFolderNames)
        if (p.size() > folder.size() && p.starts_with(folder)) return true;
    return isLevelList(p);
}

bool holdsOnlySolvedMarks(const char* path) {
    if (!path) return false;
    std::string_view p(path);
    for (std::string_view name : PlayerFileNames)
        if (p == name) return false;
    return isLevelList(p);
}

std::string playerFilePath(const char* path, PlayerFileUse use) {
    if (!path) return {};
    if (folders.nowhere && isPlayerFile(path)) return use == PlayerFileUse::Write ? std::string() : path;
    if (!folders.inUse() || !isPlayerFile(path)) return path;
    std::string place = playerPlaceOf(path);
    if (use == PlayerFileUse::Write) {
        makeFoldersFor(place);
        return place;
    }
    return exists(place) ? place : std::string(path);
}

std::string playerCopyOf(const char* path) {
    if (!folders.inUse() || !isPlayerFile(path)) return {};
    std::string place = playerPlaceOf(path);
    return exists(place) ? place : std::string();
}

ReplacingFile::ReplacingFile(const char* path, const char* mode)
    : target(playerFilePath(path, PlayerFileUse::Write)), temporary(target + NewFileSuffix) {
    if (!target.empty()) file = std::fopen(temporary.c_str(), mode);
}

ReplacingFile::~ReplacingFile() {
    if (!file) return;
    std::fclose(file);
    std::remove(temporary.c_str());
}

namespace {
// On the disk. The browser's fsync would hand its whole storage folder over, taking away
// what another tab wrote meanwhile; there the written hook stores each file by itself.
bool syncToDisk(int fd) {
#ifdef __EMSCRIPTEN__
    return fd >= 0;
#else
    return fsync(fd) == 0;
#endif
}

// The rename itself lives in the folder: synced too, so it survives a power cut.
void syncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    syncToDisk(fd);
    close(fd);
}

void (*playerFileWritten)(const char* path) = nullptr;
void (*playerFileRemoved)(const char* path) = nullptr;
}  // namespace

void setPlayerFileWrittenHook(void (*written)(const char* path)) { playerFileWritten = written; }
void setPlayerFileRemovedHook(void (*removed)(const char* path)) { playerFileRemoved = removed; }
void tellPlayerFileRemoved(const char* path) {
    if (playerFileRemoved) playerFileRemoved(path);
}

bool ReplacingFile::commit() {
    if (!file) return false;
    // Synced before the rename: a power cut must never leave an empty save, list or game.cfg.
    bool ok = std::fflush(file) == 0 && !std::ferror(file) && syncToDisk(fileno(file));
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    // The old file is the player's progress: it is only replaced by a complete new one.
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) {
        syncFolderOf(target);
        if (playerFileWritten) playerFileWritten(target.c_str());
        return true;
    }
    std::remove(temporary.c_str());
    return false;
}
