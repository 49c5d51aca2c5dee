// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool lint on small broken caves: each finding names the file and the line, and
// the exit status is 0 only for a cave with nothing to report.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/levels/tool_run.h"

namespace {
const std::string Border = "XXXXXXXXXXXXXXXXXXXX";
const std::string Inside = "X------------------X";

// A walled cave of earth with the start at (1, 1); `rows` replace rows from row 1 on.
std::string caveWith(std::vector<std::string> rows, const std::string& keywords, const std::string& title = "Lint cave") {
    std::string text = title + "\n" + Border + "\n";
    // With no rows given, the default keeps a start cell in the cave, so a keyword test reports no
    // missing start.
    if (rows.empty()) rows.push_back("XS-----------------X");
    for (int row = 1; row < 14; ++row) text += (row - 1 < static_cast<int>(rows.size()) ? rows[row - 1] : Inside) + "\n";
    return text + Border + "\n" + keywords;
}

// Binary mode keeps the line feeds as given. The stream is a temporary and closes at the end of
// its statement, so the file is complete before the tool opens it.
std::string writeLevel(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Paths are absolute, so the tool may run from the game folder.
ToolRun lint(const std::string& args) { return runTool("lint " + args); }

std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}
}  // namespace

// Blank lines are skipped, and the last line needs no line feed. (The egg never cracks:
// nothing in the cave can fall onto it, so it is not asked for.)
TEST(Lint, ACleanCaveGivesNoOutputAndExitsZero) {
    // The Teleporter named by TELEPORT 2 2 is the 'P' in row 2, and the single crystal covers
    // CRYSTALS 1; removing either would bring a finding.
    std::string path = writeLevel("lint_clean.dat",
                                  caveWith({"XS----1-----------EX", "X-P----------------X"},
                                           "TELEPORT 2 2 5 5\n   \nDECO 3 3 187 0\n\nHELP SHORT\nHELPICON 70\nTIME 90\nTIMELEFT 500\nCRYSTALS 1"));
    ToolRun run = lint(path);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
}

TEST(Lint, EachBrokenCaveIsReportedAtItsLine) {
    const std::string start = "XS-----------------X";
    struct Case {
        const char* name;
        std::string text;
        std::string finding;  // expected line, after the file name
    };
    const std::string helpOf59 = "HELP " + std::string(59, 'A') + "\n";
    const std::vector<Case> cases = {
        {"no_start", caveWith({Inside}, "CRYSTALS 1\n"), ":16: no start cell 'S' in the grid"},
        {"two_starts", caveWith({start, "X--S---------------X"}, "CRYSTALS 0\n"), ":3: start cell 'S' at 1 1 is not used: the last one is"},
        {"short_row", caveWith({start, "X-----------------X"}, "CRYSTALS 0\n"), ":4: grid row 2 has 19 characters, not 20"},
        {"long_row", caveWith({start, Inside + "-"}, "CRYSTALS 0\n"), ":4: grid row 2 has 21 characters, not 20"},
        {"no_crystals_line", caveWith({}, "HELP HELLO\n"), ":17: no CRYSTALS line: the level can never be completed"},
        {"too_many_crystals", caveWith({"XS1---E-----------oX"}, "CRYSTALS 4\n"), ":17: needs 4 crystals, the cave can give at most 3"},
        {"burst_beyond_its_block", caveWith({"XpS----------------X"}, "CRYSTALS 10\n"), ":17: needs 10 crystals, the cave can give at most 9"},
        {"teleport_off_teleporter", caveWith({}, "TELEPORT 3 3 5 5\nCRYSTALS 0\n"), ":17: TELEPORT names cell 3 3, which holds no Teleporter"},
        {"teleport_target_outside", caveWith({"XSP---------------X-"}, "TELEPORT 2 1 20 3\nCRYSTALS 0\n"), ":17: TELEPORT target 20 3 is outside the grid"},
        {"too_many_monsters", caveWith({start, "XmmmmmmmmmmmmmmmmmmX", "XmmmmmmmmmmmmmmmmmmX"}, "CRYSTALS 0\n"), ":5: more than 31 monsters"},
        {"too_many_decorations", caveWith({}, repeated("DECO 2 2 187 1\n", 32) + "CRYSTALS 0\n"), ":48: more than 31 decorations"},
        {"too_many_help_lines", caveWith({}, repeated("HELP LINE\n", 24) + "HELPICON 70\nCRYSTALS 0\n"), ":41: more than 24 help lines"},
        {"long_title", caveWith({}, "CRYSTALS 0\n", std::string(79, 'T')), ":1: title longer than 78 characters"},
        {"title_past_the_list", caveWith({}, "CRYSTALS 0\n", std::string(31, 'T')),
         ":1: title longer than the 30 characters the level list shows"},
        {"long_help", caveWith({}, helpOf59 + "CRYSTALS 0\n"), ":17: help text longer than 58 characters"},
        {"unknown_keyword", caveWith({}, "COLOUR 3\nCRYSTALS 0\n"), ":17: unknown keyword \"COLOUR\""},
        {"lower_case_keyword", caveWith({}, "crystals 1\n"), ":17: unknown keyword \"crystals\""},
        {"no_time", caveWith({}, "TIME 0\nCRYSTALS 0\n"), ":17: TIME takes 1 to 5999 seconds"},
        {"time_past_the_status_line", caveWith({}, "TIME 6000\nCRYSTALS 0\n"), ":17: TIME takes 1 to 5999 seconds"},
        {"time_without_seconds", caveWith({}, "TIME\nCRYSTALS 0\n"), ":17: TIME takes 1 to 5999 seconds"},
        {"malformed_time_left", caveWith({}, "TIMELEFT x\nCRYSTALS 0\n"), ":17: malformed TIMELEFT line"},
        {"missing_music", caveWith({}, "MUSIC data/music/nowhere.mid\nCRYSTALS 0\n"), ":17: music file data/music/nowhere.mid not found"},
        {"cut_short", "Short\n" + Border + "\n" + Inside + "\n", ":4: the file ends after 2 of 15 grid rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = writeLevel(std::string("lint_") + c.name + ".dat", c.text);
        ToolRun run = lint(path);
        // Searched for, not compared whole, since a cave can break several rules: CRYSTALS 0
        // brings a finding of its own. The path before and the line feed after pin the whole line.
        EXPECT_NE(run.output.find(path + c.finding + "\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.status, 1);
    }
}

TEST(Lint, TheLimitsThemselvesAreAllowed) {
    std::string path = writeLevel(
        "lint_limits.dat",
        caveWith({"XS-----------------X", "Xmmmmmmmmmmmmmmmmm-X", "Xmmmmmmmmmmmmm-----X"},
                 repeated("DECO 2 2 187 1\n", 31) + repeated("HELP " + std::string(58, 'A') + "\n", 24) + "TIME 5999\nCRYSTALS 0\n",
                 std::string(30, 'T')));
    ToolRun run = lint(path);
    // A cave that asks for no crystals is over at once; that is the only thing wrong here.
    EXPECT_EQ(run.output, path + ":73: asks for no crystals, so the level is over at once\n");
}

TEST(Lint, ThePlayerlessBackdropNeedsNoStartAndLinesAfterCrystalsAreNotRead) {
    // DEMO excuses the missing 'S'; NONSENSE would be an unknown keyword if it stood before
    // CRYSTALS.
    std::string path = writeLevel("lint_demo.dat", caveWith({"X1-----------------X"}, "DEMO\nCRYSTALS 1\nNONSENSE\n"));
    ToolRun run = lint(path);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
}

TEST(Lint, SeveralFilesAreEachReportedAndAnUnreadableOneCounts) {
    std::string clean = writeLevel("lint_many_clean.dat", caveWith({"XS1----------------X"}, "CRYSTALS 1\n"));
    std::string broken = writeLevel("lint_many_broken.dat", caveWith({}, "CRYSTALS 1\n"));
    std::string missing = ::testing::TempDir() + "lint_no_such_level.dat";
    ToolRun run = lint(clean + " " + broken + " " + missing);
    // Comparing the whole output shows that the clean file adds nothing and that findings follow
    // the order of the arguments. An unreadable file has no line to name and is given as 0.
    EXPECT_EQ(run.output, broken + ":17: needs 1 crystals, the cave can give at most 0\n" + missing +
                              ":0: cannot read level\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lint(clean).status, 0);
    EXPECT_EQ(lint("").status, 2) << "no level named is a usage error";
}
