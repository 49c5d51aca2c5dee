// Quarzel's entry point. The game runs in its game folder, found from where the program
// lies, whatever folder it was started from; the command line is read before any of it,
// so --help and --version answer without a display.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/game_folder.h"
#include "app/main_loop.h"
#include "editor/editor.h"
#include "menu/editor_hook.h"

namespace {
constexpr int ExitFailed = 1;

// Shared caves are taken in by the editor; until this build has its importer, the file is
// refused rather than silently ignored.
int importCave(const char* path) {
    std::fprintf(stderr, "quarzel: cannot import %s: this version cannot take in shared caves yet\n", path);
    return ExitFailed;
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine line = parseCommandLine(argc, argv);
    switch (line.request) {
    case StartRequest::PrintHelp: printUsage(false); return 0;
    case StartRequest::PrintVersion: printVersion(); return 0;
    case StartRequest::BadUsage:
        std::fprintf(stderr, "quarzel: unknown argument %s\n", line.badArgument);
        printUsage(true);
        return ExitBadUsage;
    case StartRequest::ImportCave: return importCave(line.cavePath);
    case StartRequest::Play: break;
    }
    if (line.verbose) setenv(VerboseVariable, "1", 1);
    if (!enterGameFolder()) return ExitFailed;
    setEditorEntry(runEditor);
    return runGame();
}
