// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quarzel_tool/tool_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_folder.h"

namespace {
// Each of these options takes the next argument as a file to write, which may not exist yet, so
// its position marks it rather than a look at the disk.
constexpr std::array<const char*, 2> OutputOptions = {"--save", "--route"};
constexpr const char* PictureSuffix = ".bmp";

bool exists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

bool endsWith(const char* text, const char* suffix) {
    size_t n = std::strlen(text), k = std::strlen(suffix);
    return n >= k && std::strcmp(text + n - k, suffix) == 0;
}

bool followsOutputOption(int i, char** argv) {
    if (i == 0) return false;
    for (const char* option : OutputOptions)
        if (std::strcmp(argv[i - 1], option) == 0) return true;
    return false;
}

// Options, absolute paths and empty arguments stay as given. The existence test resolves against
// the current folder, so this answers correctly only before the tool changes folder.
bool namesStartingFolderFile(int i, char** argv) {
    const char* arg = argv[i];
    if (arg[0] == '-' || arg[0] == '/' || arg[0] == '\0') return false;
    return exists(arg) || followsOutputOption(i, argv) || endsWith(arg, PictureSuffix);
}

// Empty when getcwd fails, for instance on a path too long for the buffer; the caller then
// rewrites nothing.
std::string currentFolder() {
    std::array<char, 4096> cwd{};
    return getcwd(cwd.data(), cwd.size()) ? std::string(cwd.data()) : std::string();
}

// Lives as long as the program: argv points into it once an argument was rewritten.
std::vector<std::string> rewritten;

void makeStartingFolderPathsAbsolute(int argc, char** argv, const std::string& from) {
    // argv keeps pointers into these strings, and a growing vector could move them. At most one
    // string is added per argument, so room for argc rules that out.
    rewritten.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        if (!namesStartingFolderFile(i, argv)) continue;
        rewritten.push_back(from + "/" + argv[i]);
        argv[i] = rewritten.back().data();
    }
}
}  // namespace

bool enterToolGameFolder(int argc, char** argv) {
    std::string here = currentFolder();
    if (holdsGame(".")) return enterGameFolder(GameFolder{});
    GameFolder folder = locateGameFolder();
    if (folder.path.empty()) return enterGameFolder(folder);  // none anywhere: the commands say what is missing
    // Started in /tmp, "--save out.txt" becomes "--save /tmp/out.txt".
    if (!here.empty()) makeStartingFolderPathsAbsolute(argc, argv, here);
    return enterGameFolder(folder);
}
