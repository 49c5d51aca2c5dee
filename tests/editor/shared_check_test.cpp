// SPDX-License-Identifier: GPL-3.0-or-later
// One table of broken caves, each run through the editor's checks and through
// `quarzel-tool lint`: both find the very same things at the same lines, and the editor
// marks each finding about a cell on that cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/cave_check.h"
#include "editor/editor_cave.h"
#include "editor/editor_session.h"
#include "tests/levels/tool_run.h"
#include "tests/support/text_files.h"

namespace {
// Rows 0 and GridRows - 1 of a cave are Wall. Floor closes the border at both ends, so a row left
// out of a case adds no gap of its own.
const std::string Wall(GridColumns, 'X');
const std::string Floor = "X" + std::string(GridColumns - 2, '-') + "X";

// A walled cave of earth, written as the editor writes caves; `rows` replace rows 1.. .
std::string cave(std::vector<std::string> rows, const std::string& keywords, int crystals,
                 const std::string& title = "Checked cave") {
    std::string text = title + "\n" + Wall + "\n";
    // Only the inner rows are taken from `rows`, with rows[0] as grid row 1. Missing ones become
    // Floor, and entries beyond GridRows - 2 are dropped without notice.
    for (int row = 1; row < GridRows - 1; ++row)
        text += (row - 1 < static_cast<int>(rows.size()) ? rows[row - 1] : Floor) + "\n";
    return text + Wall + "\n" + keywords + "CRYSTALS " + std::to_string(crystals) + "\n";
}

std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

struct Case {
    const char* name;
    std::string text;
    // Starts with the line number and must be the full text of the finding, since the search adds
    // the line feed after it.
    const char* finding;  // one the table expects, after "path:"
    int col, row;         // its cell, or NoCell
};
}  // namespace

TEST(SharedCheck, TheEditorAndLintFindTheSameAtTheSameLines) {
    const std::string start = "XS-1---------------X";
    const Case cases[] = {
        {"no start", cave({}, "", 0), "16: no start cell 'S' in the grid", NoCell, NoCell},
        {"two starts", cave({start, "X--S---------------X"}, "", 1),
         "3: start cell 'S' at 1 1 is not used: the last one is", 1, 1},
        {"border gap", cave({start, "-------------------X"}, "", 1), "4: gap in the border at 0 2", 0, 2},
        {"more crystals than there are", cave({start}, "", 2), "17: needs 2 crystals, the cave can give at most 1", NoCell,
         NoCell},
        {"no crystals", cave({start}, "", 0), "17: asks for no crystals, so the level is over at once", NoCell, NoCell},
        {"teleporter without a target", cave({"XS1P---------------X"}, "", 1), "3: teleporter at 3 1 has no target", 3, 1},
        {"teleport into a wall", cave({"XS1P---------------X"}, "TELEPORT 3 1 0 0\n", 1),
         "17: TELEPORT target 0 0 is a wall", 3, 1},
        {"32 monsters", cave({start, "XmmmmmmmmmmmmmmmmmmX", "XmmmmmmmmmmmmmmmmmmX"}, "", 1), "5: more than 31 monsters", 14,
         3},
        {"a walled-in crystal", cave({"XS-----------------X", "X---------XXX------X", "X---------X1X------X",
                                      "X---------XXX------X"},
                                     "", 1),
         "5: crystal at 11 3 is walled in", 11, 3},
        // Counted as collectable by way of its teleporter, but only what lands on one is sent.
        {"a crystal on a teleporter", cave({"XS-----------------X", "X---------XXX------X", "X---------X1X------X",
                                            "X---------XPX------X", "X---------XXX------X"},
                                           "TELEPORT 11 4 5 5\n", 1),
         "5: crystal at 11 3 rests on a teleporter, which never sends it", 11, 3},
        // One that sends nothing strands nothing more: the crystal is counted lost once.
        {"a crystal on a teleporter without a target", cave({"XS-----------------X", "X---------XXX------X",
                                                             "X---------X1X------X", "X---------XPX------X",
                                                             "X---------XXX------X"},
                                                            "", 1),
         "17: needs 1 crystals, only 0 can ever be collected", NoCell, NoCell},
        // Lost for other reasons than hard walls, as the game's own judgement finds.
        {"a crystal under a wedged boulder", cave({"XS-----------------X", "X---------XXX------X", "X----------*X------X",
                                                   "X---------X1X------X", "X---------XXX------X"},
                                                  "", 1),
         "6: crystal at 11 4 can never be collected: nothing opens the way", 11, 4},
        {"an egg nothing lands on", cave({"XS---E-------------X"}, "", 1),
         "3: crystal egg at 5 1 never cracks: nothing can ever land on it", 5, 1},
        {"a help line of 59", cave({start}, "HELP " + std::string(59, 'A') + "\n", 1),
         "17: help text longer than 58 characters", NoCell, NoCell},
        {"a title past the list", cave({start}, "", 1, std::string(31, 'T')),
         "1: title longer than the 30 characters the level list shows", NoCell, NoCell},
        {"32 decorations", cave({start}, repeated("DECO 2 2 187 1\n", 32), 1), "48: more than 31 decorations", NoCell, NoCell},
        {"unknown keyword", cave({start}, "COLOUR 3\n", 1), "17: unknown keyword \"COLOUR\"", NoCell, NoCell},
        {"a keyword below CRYSTALS", cave({start}, "", 1) + "DECO 2 2 187 1\n",
         "18: DECO after CRYSTALS is never read: move it above the CRYSTALS line", NoCell, NoCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = ::testing::TempDir() + "shared_check.dat";
        qztest::writeFile(path, c.text);
        ToolRun lint = runTool("lint " + path);

        EditorCave read;
        // An ASSERT leaves the whole test, so the cases after a failing one do not run; the
        // EXPECTs below let the loop go on.
        ASSERT_TRUE(readEditorCave(c.text.data(), c.text.size(), read));
        // Lint reads the file and the editor its own cave, so their line numbers can be compared
        // only if the cave is written back as exactly this text.
        ASSERT_EQ(writeEditorCave(read), c.text) << "the case is not in the form the editor writes";
        EditorSession s;
        s.cave = read;
        // The cave was assigned directly, so the findings are asked for here before they are read.
        s.recheck();
        std::string editor;
        // A case without a cell starts as marked, because it has nothing to look for.
        bool marked = c.col == NoCell;
        for (int i = 0; i < s.findings.count; ++i) {
            const Finding& f = s.findings.items[i];
            // Builds the same "path:line: text" lines that lint prints, so the two can be compared
            // as whole strings.
            editor += path + ":" + std::to_string(f.line) + ": " + f.text.data() + "\n";
            if (c.col != NoCell && f.col == c.col && f.row == c.row) marked = true;
        }
        // Equality covers the order and number of findings too, so an extra one on either side
        // fails even when the expected one is there.
        EXPECT_EQ(editor, lint.output);
        EXPECT_NE(lint.output.find(path + ":" + c.finding + "\n"), std::string::npos) << lint.output;
        EXPECT_EQ(lint.status, 1);
        EXPECT_TRUE(marked) << "no finding on cell " << c.col << "," << c.row;
    }
}

TEST(SharedCheck, ASoundCaveIsCleanInBoth) {
    // The cave holds one crystal and asks for one. The table above has the same grid asking for 0
    // and for 2, and both give a finding.
    std::string text = cave({"XS-1---------------X"}, "", 1);
    std::string path = ::testing::TempDir() + "shared_clean.dat";
    qztest::writeFile(path, text);
    ToolRun lint = runTool("lint " + path);
    // Output and status are checked separately: a clean cave must print nothing and also exit with
    // 0, where a cave with findings exits with 1.
    EXPECT_EQ(lint.output, "");
    EXPECT_EQ(lint.status, 0);
    EXPECT_FALSE(checkCaveText(text.data(), text.size()).any());
}
