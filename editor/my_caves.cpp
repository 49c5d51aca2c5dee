// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own pack on the disk: its list, its caves and their proofs. Every write
// goes through the file layer's atomic write, so a failure keeps the old file.
#include "editor/my_caves.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "archive/file_functions.h"
#include "editor/cave_proof.h"
#include "archive/player_files.h"

namespace {
constexpr int FirstCaveNumber = 1;
constexpr const char* ProofSuffix = ".txt";
constexpr const char* CaveSuffix = ".dat";
constexpr const char* AutosaveHead = "QZAUTOSAVE ";

template <size_t N>
void copyText(std::array<char, N>& dst, const char* src) {
    // A longer source is cut to N - 1 characters and still terminated.
    std::snprintf(dst.data(), N, "%s", src);
}

std::vector<uint8_t> readCaveBytes(const char* path) { return readWholeFile(path, MaxCaveFileBytes); }

bool listed(const MyCaves& caves, const char* path) {
    for (int i = 0; i < caves.count; ++i)
        if (std::strcmp(caves.caves[i].file.data(), path) == 0) return true;
    return false;
}

// Refreshes the title and both flags from the disk. A proof counts only beside a readable cave, so
// a leftover solution file cannot mark a broken one as proven.
void lookAtCave(MyCave& entry) {
    EditorCave cave;
    entry.readable = readCaveFile(entry.file.data(), cave);
    copyText(entry.title, entry.readable ? cave.title.data() : "");
    entry.proven = entry.readable && isProven(entry.file.data());
}

// Custom caves stay in their folder: a hand-edited list cannot point the editor elsewhere.
bool isCustomCavePath(const char* path) {
    // Both tests are needed: "data/level/custom/../x.dat" passes the prefix test and is refused
    // only for its "..".
    return std::strncmp(path, CustomCaveFolder, std::strlen(CustomCaveFolder)) == 0 && std::strstr(path, "..") == nullptr;
}
}  // namespace

bool readCaveFile(const char* path, EditorCave& cave) {
    std::vector<uint8_t> bytes = readCaveBytes(path);
    if (bytes.empty()) return false;
    return readEditorCave(reinterpret_cast<const char*>(bytes.data()), bytes.size(), cave);
}

// The proof names the bytes it was played on, so the old proof of a changed cave never
// counts, however the write ends; it is removed after as a matter of tidiness.
bool writeCaveFile(const char* path, const EditorCave& cave) {
    std::string text = writeEditorCave(cave);
    std::string before = caveFileBytes(path);
    if (!writeWholeFileAtomically(path, text.data(), text.size())) return false;
    if (before != text) {
        std::array<char, LevelPathSize> proof{};
        proofFileFor(path, proof);
        removePlayerFile(proof.data());  // the keys proved another cave
    }
    return true;
}

std::string caveFileBytes(const char* path) {
    std::vector<uint8_t> bytes = readCaveBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Swaps the ending: "data/level/custom/cave01.dat" gives "data/level/custom/cave01.txt". A name
// without ".dat" keeps all its characters and gets ".txt" appended.
void proofFileFor(const char* cavePath, std::array<char, LevelPathSize>& out) {
    copyText(out, cavePath);
    size_t length = std::strlen(out.data());
    size_t suffix = std::strlen(CaveSuffix);
    if (length >= suffix && std::strcmp(out.data() + length - suffix, CaveSuffix) == 0) out[length - suffix] = '\0';
    std::strncat(out.data(), ProofSuffix, out.size() - std::strlen(out.data()) - 1);
}

bool writeProof(const char* cavePath, const std::string& caveBytes, const std::string& solution) {
    std::array<char, LevelPathSize> proof{};
    proofFileFor(cavePath, proof);
    std::string text = makeProof(caveBytes, solution);
    return writeWholeFileAtomically(proof.data(), text.data(), text.size());
}

bool isProven(const char* cavePath) {
    std::array<char, LevelPathSize> proof{};
    proofFileFor(cavePath, proof);
    std::string proofText = caveFileBytes(proof.data());
    std::string cave = caveFileBytes(cavePath);
    if (proofText.empty() || cave.empty() || !proofNamesBytes(cave, proofText)) return false;
    // A replay costs some milliseconds: one already made for these very bytes is not made again.
    static std::array<uint64_t, MaxMyCaves> held{};
    static size_t next = 0;
    uint64_t key = caveBytesHash(cave.data(), cave.size()) ^ (caveBytesHash(proofText.data(), proofText.size()) * 3);
    for (uint64_t k : held)
        if (k == key && key != 0) return true;
    if (!proofHolds(cave, proofText)) return false;
    held[next++ % held.size()] = key;
    return true;
}

namespace {
// Whether a file can be made or removed in the folder that holds the player's `path`.
bool playerFolderWritable(const char* path) {
    std::string place = playerFilePath(path, PlayerFileUse::Write);
    size_t slash = place.rfind('/');
    std::string folder = slash == std::string::npos ? "." : place.substr(0, slash);
    return access(folder.c_str(), W_OK) == 0;
}

bool isListedCaveLine(const ListLine& line) {
    return line.kind == ListLineKind::Entry && isCustomCavePath(line.file);
}
}  // namespace

void MyCaves::load() {
    std::vector<uint8_t> bytes = readWholeFile(CustomListFile, MaxMyCavesListBytes);
    loadFromText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    listUnreadable = bytes.empty() && diskFileExists(CustomListFile);
    if (listUnreadable) std::printf("I cannot read the list %s whole: it is left as it is\n", CustomListFile);
}

// The list's lines as the game reads them; the entries of the custom folder are the
// editor's, up to a full table; every other line stays in listText as it is.
void MyCaves::loadFromText(const char* text, size_t size) {
    count = 0;
    listedLines = 0;
    listUnreadable = false;
    listText.assign(text, size);
    pack = readPackInfo(listText);
    for (const std::string& line : splitListText(listText)) {
        ListLine parsed = parseListLine(line.c_str());
        if (parsed.kind == ListLineKind::End) break;
        if (!isListedCaveLine(parsed) || count >= MaxMyCaves) continue;
        MyCave& entry = caves[count++];
        entry = MyCave{};
        copyText(entry.file, parsed.file);
        entry.solvedCode = parsed.code;
        entry.listLine = line.back() == '\n' ? line : line + "\n";
        lookAtCave(entry);
    }
    listedLines = count;
}

bool MyCaves::save() {
    if (listUnreadable) return false;
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const MyCave& c = caves[i];
        lines.push_back(c.listLine.empty() ? formatListLine(c.solvedCode, c.file.data(), 0) : c.listLine);
    }
    std::string text = rewriteListText(listText, isListedCaveLine, listedLines, lines);
    if (!writeWholeFileAtomically(CustomListFile, text.data(), text.size())) return false;
    listText = text;  // what the next write keeps lines of
    listedLines = count;
    for (int i = 0; i < count; ++i) caves[i].listLine = lines[i];
    return true;
}

bool MyCaves::setPack(const PackInfo& info) {
    if (listUnreadable) return false;
    std::string text = withPackInfo(listText, info);
    if (!writeWholeFileAtomically(CustomListFile, text.data(), text.size())) return false;
    listText = text;
    pack = readPackInfo(text);  // as the next read will find it
    return true;
}

int MyCaves::addNew() {
    if (count >= MaxMyCaves) return -1;
    // Trying twice as many numbers as the list holds leaves free names even when unlisted files in
    // the folder occupy some of them.
    for (int n = FirstCaveNumber; n <= MaxMyCaves * 2; ++n) {
        char path[LevelPathSize];
        std::snprintf(path, sizeof path, "%scave%02d%s", CustomCaveFolder, n, CaveSuffix);
        // A listed cave may have no file yet, and a file may be missing from the list; either one
        // makes the name taken.
        if (listed(*this, path) || diskFileExists(path)) continue;
        MyCave& entry = caves[count];
        entry = MyCave{};
        copyText(entry.file, path);
        return count++;
    }
    return -1;
}

bool MyCaves::moveEntry(int index, int step) {
    int other = index + step;
    if (index < 0 || index >= count || other < 0 || other >= count) return false;
    std::swap(caves[index], caves[other]);
    if (save()) return true;
    std::swap(caves[index], caves[other]);
    return false;
}

int MyCaves::addCave(const std::string& bytes) {
    if (listUnreadable) return -1;
    int index = addNew();
    if (index < 0) return -1;
    MyCave& entry = caves[index];
    bool written = writeWholeFileAtomically(entry.file.data(), bytes.data(), bytes.size());
    if (!written || !save()) {
        if (written) removePlayerFile(entry.file.data());
        --count;
        return -1;
    }
    lookAtCave(entry);
    return index;
}

int MyCaves::duplicate(int index) {
    if (index < 0 || index >= count) return -1;
    std::string bytes = caveFileBytes(caves[index].file.data());
    return bytes.empty() ? -1 : addCave(bytes);
}

bool MyCaves::sharedFile(int index) const {
    for (int i = 0; i < count; ++i)
        if (i != index && std::strcmp(caves[i].file.data(), caves[index].file.data()) == 0) return true;
    return false;
}

// The list and the cave's folder must both be writable before anything is touched, so a
// read-only folder changes nothing instead of half.
bool MyCaves::remove(int index) {
    if (index < 0 || index >= count) return false;
    MyCave gone = caves[index];
    bool dropFile = !sharedFile(index);
    if (listUnreadable || !playerFolderWritable(CustomListFile) ||
        (dropFile && !playerFolderWritable(gone.file.data())))
        return false;
    for (int i = index; i + 1 < count; ++i) caves[i] = caves[i + 1];
    --count;
    if (!save()) {  // put back: the list on the disk still names it
        for (int i = count; i > index; --i) caves[i] = caves[i - 1];
        caves[index] = gone;
        ++count;
        return false;
    }
    if (!dropFile) return true;
    std::array<char, LevelPathSize> proof{};
    proofFileFor(gone.file.data(), proof);
    removePlayerFile(proof.data());
    return removePlayerFile(gone.file.data());
}

int copyShippedLevel(MyCaves& caves, const char* shippedPath) {
    std::vector<uint8_t> bytes = readCaveBytes(shippedPath);
    EditorCave cave;
    if (bytes.empty() || !readEditorCave(reinterpret_cast<const char*>(bytes.data()), bytes.size(), cave)) return -1;
    return caves.addCave(std::string(bytes.begin(), bytes.end()));
}

bool writeAutosave(const char* caveFile, const std::string& caveText) {
    std::string text = std::string(AutosaveHead) + caveFile + "\n" + caveText;
    return writeWholeFileAtomically(AutosaveFile, text.data(), text.size());
}

bool readAutosave(std::array<char, LevelPathSize>& caveFile, std::string& caveText) {
    std::vector<uint8_t> bytes = readCaveBytes(AutosaveFile);
    std::string text(bytes.begin(), bytes.end());
    size_t head = std::strlen(AutosaveHead);
    size_t end = text.find('\n');
    if (text.compare(0, head, AutosaveHead) != 0 || end == std::string::npos || end - head >= caveFile.size())
        return false;
    copyText(caveFile, text.substr(head, end - head).c_str());
    caveText = text.substr(end + 1);
    return isCustomCavePath(caveFile.data());
}

bool removeAutosave() { return removePlayerFile(AutosaveFile); }
