// SPDX-License-Identifier: GPL-3.0-or-later
// The cell table: how picture lines cut sheets into records, how animation lines fill
// frame lists, sheet sharing, and that nothing lands outside the table whatever the file says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cell_fixture.h"
#include "gfx/diagnostics.h"

namespace {
using cellfx::CellTest;
using cellfx::mapped;
using cellfx::pixelAt;

// Gives each cell of the small test sheets its own colour: cell (1, 1) is red 120, green 80, blue
// 200. A byte holds the sums only up to column 2 and row 5; beyond that they wrap and the colours
// are no longer in order.
Rgb cellColour(int col, int row) { return Rgb{uint8_t(40 + 80 * col), uint8_t(40 + 40 * row), 200}; }

// One picture line and the records it should produce. The length of expectX is also the number of
// records expected, and expectY is read with the same index, so both lists must be equally long.
struct CutCase {
    const char* name;
    const char* sizeAndCount;   // what follows the sheet name on the picture line
    std::vector<int> expectX;   // srcX of records 5, 6, ... that the line fills
    std::vector<int> expectY;
    int expectW, expectH;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CutCase. A failure then shows the case's name instead of the raw bytes of the struct.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

// Joins the screen and scratch folder of CellTest with the parameter interface that TEST_P needs
// for GetParam.
class CuttingTest : public CellTest, public ::testing::WithParamInterface<CutCase> {};

// An 80 x 120 sheet has two columns and three rows of 40 x 40 cells.
TEST_P(CuttingTest, FillsRecordsRowByRowFromTheTop) {
    const CutCase& c = GetParam();
    std::string sheet = writeSheet("sheet.bmp", 2, 3, 40, 40, cellColour);
    // The blank sheet takes index 0, so the sheet under test gets index 1, which is the value the
    // loop expects in every filled record.
    ASSERT_EQ(loadTable(blankFirstSheet() + "5 " + sheet + " " + c.sizeAndCount + "\nEND\n"), 0);
    size_t filled = c.expectX.size();
    for (size_t i = 0; i < filled; ++i) {
        const Animation& a = animations[5 + i];
        SCOPED_TRACE("record " + std::to_string(5 + i));
        EXPECT_EQ(a.bitmap, 1);
        EXPECT_EQ(a.srcX, c.expectX[i]);
        EXPECT_EQ(a.srcY, c.expectY[i]);
        EXPECT_EQ(a.width, c.expectW);
        EXPECT_EQ(a.height, c.expectH);
    }
    // The record just after the last one expected must still be empty. With six cells the line
    // fills 5 to 10, so this looks at 11.
    const Animation& after = animations[5 + filled];
    EXPECT_EQ(after.bitmap, 0) << "the line filled more records than it should";
    EXPECT_EQ(after.width, 0);
    EXPECT_STREQ(animations[5].sheetName.data(), sheet.c_str());
    EXPECT_EQ(animations[6].sheetName[0], '\0') << "only the line's first record keeps the sheet name";
}

// On the 80 x 120 sheet, 40 x 40 cells give 2 x 3 = 6 records, and a third number stops the
// cutting early. Cells of 50 x 50 fit once across and twice down, so the 30 columns and 20 rows
// left over yield no record. The last argument turns the case name into the test name, so names
// may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    PictureLines, CuttingTest,
    ::testing::Values(CutCase{"AllCells", "40 40", {0, 40, 0, 40, 0, 40}, {0, 0, 40, 40, 80, 80}, 40, 40},
                      CutCase{"CountThree", "40 40 3", {0, 40, 0}, {0, 0, 40}, 40, 40},
                      CutCase{"WholeSheet", "0 0", {0}, {0}, 80, 120},
                      CutCase{"NoSizeMeansWholeSheet", "", {0}, {0}, 80, 120},
                      CutCase{"PartialCellsDropped", "50 50", {0, 0}, {0, 50}, 50, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CellTest, DrawsTheCutCellsAndNeverTheFirstSheet) {
    std::string first = writeSheet("first.bmp", 2, 3, 40, 40, cellColour);
    std::string second = writeSheet("second.bmp", 2, 3, 40, 40, cellColour);
    // Sheet indexes follow the order of the lines, not the record numbers: record 20 comes first
    // in the text, so its sheet gets index 0.
    ASSERT_EQ(loadTable("20 " + first + " 40 40\n5 " + second + " 40 40\nEND\n"), 0);
    EXPECT_EQ(animations[20].bitmap, 0);

    drawAnimation(20, 0, 0);  // cut from the first sheet: sheet index 0 means no picture
    EXPECT_EQ(pixelAt(20, 20), 0u);

    // Record 8 is the fourth cell of a line starting at 5: 3 % 2 gives the column and 3 / 2 the
    // row. The cell covers x 100 to 139, so 99 and 140 are the columns just outside it.
    drawAnimation(8, 100, 200);  // column 1, row 1 of the second sheet
    EXPECT_EQ(pixelAt(120, 220), mapped(cellColour(1, 1)));
    EXPECT_EQ(pixelAt(99, 220), 0u) << "drawn one pixel too far left";
    EXPECT_EQ(pixelAt(140, 220), 0u) << "drawn wider than the cell";
}

// Cells are clipped at every screen edge, keeping the part that shows in its place.
TEST_F(CellTest, CellsAreClippedAtTheScreenEdges) {
    std::string sheet = writeSheet("quarters.bmp", 2, 2, 20, 20, cellColour);
    // Size 0 0 makes the whole 40 x 40 sheet one cell, and its four 20-pixel quarters tell which
    // part of the cell is left after clipping.
    ASSERT_EQ(loadTable(blankFirstSheet() + "10 " + sheet + " 0 0\n"), 0);
    drawAnimation(10, -20, -20);  // only the lower right quarter shows, at the top left corner
    EXPECT_EQ(pixelAt(5, 5), mapped(cellColour(1, 1)));
    EXPECT_EQ(pixelAt(25, 5), 0u);
    drawAnimation(10, 780, 580);  // only the upper left quarter shows
    EXPECT_EQ(pixelAt(790, 590), mapped(cellColour(0, 0)));
    EXPECT_EQ(pixelAt(779, 590), 0u);
    // These three lie wholly off the screen. The first starts one pixel past the last column and
    // row, and the second ends at x = -1. That one would cover rows 300 to 339, so the pixel at
    // (0, 310) would show it if it were placed one column too far right.
    drawAnimation(10, 800, 600);
    drawAnimation(10, -40, 300);
    drawAnimation(10, 30000, -30000);
    EXPECT_EQ(pixelAt(0, 310), 0u);
}

TEST_F(CellTest, MagentaInACellStaysTransparent) {
    std::string sheet = writeSheet("holes.bmp", 2, 1, 40, 40, [](int c, int) { return c ? Magenta : Rgb{0, 248, 0}; });
    std::string under = solidSheet("under.bmp", Rgb{0, 0, 248});
    // The magenta column becomes record 11 and the green one record 10. Record 12 is drawn first,
    // so its blue must still show after record 11 is drawn over it.
    ASSERT_EQ(loadTable(blankFirstSheet() + "10 " + sheet + " 40 40\n12 " + under + " 0 0\n"), 0);
    drawAnimation(12, 0, 0);
    drawAnimation(11, 0, 0);
    EXPECT_EQ(pixelAt(20, 20), mapped(Rgb{0, 0, 248}));
}

// The two names differ only in case, so the scratch folder must be on a file system that tells
// them apart. The three sheets are the blank one, the lower-case one shared by records 10 and 11,
// and the upper-case one.
TEST_F(CellTest, OneSheetPerExactName) {
    std::string lower = solidSheet("sheet.bmp", Rgb{248, 0, 0});
    std::string upper = solidSheet("SHEET.bmp", Rgb{0, 248, 0});
    ASSERT_EQ(loadTable(blankFirstSheet() + "10 " + lower + " 0 0\n11 " + lower + " 0 0\n12 " + upper + " 0 0\n"), 0);
    EXPECT_EQ(sheetCount, 3);
    EXPECT_EQ(animations[10].bitmap, animations[11].bitmap);
    EXPECT_NE(animations[12].bitmap, animations[10].bitmap);
    drawAnimation(12, 0, 0);
    EXPECT_EQ(pixelAt(5, 5), mapped(Rgb{0, 248, 0}));
}

TEST_F(CellTest, SheetThatCannotBeLoadedDrawsNothing) {
    std::string missing = path("missing.bmp");
    ASSERT_EQ(loadTable(blankFirstSheet() + "10 " + missing + " 40 40\n11 " + missing + " 0 0\n"), 0);
    // The failed sheet still takes one index, shared by both lines that name it. With no picture
    // to measure, the whole-sheet line leaves record 11 with width 0.
    EXPECT_EQ(sheetCount, 2);
    EXPECT_EQ(animations[11].width, 0);
    drawAnimation(11, 0, 0);
    drawAnimation(10, 0, 0);
    EXPECT_EQ(pixelAt(5, 5), 0u);
}

TEST_F(CellTest, AnimationLineOfThirtyFramesIsCappedAtTwentyFour) {
    // Output is captured twice: the first load runs with diagnostics off and must not print the
    // line, the second with them on. The setting is global, so it is switched off again for the
    // tests that follow.
    testing::internal::CaptureStdout();
    ASSERT_EQ(loadTable("ANIMATION 7 30 50\nEND\n"), 0);
    std::string quiet = testing::internal::GetCapturedStdout();
    EXPECT_EQ(quiet.find("Readed animation"), std::string::npos) << "a diagnostic line, only when asked for";
    setVerboseDiagnostics(true);
    testing::internal::CaptureStdout();
    ASSERT_EQ(loadTable("ANIMATION 7 30 50\nEND\n"), 0);
    std::string out = testing::internal::GetCapturedStdout();
    setVerboseDiagnostics(false);
    EXPECT_NE(out.find("Readed animation 7 with 30 frames\n"), std::string::npos);
    EXPECT_NE(out.find("ERROR: more animation frames than you can get in cell 7 (30 frames)!\n"), std::string::npos);
    // The line gives the record, the frame count and the delay. Frames are consecutive records
    // starting at the line's own, so the 24 kept are 7 to 30, while the message still reports the
    // 30 asked for.
    const Animation& a = animations[7];
    EXPECT_EQ(a.frameCount, 24);
    EXPECT_EQ(a.frameDelay, 50);
    for (int i = 0; i < MaxFrames; ++i) EXPECT_EQ(a.frames[i], 7 + i);
}

TEST_F(CellTest, AnimListsItsFramesAndLeavesSurplusLinesToTheTable) {
    std::string sheet = solidSheet("s.bmp", Rgb{248, 0, 0});
    // ANIM takes its frames from the lines after it, one number per line; leading spaces and text
    // after the number do not matter.
    std::string text = "ANIM 3 2 80\n12\n  13 trailing\nANIM 4 26 10\n";
    // The first 24 lines hold 100 to 123 and fill the frame list. The last two start with 0, and
    // the final one also names a sheet, so its effect on record 0 shows that it was read as a
    // table line.
    for (int i = 0; i < 26; ++i) text += std::to_string(i < 24 ? 100 + i : 0) + (i == 25 ? " " + sheet + " 0 0" : "") + "\n";
    ASSERT_EQ(loadTable(blankFirstSheet() + text), 0);
    EXPECT_EQ(animations[3].frameCount, 2);
    EXPECT_EQ(animations[3].frameDelay, 80);
    EXPECT_EQ(animationFrameCount(3), 2) << "the rules read the same timing";
    EXPECT_EQ(animationFrameDelay(3), 80);
    // Numbers outside the table are answered with no frames and the default delay.
    EXPECT_EQ(animationFrameCount(AnimationCount), 0);
    EXPECT_EQ(animationFrameDelay(-3), DefaultFrameDelay);
    EXPECT_EQ(animations[3].frames[0], 12);
    EXPECT_EQ(animations[3].frames[1], 13);
    EXPECT_EQ(animations[4].frameCount, 24);
    EXPECT_EQ(animations[4].frames[23], 123);
    // The 26th line of the ANIM is read as an ordinary picture line for record 0.
    EXPECT_STREQ(animations[0].sheetName.data(), sheet.c_str());
}

TEST_F(CellTest, AnimationFramesShowOtherRecordsCells) {
    std::string sheet = writeSheet("frames.bmp", 2, 3, 40, 40, cellColour);
    // The picture line gives records 5 to 10 the six cells, and ANIM then adds frames to record 5
    // without taking its cell away. The entry 0 shows record 5's own cell (0, 0), not the blank
    // sheet of record 0; 9 is cell (0, 2) and 6 is cell (1, 0).
    ASSERT_EQ(loadTable(blankFirstSheet() + "5 " + sheet + " 40 40\nANIM 5 3 100\n0\n9\n6\n"), 0);
    struct Shown {
        int frame;
        Rgb colour;
    };
    for (Shown s : {Shown{0, cellColour(0, 0)}, Shown{1, cellColour(0, 2)}, Shown{2, cellColour(1, 0)}}) {
        drawAnimation(5, 0, 0, s.frame);
        EXPECT_EQ(pixelAt(20, 20), mapped(s.colour)) << "frame " << s.frame;
    }
    // CurrentFrame draws the frame stored in the record, here 1, which is record 9's cell.
    animations[5].frame = 1;
    drawAnimation(5, 0, 0, CurrentFrame);
    EXPECT_EQ(pixelAt(20, 20), mapped(cellColour(0, 2)));
}

TEST_F(CellTest, EndStopsTheTableAndAMissingEndIsNoFault) {
    std::string sheet = solidSheet("s.bmp", Rgb{248, 0, 0});
    // END counts even when indented and followed by other words. The second load has no END and a
    // line that is neither picture nor animation, and still returns 0.
    ASSERT_EQ(loadTable(blankFirstSheet() + "  END of table\n10 " + sheet + " 0 0\n"), 0);
    EXPECT_EQ(animations[10].bitmap, 0);
    ASSERT_EQ(loadTable(blankFirstSheet() + "10 " + sheet + " 0 0\nsome comment line\n"), 0);
    EXPECT_EQ(animations[10].bitmap, 1);
}

TEST_F(CellTest, MissingTableLeavesEmptyRecords) {
    std::string sheet = solidSheet("s.bmp", Rgb{248, 0, 0});
    // Record 10 is filled first, so the checks below prove that a failed load clears what an
    // earlier table left. Its number is not cleared to 0: it stays equal to its index.
    ASSERT_EQ(loadTable(blankFirstSheet() + "ANIMATION 10 3 40\n10 " + sheet + " 0 0\n"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadCellTable(path("nothing.txt").c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: No such file " + path("nothing.txt") + "!\n");
    EXPECT_EQ(animations[10].bitmap, 0);
    EXPECT_EQ(animations[10].frameCount, 0);
    EXPECT_EQ(animations[10].frameDelay, DefaultFrameDelay);
    EXPECT_EQ(animationFrameCount(10), 0) << "the rules' timing goes with the table";
    EXPECT_EQ(animations[10].number, 10);
}

// Numbers in the file that would reach outside the table are refused or cut short.
TEST_F(CellTest, NothingIsWrittenOutsideTheTable) {
    std::string sheet = writeSheet("big.bmp", 2, 3, 40, 40, cellColour);
    std::string text = blankFirstSheet();
    text += "346 " + sheet + " 40 40\n";  // six cells for records 346..351: the last two are dropped
    text += "350 " + sheet + " 0 0\n-1 " + sheet + " 0 0\n";
    text += "ANIMATION 400 3 10\nANIMATION -5 3 10\n";
    text += "ANIM 999 2 10\n1\n2\n";  // its frame lines are consumed with it
    text += "ANIMATION 340 20 10\n";  // frames reach records beyond 349
    ASSERT_EQ(loadTable(text), 0);
    // Record 349 is the fourth cell of the line starting at 346, column 1 and row 1, and the last
    // record of the table.
    EXPECT_EQ(animations[349].srcX, 40);
    EXPECT_EQ(animations[349].srcY, 40);
    EXPECT_EQ(animations[1].bitmap, 0) << "the frame lines of the refused ANIM were read as picture lines";
    // The count stays 20 although the frames run from 340 to 359; the ones past 349 are turned
    // down when they are drawn.
    EXPECT_EQ(animations[340].frameCount, 20);

    // Drawing frames that name records past the table, or frames off the list, draws nothing.
    animations[340].bitmap = animations[346].bitmap;
    // Record 340 has a sheet now, so an empty pixel cannot be put down to a record without a
    // picture. Frames 15 and 19 would be records 355 and 359; 24, 100 and -2 are not in the list
    // of 20.
    for (int frame : {15, 19, 24, 100, -2}) drawAnimation(340, 0, 0, frame);
    drawAnimation(AnimationCount, 0, 0);
    drawAnimation(-1, 0, 0);
    advanceAnimation(AnimationCount);
    EXPECT_EQ(pixelAt(20, 20), 0u);
    drawAnimation(340, 0, 0, 6);  // frame 6 is record 346, a real cell
    EXPECT_EQ(pixelAt(20, 20), mapped(cellColour(0, 0)));
}

TEST_F(CellTest, FreeingTheSheetsLeavesTheRecordsButDrawsNothing) {
    std::string sheet = solidSheet("s.bmp", Rgb{248, 0, 0});
    ASSERT_EQ(loadTable(blankFirstSheet() + "10 " + sheet + " 0 0\n"), 0);
    // The record keeps its width of 40 with no sheet behind it, so drawing has to cope with a
    // record whose sheet is gone.
    freeCellBitmaps();
    EXPECT_EQ(sheetCount, 0);
    EXPECT_EQ(animations[10].width, 40);
    drawAnimation(10, 0, 0);
    EXPECT_EQ(pixelAt(5, 5), 0u);
}
}  // namespace
