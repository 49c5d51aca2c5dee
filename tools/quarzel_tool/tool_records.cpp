// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool verify-records FOLDER: replays every record file under FOLDER against the
// level it names and prints one line per record: "PATH: solved N" when the record still
// solves its level in the steps it claims, otherwise what differs.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "archive/file_functions.h"
#include "archive/player_files.h"
#include "gfx/animation.h"
#include "record/record_file.h"
#include "sim/solution_file.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_replay.h"
#include "tools/quarzel_tool/tool_support.h"

namespace {
// Checks stored records by replaying them and comparing the outcome with what they claim.
// toolVerifyRecords lists the folder, opens the game data that the replays need, and passes each
// file to verifyRecord, which prints one line and returns whether the record holds. One failed
// record makes the exit status 1 without stopping the rest, while 2 means that no record was
// checked.
constexpr int ExitAllSolved = 0;
constexpr int ExitSomeDiffer = 1;
constexpr int ExitBadFolder = 2;

namespace fs = std::filesystem;

// Clears ok when the folder cannot be opened, which sets that case apart from a folder with no
// records: the latter gives an empty list and ends as all solved. The extension test is
// case-sensitive, so "A.TXT" is passed over.
std::vector<std::string> recordFiles(const char* folder, bool& ok) {
    std::vector<std::string> files;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, error), end;
    ok = !error;
    for (; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".txt") files.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting keeps the report in the same order from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// A game-folder path such as data/records names the player's own records where the game
// keeps them apart (an installed game): there first, as the game reads them.
std::string recordsFolder(const char* folder) {
    const PlayerFolders& player = playerFolders();
    std::error_code error;
    if (player.inUse() && folder[0] != '/') {
        std::string mine = player.data + "/" + folder;
        if (fs::is_directory(mine, error)) return mine;
    }
    return folder;
}

// One line for one record; true when it solves its level in the steps it claims.
bool verifyRecord(const std::string& path) {
    const char* name = path.c_str();
    std::vector<uint8_t> bytes = readWholeFile(name, MaxRecordBytes);
    auto runs = std::make_unique<Solution>();
    RecordHeader header;
    if (bytes.empty() ||
        parseRecord(reinterpret_cast<const char*>(bytes.data()), bytes.size(), header, *runs) != RecordState::Kept) {
        std::printf("%s: unreadable\n", name);
        return false;
    }
    uint64_t hash = 0;
    if (!levelReadable(header.level.data()) || !hashLevelFile(header.level.data(), hash)) {
        std::printf("%s: level %s cannot be read\n", name, header.level.data());
        return false;
    }
    if (!recordHashMatches(header.hash, header.level.data())) {
        std::printf("%s: outdated, %s has changed since\n", name, header.level.data());
        return false;
    }
    ReplayResult result = replayLevelFile(header.level.data(), *runs, nullptr);
    bool same = result.outcome == ReplayOutcome::Solved && result.steps == header.steps;
    if (same) std::printf("%s: solved %" PRId64 "\n", name, result.steps);
    else
        std::printf("%s: %s %" PRId64 ", the record says solved %" PRId64 "\n", name, outcomeWord(result.outcome),
                    result.steps, header.steps);
    return same;
}
}  // namespace

int toolVerifyRecords(int argc, char** argv) {
    if (argc != 1) {
        std::printf("usage: quarzel-tool verify-records FOLDER\n");
        return ExitBadFolder;
    }
    bool listed = false;
    std::vector<std::string> files = recordFiles(recordsFolder(argv[0]).c_str(), listed);
    if (!listed) {
        std::printf("%s: cannot read folder\n", argv[0]);
        return ExitBadFolder;
    }
    if (openGameData() != 0) {
        std::printf("%s: cannot read cell table\n", CellTableFile);
        closeGameData();
        return ExitBadFolder;
    }
    bool allSolved = true;
    for (const std::string& file : files) allSolved = verifyRecord(file) && allSolved;
    closeGameData();
    return allSolved ? ExitAllSolved : ExitSomeDiffer;
}
