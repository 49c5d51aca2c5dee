// SPDX-License-Identifier: GPL-3.0-or-later
// Where the player's own files live: settings, solved marks, the saved game, records and
// the player's caves. A portable game folder keeps them beside the game; an installed
// game, whose folder is not the player's to write, keeps them in the player's XDG folders.
// Every reader and writer of such a file goes through playerFilePath.
#pragma once
#include <cstdio>
#include <string>

enum class PlayerFileUse { Read, Write };

// The player's folders; both empty while the game folder holds the player's files.
struct PlayerFolders {
    std::string config;  // game.cfg
    std::string data;    // everything else, under its game-folder path
    bool nowhere = false;  // no folder of the player's at all: player files are read, never written
    bool inUse() const { return !config.empty() && !data.empty(); }
};

// $XDG_CONFIG_HOME/quarzel and $XDG_DATA_HOME/quarzel, with the XDG defaults under the home
// folder ($HOME, else the user's entry in the password database, as for root started
// without HOME); empty when there is no home to put them in.
PlayerFolders xdgPlayerFolders();
// From now on the player's files go to these folders (empty folders: to the game folder).
void usePlayerFolders(const PlayerFolders& folders);
const PlayerFolders& playerFolders();

// True for the game-folder paths that hold the player's files.
bool isPlayerFile(const char* path);

// True for a level list shipped with the game, whose player's copy adds only solved marks
// (as opposed to a list the player owns outright).
bool holdsOnlySolvedMarks(const char* path);

// Where the player file `path` (a game-folder path such as "data/save.dat") is read or
// written. Reading takes the player's copy when there is one, else the game folder's;
// writing always goes to the player's folder, whose folders are made on the way, and with
// the player's folders `nowhere` to no place at all (empty). Any other path, and every path
// while the game folder holds the player's files, comes back as it is.
std::string playerFilePath(const char* path, PlayerFileUse use);

// Makes every folder on the way to the file `path` that is not there yet; false when one
// could not be made. The one maker of folders for every writer of the player's files.
bool makeFoldersFor(const std::string& path);

// The player's own copy of `path` when it exists apart from the game folder's, else empty.
std::string playerCopyOf(const char* path);

// A player file written whole to a new file beside its place and renamed over the old one
// only once complete: a failed write keeps the old file.
struct ReplacingFile {
    std::string target;
    std::string temporary;
    FILE* file = nullptr;

    ReplacingFile(const char* path, const char* mode);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    explicit operator bool() const { return file != nullptr; }
    // Flushes, closes and renames; false (the old file kept) when any step or write failed.
    bool commit();
};

// Called with its path after each player file is replaced, or removed, where a copy must
// be taken elsewhere (the browser keeps the files in memory until they are handed to its
// storage, which must also forget a removed file, or a reload would bring it back).
void setPlayerFileWrittenHook(void (*written)(const char* path));
void setPlayerFileRemovedHook(void (*removed)(const char* path));
void tellPlayerFileRemoved(const char* path);
