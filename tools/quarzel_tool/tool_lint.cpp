// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool lint LEVEL...: reads level files as the game does and reports, one line
// each with file and line, whatever would make a level broken; the checks are the editor's
// own. Exit 0 only when clean.
#include <cstdio>
#include <vector>

#include "archive/archive.h"
#include "archive/file_functions.h"
#include "editor/cave_check.h"
#include "tools/quarzel_tool/tool_commands.h"

namespace {
constexpr int ExitClean = 0;
constexpr int ExitFindings = 1;
constexpr int ExitUsage = 2;
constexpr size_t MaxLevelBytes = 1024 * 1024;  // far beyond any cave; a larger file is cut here

// Through the file functions, so a level packed into the archives lints as the game reads it.
bool readLevelBytes(const char* path, std::vector<char>& text) {
    PackFile f = packOpen(path, "rb");
    if (!f) return false;
    char chunk[4096];
    size_t n = 0;
    while (text.size() < MaxLevelBytes && (n = packRead(chunk, 1, sizeof chunk, f)) > 0) {
        text.insert(text.end(), chunk, chunk + n);
    }
    packClose(f);
    return true;
}

int lintLevelText(const char* name, const std::vector<char>& text, FILE* out) {
    CaveFindings findings = checkCaveText(text.data(), text.size());
    for (int i = 0; i < findings.count; ++i)
        std::fprintf(out, "%s:%d: %s\n", name, findings.items[i].line, findings.items[i].text.data());
    if (findings.beyond > 0) std::fprintf(out, "%s:0: and %d findings more\n", name, findings.beyond);
    return findings.count + findings.beyond;
}
}  // namespace

int toolLint(int argc, char** argv) {
    if (argc < 1) {
        std::printf("usage: quarzel-tool lint LEVEL...\n");
        return ExitUsage;
    }
    // Both archives must be mounted before the first level is read, and they stay so until the
    // last one is done.
    mountArchive(PatchArchiveFile, WholeFile);
    mountArchive(GameArchiveFile, WholeFile);
    int findings = 0;
    for (int i = 0; i < argc; ++i) {
        // Made anew for each file, because readLevelBytes appends to what it is given.
        std::vector<char> text;
        if (!readLevelBytes(argv[i], text)) {
            std::printf("%s:0: cannot read level\n", argv[i]);
            // An unreadable level counts as a finding, so the exit status shows it while the
            // remaining levels are still checked.
            ++findings;
            continue;
        }
        findings += lintLevelText(argv[i], text, stdout);
    }
    unmountArchives();
    return findings == 0 ? ExitClean : ExitFindings;
}
