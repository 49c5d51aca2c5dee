// SPDX-License-Identifier: GPL-3.0-or-later
// Quarzel's entry point. The game runs in its game folder, found from where the program
// lies, whatever folder it was started from; the command line is read before any of it,
// so --help and --version answer without a display.
#include <SDL.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/game_folder.h"
#include "app/main_loop.h"
#include "archive/archive.h"
#include "editor/editor.h"
#include "gfx/animation.h"
#include "play/quit_request.h"
#if __has_include("editor/cave_share.h")
#include "editor/cave_share.h"
#endif
#include "app/hint.h"
#include "menu/editor_hook.h"

namespace {
constexpr int ExitFailed = 1;

// The file is named from the folder the game was started in, which it leaves for its own.
std::string absolutePath(const char* path) {
    std::array<char, PATH_MAX> resolved{};
    return realpath(path, resolved.data()) ? std::string(resolved.data()) : std::string(path);
}

#if __has_include("editor/cave_share.h")
// Into MY CAVES, with the proof replayed on the game's own cell table; then the game starts.
bool importCave(const std::string& path) {
    mountArchive(PatchArchiveFile, WholeFile);
    mountArchive(GameArchiveFile, WholeFile);
    loadCellTable(CellTableFile);
    ImportResult result = importSharedCave(path.c_str());
    freeCellBitmaps();  // the game loads its pictures again once it has a screen
    unmountArchives();
    std::printf("%s: %s\n", path.c_str(), result.message.data());
    return result.outcome != ImportOutcome::Refused;
}
#else
// This build has no importer of shared caves: the file is refused, never silently ignored.
bool importCave(const std::string& path) {
    std::fprintf(stderr, "quarzel: cannot import %s: this version cannot take in shared caves yet\n", path.c_str());
    return false;
}
#endif
}  // namespace

int main(int argc, char** argv) {
    catchQuitSignals();  // before anything else: a signal during start-up still ends the game cleanly
    CommandLine line = parseCommandLine(argc, argv);
    switch (line.request) {
    case StartRequest::PrintHelp: printUsage(false); return 0;
    case StartRequest::PrintVersion: printVersion(); return 0;
    case StartRequest::BadUsage:
        std::fprintf(stderr, "quarzel: unknown argument %s\n", line.badArgument);
        printUsage(true);
        return ExitBadUsage;
    case StartRequest::ImportCave:
    case StartRequest::Play: break;
    }
    if (line.verbose) setenv(VerboseVariable, "1", 1);
    std::string cave = line.cavePath ? absolutePath(line.cavePath) : std::string();
    if (!enterGameFolder()) return ExitFailed;
    if (!cave.empty() && !importCave(cave)) return ExitFailed;
    setEditorEntry({startEditor, editorFrame, restBeforeEditorFrame});
    installHints();
    return runGame();
}
