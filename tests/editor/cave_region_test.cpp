// SPDX-License-Identifier: GPL-3.0-or-later
// Regions: copied out of one cave and pasted into another, cut, moved, mirrored and
// turned, each one undo step; filled boxes.
#include <gtest/gtest.h>

#include <string>

#include "editor/cave_region.h"
#include "editor/editor_session.h"
#include "tests/support/scratch_folder.h"

namespace {
// A cave whose rows 1.. start with the given strings after the wall (padded with blanks).
EditorCave caveWith(std::initializer_list<const char*> rows) {
    EditorCave cave;
    cave.clear();
    int row = 1;
    for (const char* r : rows) {
        for (int col = 0; r[col]; ++col) cave.paint(col + 1, row, static_cast<uint8_t>(r[col]));
        ++row;
    }
    return cave;
}

std::string rowText(const EditorCave& cave, int row, int from, int n) {
    return std::string(reinterpret_cast<const char*>(cave.grid.data() + cellIndex(from, row)), n);
}
}  // namespace

TEST(CaveRegion, MirrorsAndTurnsKeepEveryCell) {
    EditorCave cave = caveWith({"abc", "def"});
    CaveRegion region = copyRegion(cave, 3, 2, 1, 1);  // corners in any order
    ASSERT_EQ(region.cols, 3);
    ASSERT_EQ(region.rows, 2);
    CaveRegion lr = mirroredLeftRight(region), ud = mirroredUpDown(region), turned = turnedClockwise(region);
    EXPECT_EQ(std::string(lr.cells.begin(), lr.cells.begin() + 6), "cbafed");
    EXPECT_EQ(std::string(ud.cells.begin(), ud.cells.begin() + 6), "defabc");
    ASSERT_EQ(turned.cols, 2);
    ASSERT_EQ(turned.rows, 3);
    EXPECT_EQ(std::string(turned.cells.begin(), turned.cells.begin() + 6), "daebfc");
    CaveRegion back = turnedClockwise(turnedClockwise(turnedClockwise(turned)));
    EXPECT_EQ(std::string(back.cells.begin(), back.cells.begin() + 6), "abcdef");
    // Pasted at the edge, what falls outside is left out.
    pasteRegion(cave, region, 18, 13);
    EXPECT_EQ(cave.at(18, 13), 'a');
    EXPECT_EQ(cave.at(19, 13), 'b');
    EXPECT_EQ(cave.at(19, 14), 'e');
}

TEST(CaveRegion, ARegionCopiedInOneCavePastesIntoAnotherAsOneUndoStep) {
    EditorSession s;
    s.cave = caveWith({"*1*", "-S-"});
    s.selCol0 = 1, s.selRow0 = 1, s.selCol1 = 3, s.selRow1 = 2;
    s.copySelection();
    s.cave = caveWith({});  // another cave, as opening one does
    s.history = makeEditHistory();
    s.cursorCol = 10, s.cursorRow = 5;
    s.pasteAtCursor();
    EXPECT_EQ(rowText(s.cave, 5, 10, 3), "*1*");
    EXPECT_EQ(rowText(s.cave, 6, 10, 3), "-S-");
    s.moveSelection(1, 0);
    EXPECT_EQ(rowText(s.cave, 5, 10, 4), " *1*");
    s.transformSelection(mirroredUpDown);
    EXPECT_EQ(rowText(s.cave, 5, 11, 3), "-S-");
    s.cutSelection();
    EXPECT_EQ(rowText(s.cave, 5, 11, 3), "   ");
    s.undo();
    s.undo();
    s.undo();
    EXPECT_EQ(rowText(s.cave, 5, 10, 3), "*1*");
    s.undo();
    EXPECT_EQ(rowText(s.cave, 5, 10, 3), "   ");
}

TEST(CaveRegion, AFilledBoxPaintsEveryCellBetweenItsCorners) {
    EditorSession s;
    s.cave = caveWith({});
    s.tool = EditorTool::FilledBox;
    s.applyTool(2, 2, '-');
    s.applyTool(4, 4, '-');
    for (int row = 2; row <= 4; ++row) EXPECT_EQ(rowText(s.cave, row, 2, 3), "---");
    EXPECT_EQ(s.cave.at(5, 3), ' ');
    s.pickElement(0, 0);
    EXPECT_EQ(s.chosen, 'X');
}

// Key 0 steps back through the elements last painted with, newest first, and round again.
TEST(RecentElements, ZeroStepsBackThroughWhatWasPaintedWith) {
    EditorSession s;
    s.cave = caveWith({});
    for (uint8_t byte : {'-', '*', '1', '*'}) s.applyTool(5, 5, byte);
    EXPECT_EQ(s.recent[0], '*');
    s.stepRecentElement();
    EXPECT_EQ(s.chosen, '1');
    s.stepRecentElement();
    EXPECT_EQ(s.chosen, '-');
    s.stepRecentElement();
    EXPECT_EQ(s.chosen, '1');  // round again, past the newest
    s.applyTool(6, 6, s.chosen);
    EXPECT_EQ(s.recent[0], '1');
    EXPECT_EQ(s.recent[1], '*');
}
