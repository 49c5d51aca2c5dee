// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool export LEVEL [SOLUTION] OUT.qzcave: a level and the keys that complete it
// as one shared cave file. quarzel-tool import FILE: a shared cave file into MY CAVES of
// the game folder (or the player's folders where it is not writable); prints PROVEN or
// UNPROVEN, or one line with the reason it was refused (exit 2).
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/file_functions.h"
#include "archive/player_files.h"
#include "editor/cave_proof.h"
#include "editor/cave_share.h"
#include "gfx/animation.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_support.h"

namespace {
constexpr int ExitDone = 0;
constexpr int ExitRefused = 2;

int refused(const char* path, const char* why) {
    std::printf("%s: %s\n", path, why);
    return ExitRefused;
}

// Through the file functions, so a packed level exports as the game reads it.
bool readBytes(const char* path, long limit, std::string& out) {
    std::vector<uint8_t> bytes = readWholeFile(path, limit);
    out.assign(bytes.begin(), bytes.end());
    return !out.empty();
}

int exportLevel(const char* level, const char* solution, const char* outPath) {
    SharedCave shared;
    if (!readBytes(level, MaxCaveFileBytes, shared.cave)) return refused(level, "cannot read level");
    EditorCave cave;
    if (!readEditorCave(shared.cave.data(), shared.cave.size(), cave)) return refused(level, "holds no cave");
    if (solution) {
        std::string keys;
        if (!readBytes(solution, MaxSharedCaveBytes, keys)) return refused(solution, "cannot read solution");
        shared.proof = makeProof(shared.cave, keys);
        if (!proofHolds(shared.cave, shared.proof)) return refused(solution, "does not complete the level");
    }
    std::string text = writeSharedCave(shared);
    if (!writeWholeFileAtomically(outPath, text.data(), text.size())) return refused(outPath, "cannot write");
    std::printf("%s %s\n", outPath, solution ? "PROVEN" : "UNPROVEN");
    return ExitDone;
}
}  // namespace

int toolExport(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::printf("usage: quarzel-tool export LEVEL [SOLUTION] OUT%s\n", SharedCaveSuffix);
        return ExitRefused;
    }
    if (openGameData() != 0) return refused(CellTableFile, "cannot read cell table");
    int status = exportLevel(argv[0], argc == 3 ? argv[1] : nullptr, argv[argc - 1]);
    closeGameData();
    return status;
}

int toolImport(int argc, char** argv) {
    if (argc != 1) {
        std::printf("usage: quarzel-tool import FILE%s\n", SharedCaveSuffix);
        return ExitRefused;
    }
    if (openGameData() != 0) return refused(CellTableFile, "cannot read cell table");
    if (access(".", W_OK) != 0) usePlayerFolders(xdgPlayerFolders());  // as the game decides
    ImportResult result = importSharedCave(argv[0]);
    closeGameData();
    if (result.outcome == ImportOutcome::Refused) return refused(argv[0], result.message.data());
    std::printf("%s\n", result.outcome == ImportOutcome::Proven ? "PROVEN" : "UNPROVEN");
    return ExitDone;
}
