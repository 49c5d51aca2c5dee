// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a level list as the game reads and writes them, apart from the lists' menus
// and notices, so that the headless tools read lists with the same code.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "menu/level_list.h"

namespace {
constexpr int KeywordSize = 16;
constexpr const char* PackTitleHead = "PACK TITLE ";
constexpr const char* PackAuthorHead = "PACK AUTHOR ";

// The text after `head` on a pack line, without its line end; false for any other line.
bool packLineText(const std::string& line, const char* head, std::array<char, PackTextSize>& out) {
    size_t n = std::strlen(head);
    if (line.compare(0, n, head) != 0) return false;
    size_t end = line.find_first_of("\r\n", n);
    std::string text = line.substr(n, end == std::string::npos ? std::string::npos : end - n);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = ' ';  // shown and shared as plain text
    std::snprintf(out.data(), out.size(), "%s", text.c_str());
    return true;
}

std::string packLine(const char* head, const std::array<char, PackTextSize>& text) {
    return text[0] ? std::string(head) + text.data() + "\n" : std::string();
}

// Levels live in the game folder: a list may not reach outside it (an absolute path or a
// ".." step), so a hand-edited list can never make the game read a device or another tree.
bool isGameFolderPath(const char* path) {
    if (path[0] == '\0' || path[0] == '/') return false;
    for (const char* p = path; *p; ++p) {
        bool stepStart = p == path || p[-1] == '/';
        if (stepStart && p[0] == '.' && p[1] == '.' && (p[2] == '/' || p[2] == '\0')) return false;
    }
    return true;
}

// A number of the list as "%d" reads it, but a value beyond 32 bits is no code at all
// (0, unsolved) instead of whatever the overflow makes of it.
bool readListNumber(const char*& p, int32_t& value) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return false;
    p = end;
    value = errno == 0 && v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
    return true;
}
}  // namespace

bool isListEnd(const char* line) {
    char keyword[KeywordSize] = {};
    std::sscanf(line, "%15s", keyword);
    return std::strcmp(keyword, "END") == 0;
}

ListLine parseListLine(const char* line) {
    ListLine out;
    if (isListEnd(line)) {
        out.kind = ListLineKind::End;
        return out;
    }
    const char* p = line;
    int consumed = 0;
    if (!readListNumber(p, out.code) || std::sscanf(p, " %95s%n", out.file, &consumed) != 1) return ListLine{};
    p += consumed;
    if (!readListNumber(p, out.extra)) out.extra = 0;
    if (!isGameFolderPath(out.file)) return ListLine{};
    out.kind = ListLineKind::Entry;
    return out;
}

std::string formatListLine(int32_t code, const char* file, int32_t extra) {
    char line[LevelPathSize + 32];
    std::snprintf(line, sizeof line, "%d %s %d\n", code, file, extra);
    return line;
}

std::vector<std::string> splitListText(const std::string& text) {
    constexpr size_t LongestRead = ListLineSize - 1;
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        size_t length = end == std::string::npos ? text.size() - pos : end + 1 - pos;
        if (length > LongestRead) length = LongestRead;
        lines.push_back(text.substr(pos, length));
        pos += length;
    }
    return lines;
}

std::string rewriteListText(const std::string& original, bool (*isTableLine)(const ListLine&), int tableLines,
                            const std::vector<std::string>& entries) {
    std::vector<std::string> lines = splitListText(original);
    std::string out;
    size_t next = 0;  // the next entry to write
    int slots = 0;
    bool ended = false;
    auto writeRest = [&] {
        for (; next < entries.size(); ++next) out += entries[next];
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        ListLine parsed = parseListLine(lines[i].c_str());
        if (!ended && parsed.kind == ListLineKind::End) {
            if (slots == 0) writeRest();  // a list without a table line takes its entries before END
            ended = true;
        }
        bool slot = !ended && slots < tableLines && isTableLine(parsed);
        if (!slot) {
            out += lines[i];
            continue;
        }
        ++slots;
        if (next < entries.size()) out += entries[next++];
        if (slots == tableLines) writeRest();
    }
    if (!out.empty() && out.back() != '\n' && next < entries.size()) out += '\n';
    writeRest();
    if (lines.empty()) out += "END\n";
    return out;
}

PackInfo readPackInfo(const std::string& listText) {
    PackInfo info;
    bool title = false, author = false;
    for (const std::string& line : splitListText(listText)) {
        if (isListEnd(line.c_str())) break;
        std::array<char, PackTextSize> text{};
        if (!title && packLineText(line, PackTitleHead, text)) {
            info.title = text;
            title = true;
        } else if (!author && packLineText(line, PackAuthorHead, text)) {
            info.author = text;
            author = true;
        }
    }
    return info;
}

std::string withPackInfo(const std::string& listText, const PackInfo& info) {
    std::string title = packLine(PackTitleHead, info.title), author = packLine(PackAuthorHead, info.author);
    std::string kept;
    bool titleDone = false, authorDone = false, ended = false;
    std::array<char, PackTextSize> unused{};
    for (const std::string& line : splitListText(listText)) {
        ended = ended || isListEnd(line.c_str());
        // The first of each is the pack's; any later one it supersedes goes.
        if (!ended && packLineText(line, PackTitleHead, unused)) {
            if (!titleDone) kept += title;
            titleDone = true;
        } else if (!ended && packLineText(line, PackAuthorHead, unused)) {
            if (!authorDone) kept += author;
            authorDone = true;
        } else {
            kept += line;
        }
    }
    std::string head = (titleDone ? "" : title) + (authorDone ? "" : author);
    if (listText.empty()) return head + "END\n";
    return head + kept;
}
