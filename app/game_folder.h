// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the game folder wherever the game is started from, and deciding where the
// player's files go.
#pragma once
#include <initializer_list>
#include <string>

// What the game found: the folder it runs in and whether the player's files live apart.
struct GameFolder {
    std::string path;            // empty: none found, the current folder stays
    bool installed = false;      // found in the installed data folder, not beside the program
};

// The folder that holds the game's data for a program at `programDir`: the program's own
// folder when the data is beside it (a build or an unpacked archive), else the installed
// data folder relative to it (bin/ -> share/games/quarzel), else the first of `compiledIn`
// that holds it.
GameFolder findGameFolder(const std::string& programDir, std::initializer_list<const char*> compiledIn);

// Said at start when the player's files have nowhere to go.
constexpr const char* NoPlayerFolderNotice = "NO HOME FOLDER: NOTHING YOU DO IS SAVED";

// The folder the running program lies in; empty where the system cannot tell (no /proc).
std::string programFolder();
// True when `folder` holds the game's data, packed or loose.
bool holdsGame(const std::string& folder);
// The game folder of this program, as findGameFolder finds it from where the program lies.
GameFolder locateGameFolder();

// Makes the game folder the working directory and sends the player's files to the XDG
// folders when the game is installed or its folder is not writable (or nowhere, when there
// is no home folder: then nothing is written). False when the game
// folder was found but could not be entered.
bool enterGameFolder();
bool enterGameFolder(const GameFolder& folder);
