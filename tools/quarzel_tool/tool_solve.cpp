// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool solve LEVEL [--forbid MECH]... [--budget N] [--seconds S] [--out FILE]:
// searches for a route through the level and prints "solved STEPS expansions E seconds T"
// (exit 0) or "unsolved best C of N expansions E" (exit 1).
// quarzel-tool needs LEVEL SOLUTION [--budget N] [--seconds S] [--routes DIR]: the
// mechanisms the solution sets off, and for each whether a route exists without it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/animation.h"
#include "record/recording.h"
#include "sim/solution_file.h"
#include "solve/mechanism.h"
#include "solve/search_cave.h"
#include "solve/solver.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_support.h"

namespace {
// Both commands enter through runCommand, which parses the arguments into one SolveArgs and passes
// runSolve or runNeeds to withGameData, so the game data is open while they work and closed
// afterwards. Each loads the starting cave into a CaveBench and hands it with the limits to
// solveCave; a route found is a list of key bytes, one per step, which writeRoute can save. The
// needs run first plays the given solution to learn which mechanisms it sets off, then searches
// once for each of them with that one forbidden.
constexpr int ExitSolved = 0;
constexpr int ExitNotSolved = 1;
constexpr int ExitBadInput = 2;
constexpr long MaxSolutionBytes = 4 * 1024 * 1024;
constexpr std::size_t MaxRouteText = 1 << 20;

struct SolveArgs {
    const char* level = nullptr;
    const char* solution = nullptr;  // needs only
    const char* out = nullptr;
    const char* routes = ".";
    SolveLimits limits;
    bool help = false;
};

// The whole text must be one number above zero: "12x" fails because parsing stops at the x, ""
// fails on its first character, and "0" fails the range test. `out` keeps its default on failure.
bool parseCount(const char* text, int64_t& out) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!text[0] || *end || v <= 0) return false;
    out = v;
    return true;
}

bool parseSeconds(const char* text, double& out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // Written as !(v > 0) so that NaN, which compares false with everything, is refused too; the
    // upper bound also keeps out infinity.
    if (!text[0] || *end || !(v > 0) || v > 1e6) return false;
    out = v;
    return true;
}

// The options both commands share, and their positional arguments.
bool parseArgs(int argc, char** argv, SolveArgs& a, int positionals, bool forSolve) {
    // Counts positionals only; options and their values can stand before, between or after them.
    // An option takes the next argument as its value whatever it looks like, so "--out --help"
    // names a file.
    int given = 0;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--help") == 0) {
            a.help = true;
        } else if (std::strcmp(arg, "--budget") == 0) {
            if (!hasValue || !parseCount(argv[++i], a.limits.expansions)) return false;
        } else if (std::strcmp(arg, "--seconds") == 0) {
            if (!hasValue || !parseSeconds(argv[++i], a.limits.seconds)) return false;
        } else if (forSolve && std::strcmp(arg, "--forbid") == 0) {
            // A missing value and an unknown name both end as None, so one test refuses both.
            // Repeated --forbid options add up in the set, whereas a repeated --budget replaces
            // the earlier one.
            MechanismSet m = hasValue ? mechanismNamed(argv[++i]) : Mechanism::None;
            if (m == Mechanism::None) return false;
            a.limits.forbid |= m;
        } else if (forSolve && std::strcmp(arg, "--out") == 0) {
            if (!hasValue || a.out) return false;
            a.out = argv[++i];
        } else if (!forSolve && std::strcmp(arg, "--routes") == 0) {
            if (!hasValue) return false;
            a.routes = argv[++i];
        } else if (arg[0] == '-' && arg[1] == '-') {
            // Reached only after the known options, so it catches misspelt ones and those
            // belonging to the other command, instead of taking them for a level name.
            return false;
        } else if (given == 0) {
            a.level = arg;
            ++given;
        } else if (given == 1 && positionals == 2) {
            a.solution = arg;
            ++given;
        } else {
            return false;
        }
    }
    // With --help the positionals may be missing, so level can still be null here; runCommand must
    // look at help before using it.
    return a.help || given == positionals;
}

void printMechanisms() {
    std::printf("MECH, for --forbid:\n");
    for (int i = 0; i < Mechanism::Count; ++i) std::printf("  %-9s %s\n", mechanismName(mechanismAt(i)), mechanismHelp(i));
}

int usageSolve() {
    std::printf("usage: quarzel-tool solve LEVEL [--forbid MECH]... [--budget N] [--seconds S] [--out FILE]\n");
    return ExitBadInput;
}

int usageNeeds() {
    std::printf("usage: quarzel-tool needs LEVEL SOLUTION [--budget N] [--seconds S] [--routes DIR]\n");
    return ExitBadInput;
}

// The route as a solution file the replay reads.
bool writeRoute(const char* path, const char* level, const std::vector<uint8_t>& keys, const char* note) {
    auto recording = std::make_unique<Recording>();
    recording->begin(level, false);
    for (uint8_t k : keys) recording->addStep(k);
    // Steps that overflow the recording would leave a cut route, so it is given up before the file
    // is opened and an existing file stays untouched.
    if (recording->full) return false;
    std::string comments = std::string("# Route of quarzel-tool solve for ") + level + note + "\n";
    std::vector<char> text(MaxRouteText);
    long length = recording->write(text.data(), text.size(), comments.c_str());
    if (length < 0) return false;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, static_cast<size_t>(length), f) == static_cast<size_t>(length);
    // fclose comes first in the test so the file is closed even after a short write, and because
    // buffered data may fail to reach the disk only at that point.
    return std::fclose(f) == 0 && ok;
}

// Output is silenced only until this returns, so the caller's own error line is seen.
bool loadStart(CaveBench& bench, const char* level, SearchCave& start) {
    QuietOutput quiet;
    return bench.load(level, start);
}

int runSolve(const SolveArgs& a) {
    auto bench = std::make_unique<CaveBench>();
    auto start = std::make_unique<SearchCave>();
    if (!loadStart(*bench, a.level, *start)) {
        std::printf("%s: cannot read level\n", a.level);
        return ExitBadInput;
    }
    SolveResult r = solveCave(*bench, *start, a.limits);
    long long expansions = static_cast<long long>(r.expansions);
    if (!r.solved) {
        std::printf("unsolved best %d of %d expansions %lld\n", r.bestCrystals, r.needed, expansions);
        return ExitNotSolved;
    }
    // The route is written before the answer is printed: when the file fails, the exit status is 2
    // and no "solved" line appears.
    if (a.out && !writeRoute(a.out, a.level, r.keys, "")) {
        std::printf("%s: cannot write\n", a.out);
        return ExitBadInput;
    }
    std::printf("solved %zu expansions %lld seconds %.2f\n", r.keys.size(), expansions, r.seconds);
    return ExitSolved;
}

// badLine stays 0 when the file cannot be opened or read, since parsing is then skipped; runNeeds
// uses that to choose between its two messages.
bool readSolution(const char* path, Solution& solution, int& badLine) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::vector<char> text;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && static_cast<long>(text.size()) <= MaxSolutionBytes)
        text.insert(text.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    badLine = 0;
    return ok && parseSolution(text.data(), text.size(), solution, badLine);
}

// Spreads the solution's counted lines into one entry per step: a line with count 3 followed by
// one with count 2 gives five entries, the form checkRoute takes and writeRoute records.
std::vector<uint8_t> stepsOf(const Solution& s) {
    std::vector<uint8_t> keys;
    for (int i = 0; i < s.lineCount && i < MaxSolutionLines; ++i) keys.insert(keys.end(), s.lines[i].count, s.lines[i].keys);
    return keys;
}

// The directory goes first, so a dot in a folder name cannot be taken for the suffix:
// "a.b/cave.07.txt" gives "cave.07". A name whose only dot comes first, such as ".cave", is kept
// whole.
std::string stemOf(const char* path) {
    std::string p(path);
    size_t slash = p.find_last_of('/');
    if (slash != std::string::npos) p = p.substr(slash + 1);
    size_t dot = p.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? p : p.substr(0, dot);
}

// The exit status tells whether the given solution solves the level and the work was done, not
// whether a mechanism turned out to be needed; that is told by the printed lines alone.
int runNeeds(const SolveArgs& a) {
    auto solution = std::make_unique<Solution>();
    int badLine = 0;
    if (!readSolution(a.solution, *solution, badLine)) {
        if (badLine > 0) std::printf("%s:%d: malformed line, expected COUNT KEYS\n", a.solution, badLine);
        else std::printf("%s: cannot read solution\n", a.solution);
        return ExitBadInput;
    }
    auto bench = std::make_unique<CaveBench>();
    auto start = std::make_unique<SearchCave>();
    if (!loadStart(*bench, a.level, *start)) {
        std::printf("%s: cannot read level\n", a.level);
        return ExitBadInput;
    }
    // The solution must complete the level before its mechanisms mean anything; a failing one ends
    // here with status 1.
    RouteCheck check = checkRoute(*bench, *start, stepsOf(*solution));
    if (check.result != CaveResult::Solved) {
        std::printf("%s: does not solve the level\n", a.solution);
        return ExitNotSolved;
    }
    if (check.used == Mechanism::None) std::printf("uses nothing\n");
    for (int i = 0; i < Mechanism::Count; ++i) {
        MechanismSet m = mechanismAt(i);
        if ((check.used & m) == 0) continue;
        SolveLimits limits = a.limits;
        // Replaces the set rather than adding to it, so each mechanism is judged alone: two
        // reported as not needed may still have no route that avoids both. The budget and seconds
        // are handed afresh to each search.
        limits.forbid = m;
        SolveResult r = solveCave(*bench, *start, limits);
        if (!r.solved) {
            // This answer means that the search came back without a route under the given limits.
            std::printf("%s needed\n", mechanismName(m));
            continue;
        }
        // For level "levels/cave07.txt" and the default folder the name is "./cave07_without_"
        // plus the mechanism's name and ".txt", so routes for different mechanisms do not
        // overwrite one another.
        std::string path = std::string(a.routes) + "/" + stemOf(a.level) + "_without_" + mechanismName(m) + ".txt";
        char note[64];
        std::snprintf(note, sizeof note, " without %s", mechanismName(m));
        if (!writeRoute(path.c_str(), a.level, r.keys, note)) {
            std::printf("%s: cannot write\n", path.c_str());
            return ExitBadInput;
        }
        std::printf("%s not needed: route written to %s\n", mechanismName(m), path.c_str());
    }
    std::fflush(stdout);
    return ExitSolved;
}

// The checks run from cheap to costly and stop at the first failure, leaving the status at bad
// input. The game data must be open before levelReadable, as the level may lie in an archive, and
// it is closed on every path.
int withGameData(const char* level, int (*run)(const SolveArgs&), const SolveArgs& a) {
    int status = ExitBadInput;
    if (openGameData() != 0) std::printf("%s: cannot read cell table\n", CellTableFile);
    else if (!levelReadable(level)) std::printf("%s: cannot read level\n", level);
    else if (a.out && !fileWritable(a.out)) std::printf("%s: cannot write\n", a.out);
    else status = run(a);
    closeGameData();
    return status;
}
}  // namespace

namespace {
// --help prints the usage and the mechanisms' names; bad arguments print the usage alone.
int runCommand(int argc, char** argv, bool forSolve) {
    // The level and file names in here point into argv, which outlives the run.
    SolveArgs a;
    int (*usage)() = forSolve ? usageSolve : usageNeeds;
    if (!parseArgs(argc, argv, a, forSolve ? 1 : 2, forSolve)) return usage();
    if (!a.help) return withGameData(a.level, forSolve ? runSolve : runNeeds, a);
    usage();
    printMechanisms();
    return ExitSolved;
}
}  // namespace

int toolSolve(int argc, char** argv) { return runCommand(argc, argv, true); }
int toolNeeds(int argc, char** argv) { return runCommand(argc, argv, false); }
