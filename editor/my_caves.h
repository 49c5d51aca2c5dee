// SPDX-License-Identifier: GPL-3.0-or-later
// MY CAVES: the player's own pack. Its list is data/levels_custom.txt, in the format of
// every level list, and its caves are data/level/custom/*.dat, always on the disk. A cave
// is proven once a test-play completed it: its keys are kept beside it as a solution file
// that names the cave's bytes by their hash.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/editor_cave.h"
#include "menu/level_list.h"

constexpr const char* CustomListFile = CustomLevelListFile;
constexpr const char* CustomCaveFolder = "data/level/custom/";
constexpr int MaxMyCaves = LevelEntryCount;
constexpr long MaxCaveFileBytes = 64 * 1024;  // far beyond any cave written by hand
constexpr long MaxMyCavesListBytes = 1024 * 1024;  // some thousand lines

struct MyCave {
    std::array<char, LevelPathSize> file{};
    std::array<char, EditorTitleSize> title{};
    int32_t solvedCode = 0;  // the list's mark as the game keeps it
    std::string listLine;    // its line of the list exactly as read, line feed included
    bool readable = false;
    bool proven = false;
};

struct MyCaves {
    std::array<MyCave, MaxMyCaves> caves{};
    int32_t count = 0;
    std::string listText;     // the list file as read: every line the editor does not list is kept
    int32_t listedLines = 0;  // lines of listText that stand for entries
    bool listUnreadable = false;  // there is a list, but it cannot be read whole: never written over
    PackInfo pack;                // the pack's title and author, kept in its list

    // Reads the list and looks at every cave; one that cannot be read stays listed as such.
    void load();
    // The same from the list's text.
    void loadFromText(const char* text, size_t size);
    // Writes the list back; false (and the old list kept) when it cannot be written.
    bool save();
    // The pack's title and author written into the list; false with nothing changed.
    bool setPack(const PackInfo& info);
    // A new, free file name under the custom folder, added to the list (not yet saved).
    int addNew();
    // A new entry whose cave file holds `bytes`, the list written; its index, or -1 with
    // nothing changed (a cave file written before the list failed goes again).
    int addCave(const std::string& bytes);
    // Drops entry `index` and, unless another entry names the same file, its cave and its
    // proof; the list is written first. Either all of it happens or nothing (false).
    bool remove(int index);
    // Entry `index` one place up (step -1) or down (1) in the pack's order; the list is
    // written, or nothing changes (false).
    bool moveEntry(int index, int step);
    // A copy of entry `index`'s cave (not its proof: a copy is a new cave) as a new entry
    // after the last; its index, or -1 with nothing changed.
    int duplicate(int index);
    // True when another entry than `index` names the same cave file.
    bool sharedFile(int index) const;
};

// Reads a cave of the list (or any level) into the editor's record; false when unreadable.
bool readCaveFile(const char* path, EditorCave& cave);
// Writes the cave; its proof is dropped when the cave's text changed. False on failure.
bool writeCaveFile(const char* path, const EditorCave& cave);
// The solution file beside a cave: the same name ending in ".txt".
void proofFileFor(const char* cavePath, std::array<char, LevelPathSize>& out);
// Writes the proof that `solution` completes the cave bytes `caveBytes` (as they stand in the file).
bool writeProof(const char* cavePath, const std::string& caveBytes, const std::string& solution);
// True when the proof beside the cave names its current bytes and its keys complete them.
bool isProven(const char* cavePath);
// The cave file's bytes as they stand; empty when it cannot be read.
std::string caveFileBytes(const char* path);
// The cave being edited as it stands, written on every change so a crash or a kill loses
// nothing: the file it belongs to on the first line, its text after. Gone once saved.
constexpr const char* AutosaveFile = "data/level/custom/autosave.txt";
bool writeAutosave(const char* caveFile, const std::string& caveText);
// False when there is no autosave, or it cannot be read whole.
bool readAutosave(std::array<char, LevelPathSize>& caveFile, std::string& caveText);
bool removeAutosave();
// EDIT COPY: the shipped level's text goes into a new cave of MY CAVES; the shipped file
// is only read. The index of the new entry, or -1.
int copyShippedLevel(MyCaves& caves, const char* shippedPath);
