// SPDX-License-Identifier: GPL-3.0-or-later
// Solution files and the replay: the parser's accepted and refused lines, and the
// quarzel-tool replay command run as level designers and CI run it.
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "sim/solution_file.h"
#include "tests/sim/world_fixture.h"

namespace {
std::unique_ptr<Solution> parsed(const std::string& text, bool& ok, int& badLine) {
    auto solution = std::make_unique<Solution>();
    // The text goes in with its length, so a zero byte inside it is part of the input and does not
    // end it. The solution is returned even if the parser refuses the text, so callers look at ok
    // first.
    ok = parseSolution(text.data(), text.size(), *solution, badLine);
    return solution;
}
}  // namespace

TEST(SolutionFile, ReadsCountsAndKeysSkippingBlankAndCommentLines) {
    bool ok = false;
    int badLine = -1;
    // Of the seven lines four count; the others are two comments and a blank one. The text also
    // has spaces and a tab around the fields, a carriage return, and a last line without a line
    // end.
    auto s = parsed("# opening\n\n3 R\n  2\t-  \r\n   # indented comment\n1 DR\n12 LUDR", ok, badLine);
    ASSERT_TRUE(ok);
    // The value was -1 before the call, so the parser itself sets it to 0 when nothing is wrong.
    EXPECT_EQ(badLine, 0);
    ASSERT_EQ(s->lineCount, 4);
    EXPECT_EQ(s->lines[0].count, 3);
    EXPECT_EQ(s->lines[0].keys, HeldKey::Right);
    EXPECT_EQ(s->lines[1].count, 2);
    EXPECT_EQ(s->lines[1].keys, HeldKey::None);
    EXPECT_EQ(s->lines[2].keys, HeldKey::Down | HeldKey::Right);
    // The keys were written as LUDR: their order in the text does not matter, since they are
    // combined into one set of flags.
    EXPECT_EQ(s->lines[3].keys, HeldKey::Up | HeldKey::Down | HeldKey::Left | HeldKey::Right);
    EXPECT_EQ(s->totalSteps(), 3 + 2 + 1 + 12);

    auto empty = parsed("", ok, badLine);
    EXPECT_TRUE(ok);
    EXPECT_EQ(empty->lineCount, 0);
}

TEST(SolutionFile, NamesTheFirstMalformedLine) {
    struct Case {
        std::string text;
        int badLine;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"R 3\n", 1},           {"3\n", 1},           {"3 X\n", 1},        {"3 r\n", 1},
        {"3 RR\n", 1},          {"0 R\n", 1},         {"-1 R\n", 1},       {"3R\n", 1},
        {"3 R extra\n", 1},     {"3 -R\n", 1},        {"1000001 R\n", 1},  {"99999999999999999999 R\n", 1},
        {"1 R\n\n2 Q\n", 3},    {"1 R\n# ok\n2\n", 3}, {"1 R\n\0 R\n"s, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as true, so a parser that failed to set it would be noticed.
        bool ok = true;
        int badLine = 0;
        parsed(c.text, ok, badLine);
        EXPECT_FALSE(ok);
        EXPECT_EQ(badLine, c.badLine);
    }
    std::string tooMany;
    // The loop runs one time more than the limit. Each line is valid by itself, so the first one
    // past the limit is the one reported.
    for (int i = 0; i <= MaxSolutionLines; ++i) tooMany += "1 -\n";
    bool ok = true;
    int badLine = 0;
    parsed(tooMany, ok, badLine);
    EXPECT_FALSE(ok);
    EXPECT_EQ(badLine, MaxSolutionLines + 1);
}

TEST(Replay, EndsAtTheStepAfterWhichTheLevelIsSolvedOrThePlayerDead) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> rows;
        int crystals;
        const char* solution;
        ReplayOutcome outcome;
        int steps;
        const char* keywords = "";
    };
    // The step counts follow from a cell taking 20 steps. The walk starts in step 1 and ends in
    // step 21, where the crystal is taken. With 29 idle steps before it that is step 50, the last
    // within one second; with 30 it would be 51.
    const Case cases[] = {
        // One cell to walk (20 steps), then the crystal is collected the step the walk ends.
        {"solved", {"", " S 0", "XXXX"}, 1, "30 R\n", ReplayOutcome::Solved, 21},
        {"unsolved", {"", " S 0", "XXXX"}, 1, "2 R\n10 -\n", ReplayOutcome::Unsolved, 12},
        // The boulder two cells up completes its second cell above the player after 41 steps.
        {"dead", {"  *", "", "", " S", "XXXX"}, 1, "1 R\n100 -\n", ReplayOutcome::Dead, 41},
        // Completion is checked before death.
        {"solved first", {"  *", "", "", " S", "XXXX"}, 0, "1 R\n100 -\n", ReplayOutcome::Solved, 1},
        // A second is 50 steps: the crystal collected in the 50th still counts, one step later is too late.
        {"solved in the last step", {"", " S 0", "XXXX"}, 1, "29 -\n30 R\n", ReplayOutcome::Solved, 50, "TIME 1\n"},
        {"out of time", {"", " S 0", "XXXX"}, 1, "30 -\n30 R\n", ReplayOutcome::OutOfTime, 50, "TIME 1\n"},
        {"dead before the time is out", {"  *", "", "", " S", "XXXX"}, 1, "1 R\n100 -\n", ReplayOutcome::Dead, 41,
         "TIME 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.cave.load(c.rows, c.keywords, c.crystals);
        bool ok = false;
        int badLine = 0;
        auto solution = parsed(c.solution, ok, badLine);
        ASSERT_TRUE(ok);
        // The replay is given only the solution and plays it on the cave loaded just before, so
        // the loading has to come first. It may end with steps of the solution unused, as with the
        // 30 given for a walk solved in 21.
        ReplayResult result = replaySolution(*solution);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.steps, c.steps);
    }
}

namespace {
namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 if the command could not be started or did not exit normally, a value no test
    // expects, so such a run fails.
    int status = -1;
    std::string output;
    int lines = 0;
};

// A scratch game folder holding a minimal cell table, the test's level and solution files.
class ReplayFolder {
public:
    ReplayFolder() {
        // mkdtemp writes the unique name over the X characters, so the pattern has to be an array
        // that can be changed and not a pointer to a literal.
        char pattern[] = "/tmp/qz_replay_XXXXXX";
        dir = mkdtemp(pattern);
        fs::create_directories(dir / "data");
        write("data/cells.txt", "END\n");
    }
    ~ReplayFolder() {
        std::error_code ignored;
        // With an error code passed in, remove_all reports trouble through it, so a failed removal
        // does not throw out of the destructor.
        fs::remove_all(dir, ignored);
    }
    // Each object removes its folder at the end of its life; a copy would remove the same one a
    // second time while the other might still use it.
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;

    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before the tool is run.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::string read(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ToolRun run(const std::string& args) {
        // The command changes into the folder first, so the names in args are relative to it.
        // Standard error is thrown away; output and lines hold only what the tool prints on
        // standard output.
        std::string command = "cd '" + dir.string() + "' && '" QZ_GAME_DIR "/quarzel-tool' replay " + args + " 2>/dev/null";
        ToolRun result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            result.output += buffer;
            ++result.lines;
        }
        int raw = pclose(pipe);
        // pclose returns a wait status, not the exit status itself, so it has to be unpacked
        // before a test can compare it.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return result;
    }

    fs::path dir;
};

const std::string WalkLevel = caveText({"", " S 0", "XXXX"});
const std::string FallLevel = caveText({"  *", "", "", " S", "XXXX"});
const std::string TimedWalkLevel = caveText({"", " S 0", "XXXX"}, "TIME 1\n");
}  // namespace

TEST(ReplayTool, PrintsOneLineAndItsExitStatusTellsTheOutcome) {
    struct Case {
        const std::string* level;
        const char* solution;
        const char* output;
        int status;
    };
    // Status 0 means solved, 1 a replay that ran but did not solve the level, and 2 input that
    // could not be used. The output is compared whole, line end included, so anything printed
    // besides the one line fails the case.
    const Case cases[] = {
        {&WalkLevel, "# walk right and take the crystal\n30 R\n", "solved 21\n", 0},
        {&WalkLevel, "\n10 -\n", "unsolved 10\n", 1},
        // The fall cave holds no crystal for its need of one: the game calls it lost at once.
        {&FallLevel, "1 R\n100 -\n", "dead 41 lost-at 1\n", 1},
        {&WalkLevel, "1 R\n\n2 Q\n", "solution.txt:3: malformed line, expected COUNT KEYS\n", 2},
        // The walk that waits too long first: a second is 50 steps.
        {&TimedWalkLevel, "30 -\n30 R\n", "out-of-time 50\n", 1},
        {&TimedWalkLevel, "29 -\n30 R\n", "solved 50\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solution);
        ReplayFolder folder;
        folder.write("level.dat", *c.level);
        folder.write("solution.txt", c.solution);
        ToolRun run = folder.run("level.dat solution.txt");
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.status, c.status);
    }
}

TEST(ReplayTool, UnreadableInputIsOneLineNamingTheFileAndStatus2) {
    struct Case {
        const char* args;
        const char* names;
    };
    // The valid level and solution are written for each case, so only the arguments are at fault.
    // They cover a missing file, too few or too many arguments, --save without a name, a folder in
    // place of a level and a save path that does not exist.
    for (Case c : {Case{"missing.dat solution.txt", "missing.dat"}, Case{"level.dat missing.txt", "missing.txt"},
                   Case{"level.dat", "usage"}, Case{"level.dat solution.txt extra", "usage"},
                   Case{"level.dat solution.txt --save", "usage"}, Case{". solution.txt", "."},
                   Case{"level.dat solution.txt --save no/such/dir/out.dat", "no/such/dir/out.dat"}}) {
        SCOPED_TRACE(c.args);
        ReplayFolder folder;
        folder.write("level.dat", WalkLevel);
        folder.write("solution.txt", "5 R\n");
        ToolRun run = folder.run(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.lines, 1) << run.output;
        EXPECT_NE(run.output.find(c.names), std::string::npos) << run.output;
    }
    // A folder marked as a game folder by its archive alone, which holds no cell table.
    ReplayFolder noCellTable;
    // The constructor always writes a cell table, so it is taken away again here. The level and
    // the solution are valid, which leaves the table as the only thing to complain about.
    fs::remove(noCellTable.dir / "data/cells.txt");
    noCellTable.write("game.dat", "");
    noCellTable.write("level.dat", WalkLevel);
    noCellTable.write("solution.txt", "5 R\n");
    ToolRun run = noCellTable.run("level.dat solution.txt");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "data/cells.txt: cannot read cell table\n");
}

TEST(ReplayTool, SaveWritesTheCaveAsItStandsWhenTheReplayEnds) {
    ReplayFolder folder;
    folder.write("level.dat", WalkLevel);
    folder.write("solution.txt", "30 R\n");
    ToolRun run = folder.run("level.dat solution.txt --save out.dat");
    EXPECT_EQ(run.output, "solved 21\n");
    std::string saved = folder.read("out.dat");
    std::istringstream lines(saved);
    std::string title, row0, row1;
    std::getline(lines, title);
    // The title is the first line of a saved cave, so the row the player walks in, row 1, is the
    // third.
    std::getline(lines, row0);
    std::getline(lines, row1);
    // The player started in column 1 and ends in column 3. The row is written out to its full 20
    // columns with blanks.
    EXPECT_EQ(row1, "   S                ") << "the player stands where the crystal was";
    EXPECT_NE(saved.find("GOTCRYSTALS 1\n"), std::string::npos);
    // The line break in front keeps this search from matching the end of "GOTCRYSTALS 1", which
    // contains the same text.
    EXPECT_NE(saved.find("\nCRYSTALS 1\n"), std::string::npos);
}
