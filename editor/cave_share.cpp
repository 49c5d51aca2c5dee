// SPDX-License-Identifier: GPL-3.0-or-later
// Shared cave files: writing one, reading one strictly (a file from elsewhere is not
// trusted in any part), and adding it to MY CAVES whole or not at all.
#include "editor/cave_share.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/file_functions.h"
#include "editor/cave_proof.h"

namespace {
// Turns a cave of MY CAVES into one self-contained file and takes such a file back in. The format
// is a few head lines plus two blocks, cave and proof, each announced by its byte count; the
// writer and the reader must agree on it to the byte. Import runs from reading through parsing and
// replaying the proof to a search for duplicates, and writes to the player's folder only after all
// of these pass. Export collects the bytes, picks a free name and writes the file. Failures come
// back as short messages for the player.
constexpr const char* Magic = "QZCAVE 1";
constexpr size_t LongestHeadLine = 128;  // "TITLE " and a title, "AUTHOR " and a name
constexpr size_t LongestAuthor = 40;
constexpr size_t LongestShareName = 40;
constexpr int MaxNameTries = 100;
constexpr const char* ShareFolderName = "Quarzel";

using Reason = std::array<char, ShareMessageSize>;

// Returns false so that a failed check can set its message and leave in one statement.
bool refuse(Reason& reason, const char* text) {
    std::snprintf(reason.data(), reason.size(), "%s", text);
    return false;
}

std::string noPath(Reason& reason, const char* text) {
    refuse(reason, text);
    return {};
}

// Text as a shared file may hold it: no zero byte, no control byte but tab and line ends.
bool isText(const std::string& bytes) {
    // The bytes are read as unsigned, so those from 0x80 up, as in UTF-8 letters, pass; as
    // negative chars they would fall below the blank and be refused.
    for (unsigned char c : bytes)
        if (c == 0 || (c < ' ' && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
    return true;
}

struct ShareCursor {
    const char* text;
    size_t size;
    size_t pos = 0;

    // A line of the head: the bytes up to a line feed, none of them a control byte.
    bool line(std::string& out) {
        size_t end = pos;
        while (end < size && text[end] != '\n' && end - pos <= LongestHeadLine) ++end;
        // pos moves only when a line feed was found, so a failed read leaves the cursor where it
        // was.
        if (end >= size || text[end] != '\n') return false;
        out.assign(text + pos, end - pos);
        pos = end + 1;
        return true;
    }
    // `n` bytes and the line feed after them.
    bool block(size_t n, std::string& out) {
        // The order matters: once n is known to fit in what is left, the second subtraction cannot
        // wrap below zero. A block of 0 bytes is valid and still needs its line feed.
        if (n > size - pos || size - pos - n < 1 || text[pos + n] != '\n') return false;
        out.assign(text + pos, n);
        pos += n + 1;
        return true;
    }
};

// "WORD rest": the rest, when the line starts with the word and one blank (always written).
bool field(const std::string& line, const char* word, std::string& rest) {
    size_t n = std::strlen(word);
    // The length test comes before line[n] is looked at. "TITLE " with nothing after the blank is
    // accepted and gives an empty rest.
    if (line.compare(0, n, word) != 0 || line.size() <= n || line[n] != ' ') return false;
    rest = line.substr(n + 1);
    return true;
}

// A count as the writer writes it: decimal digits, no leading zero.
bool count(const std::string& line, const char* word, long limit, size_t& n) {
    std::string rest;
    // At most eight digits reach strtol, so the value cannot overflow a long. "0" passes, "007"
    // does not.
    if (!field(line, word, rest) || rest.empty() || rest.size() > 8 || (rest[0] == '0' && rest.size() > 1)) return false;
    for (char c : rest)
        if (c < '0' || c > '9') return false;
    long value = std::strtol(rest.c_str(), nullptr, 10);
    if (value > limit) return false;
    n = static_cast<size_t>(value);
    return true;
}

// Carriage returns at the end are dropped, so a cave with CR LF line ends gives a clean title.
// Writer and reader both use this, which keeps the title comparison consistent.
std::string firstLine(const std::string& bytes) {
    size_t end = bytes.find('\n');
    std::string line = bytes.substr(0, end == std::string::npos ? bytes.size() : end);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string loginName() {
    const passwd* user = getpwuid(getuid());
    std::string name = user && user->pw_name ? user->pw_name : "";
    return name.substr(0, LongestAuthor);
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void say(ImportResult& result, ImportOutcome outcome, const char* text) {
    result.outcome = outcome;
    std::snprintf(result.message.data(), result.message.size(), "%s", text);
}

// The entry of MY CAVES whose cave holds exactly these bytes, or -1.
int entryHolding(const MyCaves& caves, const std::string& bytes) {
    // Each cave file is read again from the disk for the comparison, so the cost grows with the
    // list.
    for (int i = 0; i < caves.count; ++i)
        if (caveFileBytes(caves.caves[i].file.data()) == bytes) return i;
    return -1;
}

// Cave file, proof, list: the files written so far go again when a later one fails.
bool addToMyCaves(MyCaves& caves, const SharedCave& shared, bool proven, int& index) {
    index = caves.addNew();
    if (index < 0) return false;
    MyCave& entry = caves.caves[index];
    std::array<char, LevelPathSize> proof{};
    proofFileFor(entry.file.data(), proof);
    // The list is saved last, so it does not name a cave whose files failed to be written.
    bool written = writeWholeFileAtomically(entry.file.data(), shared.cave.data(), shared.cave.size());
    if (written && proven) written = writeWholeFileAtomically(proof.data(), shared.proof.data(), shared.proof.size());
    if (written) written = caves.save();
    if (!written) {
        removePlayerFile(proof.data());
        removePlayerFile(entry.file.data());
        // Takes back the entry that addNew made; the caller then sees the list as long as before.
        --caves.count;
        index = -1;
        return false;
    }
    entry.readable = true;
    entry.proven = proven;
    std::snprintf(entry.title.data(), entry.title.size(), "%s", shared.title.c_str());
    return true;
}
}  // namespace

std::string writeSharedCave(const SharedCave& shared) {
    std::string out = std::string(Magic) + "\n";
    out += "TITLE " + firstLine(shared.cave) + "\n";
    out += "AUTHOR " + shared.author.substr(0, LongestAuthor) + "\n";
    // The count lets the cave hold line feeds, or even a line "END", without ending the block. A
    // cave without a proof is written as "PROOF 0" and a blank line.
    out += "CAVE " + std::to_string(shared.cave.size()) + "\n" + shared.cave + "\n";
    out += "PROOF " + std::to_string(shared.proof.size()) + "\n" + shared.proof + "\n";
    out += "END\n";
    return out;
}

bool readSharedCave(const char* text, size_t size, SharedCave& out, Reason& reason) {
    // Starts from an empty result, but the cave and proof are filled in before the later checks.
    // After a refusal the contents of out must not be used.
    out = SharedCave{};
    if (size > static_cast<size_t>(MaxSharedCaveBytes)) return refuse(reason, "REFUSED: THE FILE IS TOO LARGE");
    ShareCursor in{text, size};
    std::string line, title, author;
    if (!in.line(line) || line != Magic) return refuse(reason, "REFUSED: NOT A SHARED CAVE FILE");
    size_t caveBytes = 0, proofBytes = 0;
    if (!in.line(line) || !field(line, "TITLE", title)) return refuse(reason, "REFUSED: THE FILE IS CUT OR DAMAGED");
    if (!in.line(line) || !field(line, "AUTHOR", author)) return refuse(reason, "REFUSED: THE FILE IS CUT OR DAMAGED");
    if (!isText(title) || !isText(author) || author.size() > LongestAuthor)
        return refuse(reason, "REFUSED: THE FILE IS NOT TEXT");
    if (!in.line(line) || !count(line, "CAVE", MaxCaveFileBytes, caveBytes) || !in.block(caveBytes, out.cave))
        return refuse(reason, "REFUSED: THE FILE IS CUT OR DAMAGED");
    if (!in.line(line) || !count(line, "PROOF", MaxSharedCaveBytes, proofBytes) || !in.block(proofBytes, out.proof))
        return refuse(reason, "REFUSED: THE FILE IS CUT OR DAMAGED");
    // Nothing may follow the line feed after END: a single extra byte refuses the file.
    if (!in.line(line) || line != "END" || in.pos != size) return refuse(reason, "REFUSED: THE FILE IS CUT OR DAMAGED");
    if (out.cave.find('\0') != std::string::npos || !isText(out.proof)) return refuse(reason, "REFUSED: THE FILE IS NOT TEXT");
    EditorCave cave;
    // The parse is only a test. The parsed cave is dropped and the original bytes are what gets
    // stored, since the proof's hash is tied to them.
    if (!readEditorCave(out.cave.data(), out.cave.size(), cave)) return refuse(reason, "REFUSED: IT HOLDS NO CAVE");
    if (title != firstLine(out.cave)) return refuse(reason, "REFUSED: ITS TITLE IS NOT THE CAVE'S");
    out.title = title;
    out.author = author;
    return true;
}

ImportResult importSharedCave(const char* path, MyCaves& caves) {
    ImportResult result;
    std::vector<uint8_t> bytes = readWholeFile(path, MaxSharedCaveBytes);
    // An empty result covers a missing file as well as one that could not be read, so the path is
    // looked up again to choose the message.
    if (bytes.empty()) {
        say(result, ImportOutcome::Refused,
            fileExists(path) ? "REFUSED: TOO LARGE OR UNREADABLE" : "REFUSED: NO SUCH FILE");
        return result;
    }
    SharedCave shared;
    if (!readSharedCave(reinterpret_cast<const char*>(bytes.data()), bytes.size(), shared, result.message)) return result;
    // A file without a proof may come in as unproven, but one whose proof fails is refused whole.
    // The replay releases the current level, so callers must draw theirs afresh.
    bool proven = !shared.proof.empty() && proofHolds(shared.cave, shared.proof);
    if (!shared.proof.empty() && !proven) {
        say(result, ImportOutcome::Refused, "REFUSED: ITS PROOF DOES NOT COMPLETE THE CAVE");
        return result;
    }
    if (caves.listUnreadable) {
        say(result, ImportOutcome::Refused, "REFUSED: MY CAVES CANNOT BE READ, NOTHING CHANGED");
        return result;
    }
    // Duplicates are found by exact bytes, not by title. The existing entry stays, and the outcome
    // reports that entry's own proven state.
    int already = entryHolding(caves, shared.cave);
    if (already >= 0) {
        result.index = already;
        say(result, caves.caves[already].proven ? ImportOutcome::Proven : ImportOutcome::Unproven, "ALREADY IN MY CAVES");
        return result;
    }
    if (!addToMyCaves(caves, shared, proven, result.index)) {
        say(result, ImportOutcome::Refused, "REFUSED: MY CAVES CANNOT TAKE IT, NOTHING CHANGED");
        return result;
    }
    say(result, proven ? ImportOutcome::Proven : ImportOutcome::Unproven,
        proven ? "IMPORTED INTO MY CAVES: PROVEN" : "IMPORTED INTO MY CAVES: UNPROVEN");
    return result;
}

ImportResult importSharedCave(const char* path) {
    auto caves = std::make_unique<MyCaves>();
    caves->load();
    return importSharedCave(path, *caves);
}

std::string shareFolder() {
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    // Only absolute paths count; an unset or relative value falls through to HOME. With neither,
    // the result is empty, which exportMyCave refuses.
    if (documents && documents[0] == '/') return std::string(documents) + "/" + ShareFolderName;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/" + ShareFolderName;
    return {};
}

std::string shareNameFor(const std::string& title) {
    std::string name;
    for (char c : title) {
        if (name.size() >= LongestShareName) break;
        // Works byte by byte, so slashes and dots cannot reach the path: "Ice & Fire" becomes
        // "Ice___Fire", and a two-byte UTF-8 letter becomes two underscores.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name.empty() ? "cave" : name;
}

std::string exportMyCave(const MyCaves& caves, int index, const std::string& folder, Reason& reason) {
    if (index < 0 || index >= caves.count || folder.empty()) return noPath(reason, "NOTHING TO EXPORT");
    const MyCave& entry = caves.caves[index];
    SharedCave shared;
    shared.cave = caveFileBytes(entry.file.data());
    if (shared.cave.empty()) return noPath(reason, "THIS CAVE CANNOT BE READ");
    // Without a current proof the field stays empty, and the cave is exported as unproven.
    if (isProven(entry.file.data())) {
        std::array<char, LevelPathSize> proof{};
        proofFileFor(entry.file.data(), proof);
        shared.proof = caveFileBytes(proof.data());
    }
    // The pack's author where the player named one, else who is logged in.
    shared.author = caves.pack.author[0] ? caves.pack.author.data() : loginName();
    std::string base = folder + "/" + shareNameFor(firstLine(shared.cave));
    std::string path = base + SharedCaveSuffix;
    // Tries the plain name, then "_2" up to "_99". The loop can also end with the last name taken,
    // hence the second look before writing.
    for (int n = 2; fileExists(path) && n < MaxNameTries; ++n) path = base + "_" + std::to_string(n) + SharedCaveSuffix;
    if (fileExists(path)) return noPath(reason, "CANNOT EXPORT: NO FREE NAME");
    std::string text = writeSharedCave(shared);
    if (!writeWholeFileAtomically(path.c_str(), text.data(), text.size()))
        return noPath(reason, "CANNOT EXPORT: THE FOLDER CANNOT BE WRITTEN");
    return path;
}
