// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool orders LEVEL SOLUTION: plays the wrong orders a solution file names. Each
// entry is a comment block in the solution file:
//
//   # WRONG the boulder before the crystal under the target
//   #| FIRST 180        the first 180 steps of the shipped solution
//   #| MISTAKE          the mistake starts here
//   #| 20 L             further steps, as in a solution
//
// An entry passes when its play wins, or when the game tells the player the cave is lost
// (or the player dies) within 250 steps of the mistake; after its last line the play waits
// with no key held until then. One line per entry, then "orders P of N"; exit status 1
// when an entry fails or the file has none.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sim/cave.h"
#include "sim/replay.h"
#include "sim/solution_file.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_support.h"
#include "tools/quarzel_tool/tool_walks.h"

namespace {
constexpr int ExitAllPass = 0;
constexpr int ExitFailed = 1;
constexpr int ExitBadInput = 2;
constexpr int64_t NoticeWithin = 250;  // steps: five seconds of play
constexpr int MaxEntries = 64;
constexpr int LineBytes = 256;
constexpr const char* EntryHead = "# WRONG";
constexpr const char* EntryLine = "#|";

struct WrongOrder {
    std::string name;
    std::vector<SolutionLine> steps;
    int64_t mistakeAt = -1;
    bool bad = false;
};

int64_t totalSteps(const std::vector<SolutionLine>& lines) {
    int64_t n = 0;
    for (const SolutionLine& l : lines) n += l.count;
    return n;
}

void appendFirstSteps(const Solution& shipped, int64_t wanted, std::vector<SolutionLine>& out) {
    for (int i = 0; i < shipped.lineCount && wanted > 0; ++i) {
        SolutionLine line = shipped.lines[i];
        if (line.count > wanted) line.count = static_cast<int32_t>(wanted);
        wanted -= line.count;
        out.push_back(line);
    }
}

// One "#|" line of an entry; false when it is none of FIRST, MISTAKE or COUNT KEYS.
bool readEntryLine(const char* text, const Solution& shipped, WrongOrder& entry) {
    while (*text == ' ') ++text;
    long long first = 0;
    if (std::sscanf(text, "FIRST %lld", &first) == 1 && first >= 0) {
        appendFirstSteps(shipped, first, entry.steps);
        return true;
    }
    if (std::strncmp(text, "MISTAKE", std::strlen("MISTAKE")) == 0) {
        entry.mistakeAt = totalSteps(entry.steps);
        return true;
    }
    auto step = std::make_unique<Solution>();
    int badLine = 0;
    if (!parseSolution(text, std::strlen(text), *step, badLine) || step->lineCount != 1) return false;
    entry.steps.push_back(step->lines[0]);
    return true;
}

bool readEntries(const char* path, const Solution& shipped, std::vector<WrongOrder>& entries) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char line[LineBytes];
    while (std::fgets(line, sizeof line, f) && static_cast<int>(entries.size()) <= MaxEntries) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (std::strncmp(line, EntryHead, std::strlen(EntryHead)) == 0) {
            entries.push_back(WrongOrder{});
            const char* name = line + std::strlen(EntryHead);
            while (*name == ' ' || *name == ':') ++name;
            entries.back().name = name;
        } else if (std::strncmp(line, EntryLine, std::strlen(EntryLine)) == 0 && !entries.empty()) {
            if (!readEntryLine(line + std::strlen(EntryLine), shipped, entries.back())) entries.back().bad = true;
        }
    }
    std::fclose(f);
    return static_cast<int>(entries.size()) <= MaxEntries;
}

// Plays one wrong order; true when it passes. Prints its line.
bool playWrongOrder(const char* level, const WrongOrder& entry) {
    if (entry.bad || entry.mistakeAt < 0) {
        std::printf("FAIL %s: %s\n", entry.name.c_str(), entry.bad ? "malformed line" : "no MISTAKE line");
        return false;
    }
    auto cave = std::make_unique<Cave>();
    loadFresh(*cave, level);
    int64_t step = 0;
    const int64_t deadline = entry.mistakeAt + NoticeWithin;
    const int64_t length = std::max(totalSteps(entry.steps), deadline);
    size_t line = 0;
    int32_t inLine = 0;
    const char* verdict = nullptr;
    bool pass = false;
    while (step < length && !verdict) {
        uint8_t keys = HeldKey::None;
        if (line < entry.steps.size()) {
            keys = entry.steps[line].keys;
            if (++inLine == entry.steps[line].count) {
                ++line;
                inLine = 0;
            }
        }
        stepCave(*cave, keys);
        ++step;
        PlayOutcome outcome = playOutcome(*cave);
        if (outcome == PlayOutcome::Solved) verdict = "wins", pass = true;
        else if (outcome == PlayOutcome::Dead)
            verdict = timeRanOut(*cave) ? "out-of-time" : "dead", pass = step <= deadline;
        else if (caveShowsItselfLost(*cave)) verdict = "lost-at", pass = step <= deadline;
    }
    if (!verdict) verdict = "no notice by", pass = false;
    std::printf("%s %s: %s %lld, mistake at %lld\n", pass ? "ok" : "FAIL", entry.name.c_str(), verdict,
                static_cast<long long>(step), static_cast<long long>(entry.mistakeAt));
    return pass;
}
}  // namespace

int toolOrders(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: quarzel-tool orders LEVEL SOLUTION\n");
        return ExitBadInput;
    }
    auto shipped = std::make_unique<Solution>();
    std::vector<WrongOrder> entries;
    const char* problem = readSolutionFile(argv[1], *shipped);
    if (problem || !readEntries(argv[1], *shipped, entries)) {
        std::printf("%s: %s\n", argv[1], problem ? problem : "cannot read solution");
        return ExitBadInput;
    }
    if (!openGameDataFor(argv[0])) return ExitBadInput;
    int passed = 0;
    for (const WrongOrder& entry : entries) passed += playWrongOrder(argv[0], entry) ? 1 : 0;
    std::printf("orders %d of %zu\n", passed, entries.size());
    closeGameData();
    return !entries.empty() && passed == static_cast<int>(entries.size()) ? ExitAllPass : ExitFailed;
}
