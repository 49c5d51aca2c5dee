// SPDX-License-Identifier: GPL-3.0-or-later
// Reading level files: the grid characters, every keyword, the graphic-set remapping
// and what happens with files that are cut short, overlong or missing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gfx/animation.h"
#include "gfx/effects.h"
#include "play/current_level.h"
#include "sim/cave.h"
#include "tests/support/cave_fixture.h"
#include "tests/support/frame_timings.h"

namespace {
// The text is taken up to its first zero byte, so a help line has to be terminated inside its
// field.
std::string text(const Level& level, int line) { return level.helpLines[line].text.data(); }
}  // namespace

TEST(GridCharacters, MapEachByteToItsCellContent) {
    struct Case {
        int byte;
        GridRole role;
        int value;
    };
    // The meaning of value depends on the role: the kind for an object, the type from 0 to 3 for a
    // monster, and 0 for an empty cell or the start. A byte without a mapping of its own becomes
    // the kind of the same number, so 'B' gives 66 and even a line feed gives 10.
    const Case cases[] = {
        {' ', GridRole::Empty, 0},       {'#', GridRole::Object, 83},   {'%', GridRole::Object, 214},
        {'&', GridRole::Object, 210},    {'(', GridRole::Object, 212},  {')', GridRole::Object, 213},
        {'*', GridRole::Object, 68},     {'+', GridRole::Object, 1},    {'-', GridRole::Object, 73},
        {'0', GridRole::Object, 72},     {'1', GridRole::Object, 70},   {'2', GridRole::Object, 71},
        {'5', GridRole::Object, 122},    {'6', GridRole::Object, 123},  {'7', GridRole::Object, 124},
        {'8', GridRole::Object, 125},    {'<', GridRole::Empty, 0},     {'>', GridRole::Empty, 0},
        {'@', GridRole::Object, 82},     {'N', GridRole::Object, 28},   {'S', GridRole::PlayerStart, 0},
        {'X', GridRole::Object, 3},      {'Z', GridRole::Object, 88},   {'m', GridRole::Monster, 0},
        {'n', GridRole::Monster, 1},     {'o', GridRole::Monster, 2},   {'p', GridRole::Monster, 3},
        {0, GridRole::Empty, 0},         {'B', GridRole::Object, 66},   {'e', GridRole::Object, 101},
        {'q', GridRole::Object, 113},    {'3', GridRole::Object, '3'},  {'Y', GridRole::Object, 89},
        {10, GridRole::Object, 10},      {220, GridRole::Object, 220},  {255, GridRole::Object, 255},
    };
    for (const Case& c : cases) {
        // The byte is passed unsigned so that 220 and 255 stay above 127 and do not turn negative.
        GridEntry entry = gridEntryFor(static_cast<uint8_t>(c.byte));
        EXPECT_EQ(entry.role, c.role) << "byte " << c.byte;
        EXPECT_EQ(entry.value, c.value) << "byte " << c.byte;
    }
}

TEST_F(CaveTest, TheGridCreatesObjectsThatKeepTheirFileCharacter) {
    cave.load({"#*1<>S", "", "mnop", "@R"});
    EXPECT_EQ(cave.at(0, 0)->kind, Kind::ErasableWall);
    EXPECT_EQ(cave.at(0, 0)->sourceChar, '#');
    EXPECT_EQ(cave.at(1, 0)->kind, Kind::PlainBoulder);
    EXPECT_EQ(cave.at(2, 0)->y, 0);
    EXPECT_EQ(cave.at(3, 0), nullptr);
    EXPECT_EQ(cave.at(4, 0), nullptr);
    EXPECT_EQ(cave.at(5, 0), nullptr) << "the start cell stays empty";
    EXPECT_EQ(cave.player().col, 5);
    EXPECT_EQ(cave.player().row, 0);
    EXPECT_EQ(cave.player().x, 200);
    EXPECT_EQ(cave.at(0, 3)->kind, Kind::Eraser);
    EXPECT_EQ(cave.at(0, 3)->sourceChar, '@');
    EXPECT_EQ(cave.at(1, 3)->sourceChar, 'R');

    // A wrong count ends the test here, before the loop reads slots that were never filled.
    ASSERT_EQ(cave.monsters().count, 4);
    for (int type = 0; type < 4; ++type) {
        const Monster& m = cave.monsters().slots[type];
        EXPECT_EQ(m.type, type);
        // The letters stand in columns 0 to 3 in the order of their types, so one number serves as
        // slot, type and column.
        EXPECT_EQ(m.col, type);
        EXPECT_EQ(m.row, 2);
        EXPECT_EQ(m.x, type * 40);
        EXPECT_EQ(m.y, 80);
        EXPECT_EQ(m.alive, 1);
        EXPECT_EQ(isCellFree(type, 2), 1) << "monsters are not in the grid";
    }
}

TEST_F(CaveTest, AGridWithoutStartLeavesTheNewPlayerAtItsStartCell) {
    cave.load({"*"});
    // Without an S in the grid nothing moves the player from cell (1, 1), which is pixel 40 in
    // both directions.
    EXPECT_EQ(cave.player().col, 1);
    EXPECT_EQ(cave.player().row, 1);
    EXPECT_EQ(cave.player().x, 40);
    EXPECT_EQ(cave.player().y, 40);
}

TEST_F(CaveTest, GridRowsTooLongAreCutAndRowsTooShortShiftTheRest) {
    // The boulder fills column 19, the last cell of the row. If the surplus were not skipped, the
    // E of EXTRA would become the first cell of row 1.
    std::string longRow = "Long\n" + std::string(19, ' ') + "*EXTRA#####\n";
    for (int r = 1; r < GridRows; ++r) longRow += std::string(20, ' ') + "\n";
    cave.load(longRow + "CRYSTALS 2\n");
    EXPECT_EQ(kindAt(19, 0), Kind::PlainBoulder);
    EXPECT_EQ(cave.at(0, 1), nullptr) << "the rest of the long row is skipped";
    // Reading the count correctly shows that the reader was still in step with the lines after the
    // long row.
    EXPECT_EQ(cave.level().crystalsNeeded, 2);

    // Row 0 takes the star, the line feed, the second star and 17 spaces of the next line, whose
    // last 3 spaces are skipped as surplus. The grid is then one line short and takes the CRYSTALS
    // line as cells, so the checks stay in row 0.
    std::string shortRow = "Short\n*\n*";
    for (int r = 1; r < GridRows; ++r) shortRow += std::string(20, ' ') + "\n";
    cave.load(shortRow + "CRYSTALS 2\n");
    EXPECT_EQ(kindAt(1, 0), 10) << "the line feed becomes a cell";
    EXPECT_EQ(kindAt(2, 0), Kind::PlainBoulder);
}

TEST_F(CaveTest, A32ndMonsterInTheGridIsIgnored) {
    std::string rows = "Crowd\n";
    // Two rows of 16 make 32 monsters, one more than the 31 that are kept.
    for (int r = 0; r < GridRows; ++r) rows += (r < 2 ? std::string(16, 'm') + "    " : std::string(20, ' ')) + "\n";
    cave.load(rows + "CRYSTALS 1\n");
    EXPECT_EQ(cave.monsters().count, 31);
}

TEST_F(CaveTest, TheFirstKeywordLineBeingCrystalsGivesAPlainCave) {
    // A count left over from an earlier cave must not carry over, so it is set to 9 and has to be
    // 0 after the load.
    game.cave->crystalsCollected = 9;
    cave.load({"S"}, "", 7);
    const Level& level = cave.level();
    EXPECT_EQ(std::string(level.title.data()), "Test cave\n") << "the title keeps its line feed";
    EXPECT_EQ(level.crystalsNeeded, 7);
    EXPECT_EQ(level.decorationCount, 0);
    EXPECT_EQ(level.hasMusic, 0);
    EXPECT_EQ(level.helpLineCount, 0);
    EXPECT_EQ(level.graphicSet, 0);
    EXPECT_EQ(level.demo, 0);
    EXPECT_EQ(level.stepClock, -1);
    EXPECT_EQ(game.cave->crystalsCollected, 0);
}

TEST_F(CaveTest, TeleportLinesSetTargetsOfObjectsOnly) {
    // Only the first line has an effect. The second names an empty cell, the third has three
    // numbers where four are needed, and the fourth names column 25, outside the grid.
    cave.load({"P P"}, "TELEPORT 0 0 7 9\nTELEPORT 1 0 3 3\nTELEPORT 2 0 4\nTELEPORT 25 0 1 1\n");
    EXPECT_EQ(cave.at(0, 0)->targetCol, 7);
    EXPECT_EQ(cave.at(0, 0)->targetRow, 9);
    EXPECT_EQ(cave.at(1, 0), nullptr);
    EXPECT_EQ(cave.at(2, 0)->targetCol, NoTarget) << "a line with too few numbers does nothing";
}

TEST_F(CaveTest, DemoMusicAndNumbersForTheGameState) {
    // The second LEVEL line comes after the valid one, so a failed parse that wrote 0 would
    // destroy the 4 checked below.
    cave.load({}, "DEMO\nMUSIC deep_caves.mid\nLEVEL 4\nSCENARIO 2\nGOTCRYSTALS 3\nLEVEL x\n");
    EXPECT_EQ(cave.level().demo, 1);
    EXPECT_EQ(std::string(cave.level().musicName.data()), "deep_caves.mid");
    EXPECT_EQ(cave.level().hasMusic, 1) << "set even with the music option off";
    EXPECT_EQ(game.levelIndex, 4) << "a number that does not parse leaves the field";
    EXPECT_EQ(game.scenario, 2);
    EXPECT_EQ(game.cave->crystalsCollected, 3);
}

// TIME gives the seconds an attempt may take; a saved game's TIMELEFT what was left of them
// in ms, never more than the limit, and nothing without one.
TEST_F(CaveTest, TimeLinesGiveTheLimitAndTheTimeLeft) {
    struct Case {
        const char* keywords;
        int limit, left;
    };
    // The limit is in seconds and the time left in milliseconds, so TIME 52 starts with 52000.
    // TIMELEFT may come before or after TIME with the same result, and it is kept between 0 and
    // the limit: 99999 becomes 3000 and -7 becomes 0.
    const Case cases[] = {
        {"", 0, 0},
        {"TIME 52\n", 52, 52000},
        {"TIME 5999\n", 5999, 5999000},
        {"TIME 0\n", 0, 0},
        {"TIME -3\n", 0, 0},
        {"TIME 6000\n", 0, 0},  // past what the status line shows: no limit, and the checker says so
        {"TIME x\n", 0, 0},
        {"TIME 3\nTIMELEFT 1240\n", 3, 1240},
        {"TIMELEFT 1240\nTIME 3\n", 3, 1240},
        {"TIME 3\nTIMELEFT 99999\n", 3, 3000},
        {"TIME 3\nTIMELEFT -7\n", 3, 0},  // out of time as it starts
        {"TIME 3\nTIMELEFT x\n", 3, 3000},
        {"TIMELEFT 1240\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keywords);
        cave.load({"S"}, c.keywords);
        EXPECT_EQ(cave.level().timeLimit, c.limit);
        EXPECT_EQ(cave.level().timeLeft, c.left);
        // A cave without a limit also has 0 left but is never out of time, so both values have to
        // be looked at.
        EXPECT_EQ(cave.level().outOfTime(), c.limit > 0 && c.left == 0);
    }
}

TEST_F(CaveTest, DecorationsAddInOrderUpTo31) {
    // DECO counts in cells and DECOXY in pixels: 2 and 3 become 80 and 120, while 5 and 7 are
    // stored as they are.
    std::string lines = "DECO 2 3 40 1\nDECOXY 5 7 41 0\nDECO 1 2\n";
    // With the two valid lines above, 42 decorations are asked for. The first 29 of these 40 fit
    // before the limit of 31 is reached.
    for (int i = 0; i < 40; ++i) lines += "DECOXY 1 1 9 0\n";
    cave.load({}, lines);
    const Level& level = cave.level();
    EXPECT_EQ(level.decorationCount, 31);
    EXPECT_EQ(level.decorations[0].x, 80);
    EXPECT_EQ(level.decorations[0].y, 120);
    EXPECT_EQ(level.decorations[0].animation, 40);
    EXPECT_EQ(level.decorations[0].layer, 1);
    EXPECT_EQ(level.decorations[1].x, 5);
    EXPECT_EQ(level.decorations[1].y, 7);
    EXPECT_EQ(level.decorations[2].animation, 9) << "a DECO line with too few numbers adds nothing";
    EXPECT_EQ(level.decorations[31].animation, 0) << "the spare slot stays empty";
}

TEST_F(CaveTest, HelpLinesKeepTheirTextAndIcons) {
    std::string longText(70, 'x');
    // HELP and HELPICON share one list and each line takes the next slot, even an empty HELP or an
    // icon that is not a number. That makes five entries.
    cave.load({}, "HELP Dig for crystals.\nHELP\nHELPICON 70\nHELPICON none\nHELP " + longText + "\n");
    const Level& level = cave.level();
    ASSERT_EQ(level.helpLineCount, 5);
    EXPECT_EQ(text(level, 0), "Dig for crystals.\n");
    EXPECT_EQ(level.helpLines[0].icon, 0);
    EXPECT_EQ(text(level, 1), "") << "an empty HELP line still counts";
    EXPECT_EQ(level.helpLines[2].icon, 70);
    EXPECT_EQ(text(level, 2), "");
    EXPECT_EQ(level.helpLines[3].icon, 0);
    EXPECT_EQ(text(level, 4), std::string(59, 'x')) << "cut to the field";
}

TEST_F(CaveTest, MoreThan24HelpLinesKeepTheFirst24) {
    std::string lines;
    // Even numbers give text and odd ones an icon equal to their index, so icon 23 in slot 23
    // shows that the first lines were kept and later ones did not overwrite them.
    for (int i = 0; i < 30; ++i) lines += (i % 2 ? "HELPICON " + std::to_string(i) : "HELP line " + std::to_string(i)) + "\n";
    cave.load({}, lines, 4);
    EXPECT_EQ(cave.level().helpLineCount, 24);
    EXPECT_EQ(cave.level().helpLines[23].icon, 23);
    // Surplus help lines are dropped without ending the reading, since the CRYSTALS line after
    // them still counts.
    EXPECT_EQ(cave.level().crystalsNeeded, 4);
}

TEST_F(CaveTest, KeywordsAreCaseSensitiveAndUnknownLinesAreIgnored) {
    // DEMOS and HELPX begin with a valid keyword, so the whole word has to match and not just its
    // start.
    cave.load({}, "help me\nDemo\nDEMOS\nHELPX text\n; a comment\n");
    EXPECT_EQ(cave.level().helpLineCount, 0);
    EXPECT_EQ(cave.level().demo, 0);
}

TEST_F(CaveTest, ABlankLineDoesNotRepeatThePreviousKeyword) {
    // A reader that kept the last keyword over a blank line would add a second help line or
    // decoration here.
    cave.load({}, "HELP one\n\nDECO 1 1 5 0\n\n   \n", 3);
    EXPECT_EQ(cave.level().helpLineCount, 1);
    EXPECT_EQ(cave.level().decorationCount, 1);
    EXPECT_EQ(cave.level().crystalsNeeded, 3);
}

TEST_F(CaveTest, NothingAfterTheCrystalsLineIsRead) {
    cave.load({}, "", 6);
    // The extra lines follow the CRYSTALS line, which ends the reading, so neither the demo flag
    // nor the help text may appear.
    cave.load(caveText({}, "", 6) + "DEMO\nHELP late\n");
    EXPECT_EQ(cave.level().demo, 0);
    EXPECT_EQ(cave.level().helpLineCount, 0);
}

TEST_F(CaveTest, AFileEndingBeforeCrystalsKeepsWhatItReadAndCannotBeSolved) {
    // A count of -1 makes a cave text without a CRYSTALS line, so reading stops at the end of the
    // text.
    cave.load(caveText({"*"}, "HELP read\n", -1));
    EXPECT_EQ(kindAt(0, 0), Kind::PlainBoulder);
    EXPECT_EQ(cave.level().helpLineCount, 1);
    EXPECT_EQ(cave.level().crystalsNeeded, UnreachableCrystals);

    cave.load(caveText({}, "CRYSTALS\n", -1));
    EXPECT_EQ(cave.level().crystalsNeeded, UnreachableCrystals) << "a count that does not parse";

    // The text ends after two cells of row 0. Those cells are kept and the rest of the grid stays
    // empty.
    cave.load("Only a title\n**");
    EXPECT_EQ(kindAt(1, 0), Kind::PlainBoulder);
    EXPECT_EQ(kindAt(2, 0), 0);
    EXPECT_EQ(cave.level().crystalsNeeded, UnreachableCrystals);
}

TEST_F(CaveTest, AMissingFileLeavesAnEmptyUnsolvableCave) {
    // A cave with a boulder and a decoration is loaded first, so anything the failed load leaves
    // behind is found by the checks below.
    cave.load({"*"}, "DECO 1 1 1 0\n");
    testing::internal::CaptureStdout();
    int result = loadGameLevel("no/such/level.dat");
    std::string out = testing::internal::GetCapturedStdout();
    // The result is 1 for a file that cannot be read and 0 for one that can, but the level is set
    // up in both cases and the game can go on with an empty cave.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(out, "I cannot read level file no/such/level.dat\n");
    EXPECT_EQ(cave.level().decorationCount, 0);
    EXPECT_EQ(cave.level().crystalsNeeded, UnreachableCrystals);
    EXPECT_EQ(cave.level().stepClock, -1);
    EXPECT_NE(effectList, nullptr) << "the effects list is made even for a missing file";
    for (const Cell& cell : cave.level().cells) EXPECT_FALSE(cell.holdsObject());
}

TEST_F(CaveTest, LevelFileWithCarriageReturnsReadsTheSame) {
    std::string unix = caveText({"#*1", "S"}, "HELP text\n", 5);
    std::string dos;
    // Only line feeds are changed, each into a carriage return and a line feed, so any difference
    // in the result comes from the line ends.
    for (char c : unix) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cave.load(dos);
    EXPECT_EQ(kindAt(2, 0), Kind::CrystalOne);
    EXPECT_EQ(cave.player().row, 1);
    // The help text keeps its line feed but no carriage return, which would otherwise count as
    // part of the text.
    EXPECT_EQ(text(cave.level(), 0), "text\n");
    EXPECT_EQ(cave.level().crystalsNeeded, 5);
}

TEST(GraphicSetRemapping, MovesTheTileKindsOfSets1And2) {
    struct Case {
        int kind;
        int set;
        int expected;
    };
    // Set 1 adds 150 and set 2 adds 172 to the tile kinds that have a variant: 101 becomes 251 or
    // 273, and 121 becomes 271 or 293. The neighbours 100, 109, 112, 114, 117 and 122 keep their
    // kind, and so does every kind given here with set 0, 3 or -1.
    const Case cases[] = {
        {101, 1, 251}, {108, 1, 258}, {113, 1, 263}, {118, 1, 268}, {121, 1, 271}, {101, 2, 273},
        {113, 2, 285}, {121, 2, 293}, {100, 1, 100}, {109, 1, 109}, {112, 2, 112}, {114, 1, 114},
        {117, 2, 117}, {122, 1, 122}, {101, 0, 101}, {101, 3, 101}, {101, -1, 101},
    };
    for (const Case& c : cases) EXPECT_EQ(remapKindForGraphicSet(c.kind, c.set), c.expected) << c.kind << " set " << c.set;
}

TEST_F(CaveTest, GraphicLinesRemapOnlyTheKindOfLoadedTiles) {
    {
        // The block ends before the checks and puts the old timing back. The tile must still have
        // 3 frames, because it copied them when it was created.
        SavedFrameTimings saved;
        setFrameTiming(101, 3, DefaultFrameDelay);
        cave.load({"eq#"}, "GRAPHIC 2\nGRAPHIC 1\n");
    }
    EXPECT_EQ(cave.level().graphicSet, 1) << "the last line wins";
    CaveObject* tile = cave.at(0, 0);
    EXPECT_EQ(tile->kind, 251);
    EXPECT_EQ(tile->sourceChar, 'e');
    EXPECT_EQ(tile->frameCount, 3) << "timing stays that of the file's kind";
    // The q is kind 113 in the file, and set 1 makes it 113 + 150 = 263. The wall beside it has no
    // variant and stays as it is.
    EXPECT_EQ(kindAt(1, 0), 263);
    EXPECT_EQ(kindAt(2, 0), Kind::ErasableWall);

    cave.load({"e"}, "GRAPHIC 3\n");
    EXPECT_EQ(kindAt(0, 0), 101);
}

TEST_F(CaveTest, RandomGraphicPicksBelowItsNumber) {
    bool seen[2] = {false, false};
    for (int i = 0; i < 64; ++i) {
        cave.load({}, "RANDOM_GRAPHIC 2\n");
        int set = cave.level().graphicSet;
        // Stopping here on any other value also keeps the index into seen within its two entries.
        ASSERT_TRUE(set == 0 || set == 1) << set;
        seen[set] = true;
        // Only 0 lies below 1, so the result is certain, and it replaces the 2 set by the line
        // before.
        cave.load({}, "GRAPHIC 2\nRANDOM_GRAPHIC 1\n");
        ASSERT_EQ(cave.level().graphicSet, 0);
    }
    // With an even pick, the chance that 64 draws all give the same set is 1 in 2 to the power of
    // 63, so this does not fail by bad luck in practice.
    EXPECT_TRUE(seen[0] && seen[1]);
    cave.load({}, "GRAPHIC 2\nRANDOM_GRAPHIC 0\nRANDOM_GRAPHIC -3\n");
    EXPECT_EQ(cave.level().graphicSet, 2) << "a number below 1 is ignored";
}

TEST_F(CaveTest, TheBackdropCaveIsAWholeDemoLevel) {
    // The path is joined to QZ_SOURCE_DIR when compiling, so the macro has to be a string literal.
    // A failed load ends the test here, since the empty cave it leaves would fail every border
    // check.
    ASSERT_EQ(loadGameLevel(QZ_SOURCE_DIR "/data/level/main.dat"), 0);
    EXPECT_EQ(cave.level().demo, 1);
    EXPECT_NE(cave.level().crystalsNeeded, UnreachableCrystals) << "its CRYSTALS line was reached";
    // The four borders must be closed by hard wall, corners included, so both loops run over the
    // full length of their side.
    for (int col = 0; col < GridColumns; ++col) {
        EXPECT_EQ(kindAt(col, 0), Kind::HardWall) << "top border, col " << col;
        EXPECT_EQ(kindAt(col, GridRows - 1), Kind::HardWall) << "bottom border, col " << col;
    }
    for (int row = 0; row < GridRows; ++row) {
        EXPECT_EQ(kindAt(0, row), Kind::HardWall) << "left border, row " << row;
        EXPECT_EQ(kindAt(GridColumns - 1, row), Kind::HardWall) << "right border, row " << row;
    }
}

// Positions and counts a level or saved game carries are kept to what the cave can use:
// a decoration more than a screen off the cave, a teleport target outside the grid or a
// crystal count beyond play would overflow where they are drawn, moved or summed.
TEST_F(CaveTest, PositionsAndCountsBeyondTheCaveAreBounded) {
    // The cave is 20 * 40 = 800 pixels wide and 15 * 40 = 600 high. One screen beyond it on each
    // side means x from -800 to 1600 and y from -600 to 1200, so -800, 1200 is still accepted
    // while 1601 and -601 are not. Target 19, 14 is the last cell of the grid. Collected crystals
    // are brought into range instead of refused: too many become UnreachableCrystals and a
    // negative count becomes 0.
    struct Case {
        const char* lines;
        int decorations, targetCol, needed, collected;
    } cases[] = {
        {"DECOXY 2147483600 5 9 0\nDECOXY 5 -2147483600 9 0\nDECOXY -800 1200 9 0\n", 1, NoTarget, 1, 0},
        {"DECOXY 1601 0 9 0\nDECOXY 0 -601 9 0\n", 0, NoTarget, 1, 0},
        {"TELEPORT 0 0 2147483647 3\n", 0, NoTarget, 1, 0},
        {"TELEPORT 0 0 19 14\n", 0, 19, 1, 0},
        {"GOTCRYSTALS 2147483647\n", 0, NoTarget, 1, UnreachableCrystals},
        {"GOTCRYSTALS -2147483647\n", 0, NoTarget, 1, 0},
    };
    for (const Case& c : cases) {
        cave.load({"P"}, c.lines);
        EXPECT_EQ(cave.level().decorationCount, c.decorations) << c.lines;
        EXPECT_EQ(cave.at(0, 0)->targetCol, c.targetCol) << c.lines;
        EXPECT_EQ(cave.level().crystalsNeeded, c.needed) << c.lines;
        EXPECT_EQ(game.cave->crystalsCollected, c.collected) << c.lines;
    }
    cave.load({}, "", -1);
    EXPECT_EQ(cave.level().crystalsNeeded, UnreachableCrystals);
    for (const char* line : {"CRYSTALS 2147483647\n", "CRYSTALS -5\n"}) {
        cave.load(std::string("Cave\n") + std::string(15, '\n') + line);
        EXPECT_GE(cave.level().crystalsNeeded, 0) << line;
        EXPECT_LE(cave.level().crystalsNeeded, UnreachableCrystals) << line;
    }
}
