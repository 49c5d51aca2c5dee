// The player's own pack on the disk: its list, its caves and their proofs. Every write
// goes through the file layer's atomic write, so a failure keeps the old file.
#include "editor/my_caves.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/file_functions.h"

namespace {
constexpr int ListLineSize = 128;
constexpr int FirstCaveNumber = 1;
constexpr const char* ProofSuffix = ".txt";
constexpr const char* CaveSuffix = ".dat";
constexpr const char* AutosaveHead = "QZAUTOSAVE ";

template <size_t N>
void copyText(std::array<char, N>& dst, const char* src) {
    std::snprintf(dst.data(), N, "%s", src);
}

std::vector<uint8_t> readCaveBytes(const char* path) { return readWholeFile(path, MaxCaveFileBytes); }

bool listed(const MyCaves& caves, const char* path) {
    for (int i = 0; i < caves.count; ++i)
        if (std::strcmp(caves.caves[i].file.data(), path) == 0) return true;
    return false;
}

void lookAtCave(MyCave& entry) {
    EditorCave cave;
    entry.readable = readCaveFile(entry.file.data(), cave);
    copyText(entry.title, entry.readable ? cave.title.data() : "");
    entry.proven = entry.readable && isProven(entry.file.data());
}

// Custom caves stay in their folder: a hand-edited list cannot point the editor elsewhere.
bool isCustomCavePath(const char* path) {
    return std::strncmp(path, CustomCaveFolder, std::strlen(CustomCaveFolder)) == 0 && std::strstr(path, "..") == nullptr;
}
}  // namespace

bool readCaveFile(const char* path, EditorCave& cave) {
    std::vector<uint8_t> bytes = readCaveBytes(path);
    if (bytes.empty()) return false;
    return readEditorCave(reinterpret_cast<const char*>(bytes.data()), bytes.size(), cave);
}

bool writeCaveFile(const char* path, const EditorCave& cave) {
    std::string text = writeEditorCave(cave);
    std::vector<uint8_t> before = readCaveBytes(path);
    bool changed = before.size() != text.size() || std::memcmp(before.data(), text.data(), text.size()) != 0;
    if (!writeWholeFileAtomically(path, text.data(), text.size())) return false;
    if (changed) {
        std::array<char, LevelPathSize> proof{};
        proofFileFor(path, proof);
        removePlayerFile(proof.data());  // the keys proved another cave
    }
    return true;
}

void proofFileFor(const char* cavePath, std::array<char, LevelPathSize>& out) {
    copyText(out, cavePath);
    size_t length = std::strlen(out.data());
    size_t suffix = std::strlen(CaveSuffix);
    if (length >= suffix && std::strcmp(out.data() + length - suffix, CaveSuffix) == 0) out[length - suffix] = '\0';
    std::strncat(out.data(), ProofSuffix, out.size() - std::strlen(out.data()) - 1);
}

bool writeProof(const char* cavePath, const char* solutionText) {
    std::array<char, LevelPathSize> proof{};
    proofFileFor(cavePath, proof);
    return writeWholeFileAtomically(proof.data(), solutionText, std::strlen(solutionText));
}

bool isProven(const char* cavePath) {
    std::array<char, LevelPathSize> proof{};
    proofFileFor(cavePath, proof);
    return diskFileExists(proof.data());
}

void MyCaves::load() {
    std::vector<uint8_t> bytes = readWholeFile(CustomListFile, MaxCaveFileBytes);
    loadFromText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void MyCaves::loadFromText(const char* listText, size_t size) {
    count = 0;
    std::string text(listText, size);
    size_t pos = 0;
    while (pos < text.size() && count < MaxMyCaves) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos < ListLineSize ? end - pos : ListLineSize);
        pos = end + 1;
        int code = 0;
        char path[LevelPathSize] = {};
        if (line.rfind("END", 0) == 0) break;
        if (std::sscanf(line.c_str(), "%d %95s", &code, path) != 2 || !isCustomCavePath(path)) continue;
        MyCave& entry = caves[count++];
        entry = MyCave{};
        copyText(entry.file, path);
        entry.solvedCode = code;
        lookAtCave(entry);
    }
}

bool MyCaves::save() const {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char line[ListLineSize];
        std::snprintf(line, sizeof line, "%d %s 0\n", caves[i].solvedCode, caves[i].file.data());
        text += line;
    }
    text += "END\n";
    return writeWholeFileAtomically(CustomListFile, text.data(), text.size());
}

int MyCaves::addNew() {
    if (count >= MaxMyCaves) return -1;
    for (int n = FirstCaveNumber; n <= MaxMyCaves * 2; ++n) {
        char path[LevelPathSize];
        std::snprintf(path, sizeof path, "%scave%02d%s", CustomCaveFolder, n, CaveSuffix);
        if (listed(*this, path) || diskFileExists(path)) continue;
        MyCave& entry = caves[count];
        entry = MyCave{};
        copyText(entry.file, path);
        return count++;
    }
    return -1;
}

bool MyCaves::remove(int index) {
    if (index < 0 || index >= count) return false;
    MyCave gone = caves[index];
    for (int i = index; i + 1 < count; ++i) caves[i] = caves[i + 1];
    --count;
    if (!save()) return false;
    std::array<char, LevelPathSize> proof{};
    proofFileFor(gone.file.data(), proof);
    removePlayerFile(proof.data());
    return removePlayerFile(gone.file.data());
}

int copyShippedLevel(MyCaves& caves, const char* shippedPath) {
    std::vector<uint8_t> bytes = readCaveBytes(shippedPath);
    EditorCave cave;
    if (bytes.empty() || !readEditorCave(reinterpret_cast<const char*>(bytes.data()), bytes.size(), cave)) return -1;
    int index = caves.addNew();
    if (index < 0) return -1;
    MyCave& entry = caves.caves[index];
    if (!writeWholeFileAtomically(entry.file.data(), bytes.data(), bytes.size()) || !caves.save()) {
        --caves.count;
        return -1;
    }
    lookAtCave(entry);
    return index;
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
