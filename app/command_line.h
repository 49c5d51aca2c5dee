// SPDX-License-Identifier: GPL-3.0-or-later
// The game's command line: what the player asked for before any window opens.
#pragma once

enum class StartRequest {
    Play,         // start the game
    PrintHelp,    // --help: usage on standard output, exit 0
    PrintVersion, // --version
    ImportCave,   // FILE.qzcave: take a shared cave into the player's caves
    BadUsage,     // anything else: usage on standard error, exit 2
};

struct CommandLine {
    StartRequest request = StartRequest::Play;
    bool verbose = false;              // --verbose: the diagnostic lines are printed
    const char* cavePath = nullptr;    // with ImportCave, as given
    const char* badArgument = nullptr; // with BadUsage, the first argument not understood
};

// The environment variable that turns the diagnostic lines on ("1"); --verbose sets it.
constexpr const char* VerboseVariable = "QUARZEL_VERBOSE";
constexpr int ExitBadUsage = 2;

CommandLine parseCommandLine(int argc, char** argv);
void printUsage(bool toError);
void printVersion();
