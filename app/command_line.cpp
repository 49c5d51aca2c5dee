// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "app/version.h"
#include "editor/cave_share.h"

namespace {
// Turns the program's arguments into one CommandLine record and prints the usage and version
// texts. Arguments are read left to right, and reading stops at the first help option or the first
// argument that fits nowhere, so the earlier of the two decides the request.
bool endsWith(const char* text, const char* suffix) {
    size_t n = std::strlen(text);
    size_t k = std::strlen(suffix);
    // The text must be longer than the suffix, so a bare suffix is no cave file and text + n - k
    // stays inside the string.
    return n > k && std::strcmp(text + n - k, suffix) == 0;
}

bool isOption(const char* arg, const char* longName, const char* shortName) {
    return std::strcmp(arg, longName) == 0 || (shortName && std::strcmp(arg, shortName) == 0);
}

CommandLine badUsage(const char* arg) {
    CommandLine line;
    line.request = StartRequest::BadUsage;
    line.badArgument = arg;
    return line;
}
}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (isOption(arg, "--help", "-h")) {
            line.request = StartRequest::PrintHelp;
            return line;  // asking for help is never an error, whatever else was given
        }
        // A second cave path falls through to bad usage because cavePath is already set.
        if (isOption(arg, "--version", nullptr)) line.request = StartRequest::PrintVersion;
        else if (isOption(arg, "--verbose", "-v")) line.verbose = true;
        else if (arg[0] != '-' && endsWith(arg, SharedCaveSuffix) && !line.cavePath) line.cavePath = arg;
        else return badUsage(arg);
    }
    // Only a request still at Play becomes an import: --version with a cave path still prints the
    // version.
    if (line.request == StartRequest::Play && line.cavePath) line.request = StartRequest::ImportCave;
    return line;
}

void printUsage(bool toError) {
    std::FILE* out = toError ? stderr : stdout;
    std::fprintf(out,
                 "usage: quarzel [--verbose] [FILE.qzcave]\n"
                 "       quarzel --help | --version\n"
                 "Starts the game. FILE.qzcave takes a shared cave into your own caves.\n"
                 "  --verbose   print the game's diagnostic lines (also %s=1)\n"
                 "  --help      print this help and exit\n"
                 "  --version   print the version and exit\n",
                 VerboseVariable);
}

void printVersion() {
    std::printf("quarzel %s\n", GameVersion);
}
