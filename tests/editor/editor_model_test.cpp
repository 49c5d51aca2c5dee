// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's model without a screen: shapes and undo on the grid, the file it writes
// read back by the game's own level reader, its checks, and MY CAVES on the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <cstring>

#include "archive/player_files.h"
#include "editor/cave_check.h"
#include "editor/edit_history.h"
#include "editor/editor_cave.h"
#include "editor/my_caves.h"
#include "editor/palette.h"
#include "editor/test_play.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/monsters.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/keys.h"
#include "record/recording.h"
#include "sim/cave.h"
#include "sim/replay.h"
#include "sim/solution_file.h"
#include "sim/world_step.h"
#include "tests/support/cave_fixture.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// A cave whose top rows are the given strings (padded with blanks); the rest is blank.
EditorCave caveOf(std::initializer_list<const char*> rows) {
    EditorCave cave;
    cave.setTitle("T");
    // The fill replaces whatever grid a new cave starts with, so rows that are not given compare
    // as blank, and a test that wants a border must paint it.
    cave.grid.fill(EmptyCellChar);
    int row = 0;
    for (const char* r : rows) {
        // A string stops at its end or at the last column, whichever comes first. The row number
        // has no such limit, so a caller must not give more strings than GridRows.
        for (int col = 0; r[col] && col < GridColumns; ++col) cave.grid[cellIndex(col, row)] = static_cast<uint8_t>(r[col]);
        ++row;
    }
    return cave;
}

// One row with its trailing blanks cut, so that tests can write short strings; blanks on the left
// stay. On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, which makes the
// result the empty string.
std::string rowOf(const EditorCave& cave, int row) {
    std::string text(reinterpret_cast<const char*>(cave.grid.data() + cellIndex(0, row)), GridColumns);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Read in binary, so comparisons see the exact bytes, line ends included. A file that cannot be
// opened gives an empty string and no error.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds the global game's level and player for one test. The destructor gives both back, also when
// a failed ASSERT leaves the test early, so the next test does not find them. What a test takes
// from game.level() or objectAt() must not be used after the reader is gone.
struct LevelReader {
    LevelReader() {
        game.openLevel();
        game.givePlayer();
    }
    ~LevelReader() {
        releaseCurrentLevel();
        game.dropPlayer();
    }
    void read(const std::string& text) { loadLevelFromText(text.data(), text.size()); }
};
}  // namespace

// The expected cells also fix the rounding of a line. In "line steep", one column over three rows,
// the exact columns are 0, 1/3, 2/3 and 1, which round to 0, 0, 1 and 1. The line and rectangle
// cases with swapped ends show that the order of the corners does not matter.
TEST(EditorGrid, ShapesAndFillPaintTheCellsTheyCover) {
    struct Case {
        const char* name;
        std::function<void(EditorCave&)> edit;
        std::vector<const char*> expected;  // rows 0.. ; the rest stays blank
    } cases[] = {
        {"paint one", [](EditorCave& c) { c.paint(2, 1, '*'); }, {"", "  *"}},
        {"paint outside", [](EditorCave& c) { EXPECT_FALSE(c.paint(20, 0, '*')); }, {""}},
        {"line across", [](EditorCave& c) { c.paintLine(0, 0, 4, 0, '-'); }, {"-----"}},
        {"line backwards", [](EditorCave& c) { c.paintLine(3, 2, 0, 2, 'X'); }, {"", "", "XXXX"}},
        {"line diagonal", [](EditorCave& c) { c.paintLine(0, 0, 2, 2, '1'); }, {"1", " 1", "  1"}},
        {"line steep", [](EditorCave& c) { c.paintLine(0, 0, 1, 3, '+'); }, {"+", "+", " +", " +"}},
        {"rectangle", [](EditorCave& c) { c.paintRectangle(3, 2, 0, 0, 'X'); }, {"XXXX", "X  X", "XXXX"}},
        {"rectangle one cell", [](EditorCave& c) { c.paintRectangle(1, 1, 1, 1, 'X'); }, {"", " X"}},
        {"fill inside walls",
         [](EditorCave& c) {
             // The outline covers columns 0 to 4 and rows 0 to 3, which leaves three by two blank
             // cells inside. The fill from 1 1 must take those six and stop at the wall.
             c.paintRectangle(0, 0, 4, 3, 'X');
             c.fill(1, 1, '-');
         },
         {"XXXXX", "X---X", "X---X", "XXXXX"}},
        {"fill does not leak diagonally",
         [](EditorCave& c) {
             // The two walls close off the corner from its right and lower neighbours, while 1 1
             // on the diagonal stays blank. A fill that also spread diagonally would escape
             // through it over the rest of the grid.
             c.paint(1, 0, 'X');
             c.paint(0, 1, 'X');
             c.fill(0, 0, '*');
         },
         {"*X", "X"}},
        {"fill with the same byte changes nothing", [](EditorCave& c) { c.fill(5, 5, ' '); }, {""}},
    };
    for (const Case& c : cases) {
        EditorCave cave = caveOf({});
        c.edit(cave);
        // The rows past the expected ones are compared with blank too, so a shape that also paints
        // somewhere else fails its case.
        for (int row = 0; row < GridRows; ++row) {
            std::string want = row < static_cast<int>(c.expected.size()) ? c.expected[row] : "";
            EXPECT_EQ(rowOf(cave, row), want) << c.name << ", row " << row;
        }
    }
}

TEST(EditorGrid, FillCoversTheWholeOpenFloor) {
    EditorCave cave;
    cave.clear();
    cave.fill(10, 7, '-');
    // A cleared cave has a wall around its edge and blanks inside, so the first and last rows are
    // left out here. A filled row is a wall, 18 cells of floor and a wall.
    for (int row = 1; row < GridRows - 1; ++row) EXPECT_EQ(rowOf(cave, row), "X------------------X");
    EXPECT_EQ(rowOf(cave, 0), std::string(GridColumns, 'X'));
}

TEST(EditorGrid, PaintingOverATeleporterDropsItsTarget) {
    EditorCave cave = caveOf({"P"});
    // Targets are stored by cell and apart from the grid's bytes. One left behind here would
    // belong to the next teleporter painted on this cell, so paint has to clear it together with
    // the byte.
    cave.targets[0] = {5, 5};
    cave.paint(0, 0, '-');
    EXPECT_FALSE(cave.targets[0].isSet());
}

TEST(EditorHistory, UndoAndRedoStepThroughTheChanges) {
    struct Case {
        const char* name;
        std::vector<char> steps;  // 'p' paint, 'u' undo, 'r' redo
        const char* row0;
        int undoLeft, redoLeft;
    } cases[] = {
        {"undo one", {'p', 'p', 'u'}, "*", 1, 1},
        {"undo all then redo one", {'p', 'p', 'u', 'u', 'r'}, "*", 1, 1},
        {"undo with nothing to undo", {'u'}, "", 0, 0},
        {"redo with nothing to redo", {'p', 'r'}, "*", 1, 0},
        {"a change forgets the redo steps", {'p', 'p', 'u', 'p'}, "* *", 2, 0},
    };
    for (const Case& c : cases) {
        EditorCave cave = caveOf({});
        auto history = makeEditHistory();
        // The count is not turned back by an undo, so a paint after an undo lands in a fresh
        // column. For paint, paint, undo, paint the boulders go to columns 0 and 1, column 1 is
        // taken back, and the third goes to column 2: the row is "* *", with two steps to undo and
        // none to redo.
        int paints = 0;  // the n-th paint puts a boulder in column n
        for (char step : c.steps) {
            if (step == 'p') {
                // The history is given the cave as it is before the change, since that is the
                // state an undo returns to. Recorded after the paint, the first undo would change
                // nothing.
                history->record(cave);
                cave.paint(paints++, 0, '*');
            }
            if (step == 'u') history->undo(cave);
            if (step == 'r') history->redo(cave);
        }
        EXPECT_EQ(rowOf(cave, 0), c.row0) << c.name;
        EXPECT_EQ(history->undoSteps(), c.undoLeft) << c.name;
        EXPECT_EQ(history->redoSteps(), c.redoLeft) << c.name;
    }
}

TEST(EditorHistory, KeepsAtLeastAHundredStepsAndForgetsTheOldestBeyondItsDepth) {
    EditorCave cave = caveOf({});
    auto history = makeEditHistory();
    // Twenty changes more than the history holds, which is just one row of the grid: the changes
    // to be forgotten are the ones that fill row 0.
    const int changes = HistoryDepth + 20;
    for (int i = 0; i < changes; ++i) {
        history->record(cave);
        // Each change gets a cell of its own, left to right and then down, so the cells still
        // painted tell which changes were undone. Change 19 is at 19 0 and change 20 at 0 1.
        cave.paint(i % GridColumns, i / GridColumns, '*');
    }
    int undone = 0;
    while (history->undo(cave)) ++undone;
    EXPECT_GE(undone, 100);
    EXPECT_EQ(undone, HistoryDepth);
    // What is left is the cave after the changes the ring no longer holds.
    EXPECT_EQ(cave.at(19, 0), '*');
    // Change 20 is the oldest one still held, so it is the last to be undone, and the first redo
    // brings it back.
    EXPECT_EQ(cave.at(0, 1), ' ');
    EXPECT_TRUE(history->redo(cave));
    EXPECT_EQ(cave.at(0, 1), '*');
}

TEST(EditorFile, SettingsAreWrittenAsExpectedAndReadBackByTheLevelReader) {
    EditorCave cave;
    cave.clear();
    cave.setTitle("Glass House");
    cave.paint(1, 1, 'S');
    cave.paint(3, 1, 'P');
    cave.targets[cellIndex(3, 1)] = {7, 9};
    cave.paint(5, 5, '1');
    cave.crystals = 1;
    cave.graphicSet = 2;
    cave.timeLimit = 75;
    cave.setMusic("data/music/calm.mid");
    // The 14 is the length of the text without a line end; the writer adds the line end itself.
    cave.keepLine("DECO 2 3 187 1", 14);
    cave.addHelpText("MIND THE GLASS");
    // An empty help line is a line of its own, written as a bare HELP. The icon after it goes into
    // the same list, which is why the level reader finds the icon at index 2 of three help lines.
    cave.addHelpText("");
    cave.addHelpIcon(70);
    std::string expected = "Glass House\n" + std::string(GridColumns, 'X') + "\n" + "XS P               X\n" +
                           "X                  X\n" + "X                  X\n" + "X                  X\n" +
                           "X    1             X\n";
    for (int row = 6; row < GridRows - 1; ++row) expected += "X                  X\n";
    expected += std::string(GridColumns, 'X') + "\n";
    // The writer has its own fixed order, whatever order the settings were made in: the music was
    // set after the graphic set and the time limit but comes before both. The kept DECO line goes
    // between the time and the help, and CRYSTALS closes the file.
    expected +=
        "TELEPORT 3 1 7 9\nMUSIC data/music/calm.mid\nGRAPHIC 2\nTIME 75\nDECO 2 3 187 1\nHELP MIND THE GLASS\nHELP\nHELPICON 70\n"
        "CRYSTALS 1\n";
    std::string text = writeEditorCave(cave);
    EXPECT_EQ(text, expected);

    LevelReader reader;
    reader.read(text);
    const Level& level = *game.level();
    // The game's reader keeps the line end on the title and on help texts, but not on the music
    // name, so the expected strings differ in that.
    EXPECT_STREQ(level.title.data(), "Glass House\n");
    EXPECT_EQ(level.crystalsNeeded, 1);
    EXPECT_EQ(level.graphicSet, 2);
    EXPECT_EQ(level.timeLimit, 75);
    // The level counts its remaining time in milliseconds, while the file and timeLimit give
    // seconds.
    EXPECT_EQ(level.timeLeft, 75 * MsPerSecond);
    EXPECT_STREQ(level.musicName.data(), "data/music/calm.mid");
    ASSERT_EQ(level.helpLineCount, 3);
    EXPECT_STREQ(level.helpLines[0].text.data(), "MIND THE GLASS\n");
    EXPECT_EQ(level.helpLines[2].icon, 70);
    ASSERT_EQ(level.decorationCount, 1);
    EXPECT_EQ(level.decorations[0].animation, 187);
    ASSERT_NE(objectAt(3, 1), nullptr);
    EXPECT_EQ(objectAt(3, 1)->targetCol, 7);
    EXPECT_EQ(objectAt(3, 1)->targetRow, 9);
    EXPECT_EQ(game.player()->col, 1);

    // And the editor reads its own file back to the same cave, byte for byte.
    EditorCave again;
    ASSERT_TRUE(readEditorCave(text.data(), text.size(), again));
    EXPECT_EQ(writeEditorCave(again), text);
}

// A saved game's time left is play state, dropped like its crystal count; a TIME line the
// game would not play stays as it is, for the checks to find.
TEST(EditorFile, TheTimeLimitIsKeptAndASavedGamesTimeLeftDropped) {
    struct Case {
        const char* keywords;
        int limit;
        const char* written;
    };
    const Case cases[] = {
        {"TIME 30\nTIMELEFT 1200\nGOTCRYSTALS 1\n", 30, "TIME 30\nCRYSTALS 1\n"},
        {"TIME 0\n", 0, "TIME 0\nCRYSTALS 1\n"},
        {"TIME 9999\n", 0, "TIME 9999\nCRYSTALS 1\n"},
        {"", 0, "CRYSTALS 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keywords);
        std::string text = caveText({"XS1"}, c.keywords, 1);
        EditorCave cave;
        ASSERT_TRUE(readEditorCave(text.data(), text.size(), cave));
        EXPECT_EQ(cave.timeLimit, c.limit);
        std::string written = writeEditorCave(cave);
        size_t keywords = 0;
        // Steps over the title and the rows of the grid, one line end for each, so that what is
        // left starts at the first keyword line.
        for (int line = 0; line < 1 + GridRows; ++line) keywords = written.find('\n', keywords) + 1;
        EXPECT_EQ(written.substr(keywords), c.written);
    }
}

TEST(EditorFile, ACaveMadeInTheEditorEqualsTheSameCaveWrittenByHand) {
    // The row has its start at column 1, crystals at 4, 7 and 10, and floor up to column 18.
    // Below, the floor is laid first and the start and crystals are painted over it; the other way
    // round, the line would wipe them out.
    std::string byHand = caveText({"XXXXXXXXXXXXXXXXXXXX", "XS--1--1--1--------X"}, "", 3, "Three");
    EditorCave cave = caveOf({});
    cave.setTitle("Three");
    cave.paintLine(0, 0, 19, 0, 'X');
    cave.paintLine(1, 1, 18, 1, '-');
    cave.paint(0, 1, 'X');
    cave.paint(19, 1, 'X');
    cave.paint(1, 1, 'S');
    for (int col : {4, 7, 10}) cave.paint(col, 1, '1');
    cave.crystals = 3;
    EXPECT_EQ(writeEditorCave(cave), byHand);
}

TEST(EditorFile, AShippedLevelReadsAndWritesBackAsTheGamePlaysIt) {
    std::string shipped = readText(fs::path(QZ_SOURCE_DIR) / "data/level/easy01.dat");
    EditorCave cave;
    ASSERT_TRUE(readEditorCave(shipped.data(), shipped.size(), cave));
    EXPECT_EQ(writeEditorCave(cave), shipped);  // this level is already in the editor's order
}

// The grid as the game reads it: twenty bytes of each row, then one line read, so a short
// row takes the next line's start and a long row's rest beyond a line read is the next row.
TEST(EditorFile, BrokenTextStillGivesACaveOrSaysNo) {
    EditorCave cave;
    EXPECT_FALSE(readEditorCave("", 0, cave));
    // A title and two cells are too little for a grid, so the reader says no and does not fill up
    // the missing rows.
    EXPECT_FALSE(readEditorCave("title\nXX\n", 10, cave));
    // The monster block opens with bytes that look like a keyword line. A reader that went on line
    // by line would take the 5 from there, while the cave's real count is the 2 given to caveText.
    std::string monsters = caveText({"XXXX", "XS1X"}, "MONSTERS 1\nCRYSTALS 5\n" + std::string(29, '\x01') + "\n", 2);
    ASSERT_TRUE(readEditorCave(monsters.data(), monsters.size(), cave));
    EXPECT_EQ(cave.crystals, 2);  // the monster block is skipped by its count, CRYSTALS in it too

    // With line reads of 79 bytes, row 0 takes 20 of the 220 and the line read drops 79, which
    // leaves 121. Row 1 takes 20 and the read drops 79 more, leaving 22. Row 2 takes 20, and the
    // last two go with their line end. Row 3 is then the first row of 'e'.
    std::string rows = "t\n" + std::string(220, 'X') + "\n";
    for (int row = 1; row < GridRows; ++row) rows += std::string(GridColumns, 'e') + "\n";
    rows += "CRYSTALS 1\n";
    ASSERT_TRUE(readEditorCave(rows.data(), rows.size(), cave));
    LevelReader reader;
    reader.read(rows);
    for (int row = 0; row < GridRows; ++row) {
        for (int col = 0; col < GridColumns; ++col) {
            CaveObject* object = objectAt(col, row);
            // The level has no object in a blank cell, so a null pointer is compared as a blank.
            EXPECT_EQ(object ? object->sourceChar : ' ', cave.at(col, row)) << col << "," << row;
        }
    }
    EXPECT_EQ(cave.at(0, 1), 'X');  // the rest of the long row, read as the game reads it
    EXPECT_EQ(cave.at(0, 3), 'e');
}

TEST(EditorCheck, FindingsForBrokenCavesNameTheCell) {
    struct Case {
        const char* name;
        std::function<void(EditorCave&)> edit;
        const char* finding;
        int col, row;
    } cases[] = {
        {"no start", [](EditorCave& c) { c.paint(1, 1, ' '); }, "no start cell 'S' in the grid", NoCell, NoCell},
        {"two starts", [](EditorCave& c) { c.paint(4, 4, 'S'); }, "start cell 'S' at 1 1 is not used: the last one is", 1, 1},
        {"border gap", [](EditorCave& c) { c.paint(0, 6, '-'); }, "gap in the border at 0 6", 0, 6},
        {"more crystals than the cave gives", [](EditorCave& c) { c.crystals = 3; }, "needs 3 crystals, the cave can give at most 2",
         NoCell, NoCell},
        {"no crystals asked", [](EditorCave& c) { c.crystals = 0; }, "asks for no crystals, so the level is over at once", NoCell, NoCell},
        {"teleporter without target", [](EditorCave& c) { c.paint(6, 6, 'P'); }, "teleporter at 6 6 has no target", 6, 6},
        {"teleport into a wall",
         [](EditorCave& c) {
             c.paint(6, 6, 'P');
             // The target is the corner of the border. The finding's text names the target's cell,
             // but its column and row are those of the teleporter, the cell that has to be
             // changed.
             c.targets[cellIndex(6, 6)] = {0, 0};
         },
         "TELEPORT target 0 0 is a wall", 6, 6},
    };
    for (const Case& c : cases) {
        EditorCave cave;
        cave.clear();
        cave.paint(1, 1, 'S');
        cave.paint(2, 2, '1');
        cave.paint(3, 3, 'E');  // an egg gives a crystal too
        cave.paint(3, 1, '*');  // once the boulder cracks it: a crystal is taken, never pushed onto it
        cave.crystals = 2;
        // The cave must be without findings before the edit, so that the single finding afterwards
        // can only come from the edit. Its two crystals, one lying free and one from the egg, are
        // just what it asks for; asking for 3 is already too many.
        EXPECT_FALSE(checkCave(cave).any()) << c.name << ": the sound cave has findings";
        c.edit(cave);
        CaveFindings found = checkCave(cave);
        ASSERT_EQ(found.count, 1) << c.name;
        EXPECT_STREQ(found.items[0].text.data(), c.finding) << c.name;
        EXPECT_EQ(found.items[0].col, c.col) << c.name;
        EXPECT_EQ(found.items[0].row, c.row) << c.name;
    }
}

TEST(EditorCheck, MonstersThatLeaveCrystalsCount) {
    // Each monster stands one column in from the edge and they are four rows apart, so the three
    // by three cells around either one fit in the grid and do not reach the other.
    EditorCave cave = caveOf({"", " o", "", "", "", " p"});
    // one from the jelly; the spiker's block of nine turns what is not a crystal into crystals
    EXPECT_EQ(crystalsCaveCanGive(cave), 1 + 9);
}

TEST(EditorPalette, EveryCharacterOfTheGridTableIsOnThePaletteOnceWithAPictureAndNoOverlap) {
    PaletteLayout layout = layOutPalette();
    for (int i = 0; i < PaletteSize; ++i) {
        // The lookup gives one index for a byte, so if a byte were on the palette twice, at least
        // one of its two places would fail here.
        EXPECT_EQ(paletteIndexOf(Palette[i].byte), i) << "twice: " << Palette[i].byte;
        if (Palette[i].byte != ' ') EXPECT_GE(pictureFor(Palette[i].byte, 0), 0) << Palette[i].byte;
        const PaletteSlot& a = layout.slots[i];
        EXPECT_LE(a.x + a.width, 800) << Palette[i].label;
        EXPECT_LE(static_cast<int>(std::strlen(Palette[i].label)), PaletteLabelChars) << Palette[i].label;
        for (int j = i + 1; j < PaletteSize; ++j) {
            const PaletteSlot& b = layout.slots[j];
            // Two slots are apart when they are on different lines or when one ends where the
            // other begins or before it. Slots that just touch are allowed.
            bool apart = a.y != b.y || a.x + a.width <= b.x || b.x + b.width <= a.x;
            EXPECT_TRUE(apart) << Palette[i].label << " and " << Palette[j].label;
        }
    }
    EXPECT_LE(layout.bottom, 560);  // the key line stays below
    // Every character the level reader gives a role of its own is there.
    for (uint8_t c : std::string("SmnopXA+-VWabc*N120ZYETROBCJP%&#@")) EXPECT_GE(paletteIndexOf(c), 0) << c;
}

// The keys of a test-play are kept as the game records a play: the editor's own test-play
// steps, driven to the end, write a solution that replays to the same end in the same steps.
TEST(TestPlayRecording, RecordedStepsReplayToTheSameEnd) {
    std::string text = caveText({"XXXXXXXXXX", "XS-1-1-1-X", "XXXXXXXXXX"}, "", 3);
    startTestPlay(text, "data/level/custom/cave01.dat");
    PlayOutcome outcome = PlayOutcome::Running;
    // Right is held for 30 steps and released for 10, over and over, so the recording has to keep
    // changes of key and not just one long press. The limit of 2000 steps ends the loop if the
    // cave is never solved.
    for (int step = 0; step < 2000 && outcome == PlayOutcome::Running; ++step)
        outcome = testPlayStep(step % 40 < 30 ? HeldKey::Right : HeldKey::None);
    ASSERT_EQ(outcome, PlayOutcome::Solved);
    const Recording* keys = &testPlayRecording();
    std::string solution(64 * 1024, '\0');
    // The write returns the number of bytes used, and the buffer is cut to that length before
    // parsing, so the zeros behind the text are not read as part of the solution.
    long length = keys->write(solution.data(), solution.size(), "# proven by a test-play in the editor\n");
    ASSERT_GT(length, 0);
    solution.resize(static_cast<size_t>(length));
    EXPECT_EQ(solution.rfind("# ", 0), 0u);
    auto parsed = std::make_unique<Solution>();
    int bad = 0;
    ASSERT_TRUE(parseSolution(solution.data(), solution.size(), *parsed, bad));
    // The replay runs on a cave loaded afresh from the same text, not on the level just played, so
    // only the recorded keys can bring it to the same end.
    auto cave = std::make_unique<Cave>();
    ASSERT_EQ(loadCaveFromText(*cave, text.data(), text.size()), 0);
    ReplayResult replayed = replayCave(*cave, *parsed);
    EXPECT_EQ(replayed.outcome, ReplayOutcome::Solved);
    // The recording is still needed here, so the test-play is ended only after this comparison.
    EXPECT_EQ(replayed.steps, keys->steps) << "the same end in the same steps";
    endTestPlay();
    game.dropPlayer();
    releaseCurrentLevel();
}

// A cave one step right of its start completes, and the keys that do it.
EditorCave oneStepCave() {
    std::string text = caveText({"XXXXX", "XS1 X", "XXXXX"}, "", 1, "One step");
    EditorCave cave;
    readEditorCave(text.data(), text.size(), cave);
    return cave;
}
constexpr const char* OneStepKeys = "40 R\n";

struct MyCavesTest : ::testing::Test {
    // GoogleTest makes a new fixture for each test, so each gets its own folder and does not see
    // the caves or the list another one wrote.
    ScratchFolder folder{"qz_editor_"};
};

TEST_F(MyCavesTest, EditCopyWritesANewCaveAndNeverTouchesTheShippedFile) {
    fs::create_directories("data/level");
    std::string shipped = caveText({"XXXX", "XS1X", "XXXX"}, "DECO 1 1 187 0\n", 1, "Shipped");
    std::ofstream("data/level/easy01.dat", std::ios::binary) << shipped;
    fs::permissions("data/level/easy01.dat", fs::perms::owner_read, fs::perm_options::replace);
    auto before = fs::last_write_time("data/level/easy01.dat");

    MyCaves caves;
    caves.load();
    EXPECT_EQ(caves.count, 0);
    int index = copyShippedLevel(caves, "data/level/easy01.dat");
    ASSERT_EQ(index, 0);
    EXPECT_STREQ(caves.caves[0].file.data(), "data/level/custom/cave01.dat");
    EXPECT_EQ(readText("data/level/custom/cave01.dat"), shipped);

    EditorCave cave;
    ASSERT_TRUE(readCaveFile(caves.caves[0].file.data(), cave));
    // Takes the copy's only crystal away, so the copy and the shipped level now differ. Had the
    // write gone to the shipped file, the comparison below would show it.
    cave.paint(2, 1, '-');
    ASSERT_TRUE(writeCaveFile(caves.caves[0].file.data(), cave));
    EXPECT_EQ(readText("data/level/easy01.dat"), shipped);
    EXPECT_EQ(fs::last_write_time("data/level/easy01.dat"), before);

    // A second list is loaded from the disk. Nothing here called save, so the copy must have put
    // its own entry in the list file.
    MyCaves again;
    again.load();
    ASSERT_EQ(again.count, 1);
    EXPECT_STREQ(again.caves[0].title.data(), "Shipped");
    EXPECT_TRUE(again.caves[0].readable);
    fs::permissions("data/level/easy01.dat", fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(MyCavesTest, AnUnreadableCaveIsListedAsSuchAndProofsFollowTheCave) {
    MyCaves caves;
    // Adding gives an entry its file name but writes no cave, so the test itself writes the file
    // for each entry: a good cave for the first and a title without a grid for the second.
    int first = caves.addNew(), second = caves.addNew();
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 1);
    EditorCave cave = oneStepCave();
    ASSERT_TRUE(writeCaveFile(caves.caves[0].file.data(), cave));
    ASSERT_TRUE(caves.save());
    std::ofstream(caves.caves[1].file.data()) << "only a title\n";
    ASSERT_TRUE(writeProof(caves.caves[0].file.data(), writeEditorCave(cave), OneStepKeys));
    EXPECT_TRUE(fs::exists("data/level/custom/cave01.txt"));

    MyCaves listed;
    listed.load();
    ASSERT_EQ(listed.count, 2);
    EXPECT_TRUE(listed.caves[0].readable);
    EXPECT_TRUE(listed.caves[0].proven);
    EXPECT_FALSE(listed.caves[1].readable);
    EXPECT_FALSE(listed.caves[1].proven);

    // Saving the same cave keeps the proof; a changed cave loses it.
    ASSERT_TRUE(writeCaveFile(listed.caves[0].file.data(), cave));
    EXPECT_TRUE(isProven(listed.caves[0].file.data()));
    // The boulder lies outside the small walled room and would not hinder the recorded keys. The
    // proof is lost all the same, because it holds for the cave's exact content and not for
    // whether the keys would still work.
    cave.paint(5, 5, '*');
    ASSERT_TRUE(writeCaveFile(listed.caves[0].file.data(), cave));
    EXPECT_FALSE(isProven(listed.caves[0].file.data()));
    EXPECT_FALSE(fs::exists("data/level/custom/cave01.dat.new"));

    ASSERT_TRUE(listed.remove(0));
    EXPECT_FALSE(fs::exists("data/level/custom/cave01.dat"));
    MyCaves left;
    // The delete wrote the list without a call to save, and the cave that is left keeps its name
    // cave02; files are not numbered again.
    left.load();
    ASSERT_EQ(left.count, 1);
    EXPECT_STREQ(left.caves[0].file.data(), "data/level/custom/cave02.dat");
}

TEST_F(MyCavesTest, AFailedWriteKeepsTheOldFile) {
    fs::create_directories("data/level/custom");
    std::ofstream("data/level/custom/cave01.dat") << "old";
    // A folder already has the name under which the new content is written first, so that file
    // cannot be opened, whatever rights the user has. The write must stop there, before the old
    // cave is replaced.
    fs::create_directories("data/level/custom/cave01.dat.new");  // the new file cannot be made
    EditorCave cave;
    cave.clear();
    EXPECT_FALSE(writeCaveFile("data/level/custom/cave01.dat", cave));
    EXPECT_EQ(readText("data/level/custom/cave01.dat"), "old");
}

// With the player's folders in use (an installed game), the caves, their list and their
// proofs are written there and read back from there; the game folder gains nothing.
TEST_F(MyCavesTest, ThePlayersFoldersTakeTheCavesTheirListAndTheirProofs) {
    fs::path data = folder.dir / "player_data";
    usePlayerFolders({(folder.dir / "player_config").string(), data.string()});
    MyCaves caves;
    ASSERT_EQ(caves.addNew(), 0);
    EditorCave cave = oneStepCave();
    // The cave is still named by its path in the game folder, data/level/custom/cave01.dat. The
    // player's data folder is put in front only when the file is reached, so lists and entries
    // look the same in both setups.
    ASSERT_TRUE(writeCaveFile(caves.caves[0].file.data(), cave));
    ASSERT_TRUE(caves.save());
    ASSERT_TRUE(writeProof(caves.caves[0].file.data(), writeEditorCave(cave), OneStepKeys));
    EXPECT_TRUE(fs::exists(data / "data/level/custom/cave01.dat"));
    EXPECT_TRUE(fs::exists(data / "data/level/custom/cave01.txt"));
    EXPECT_TRUE(fs::exists(data / "data/levels_custom.txt"));
    EXPECT_FALSE(fs::exists("data/level/custom"));
    EXPECT_FALSE(fs::exists("data/levels_custom.txt"));
    MyCaves listed;
    listed.load();
    ASSERT_EQ(listed.count, 1);
    EXPECT_TRUE(listed.caves[0].readable);
    EXPECT_TRUE(listed.caves[0].proven);
    // Removing goes through the player's folder too, and takes the proof along with the cave.
    ASSERT_TRUE(listed.remove(0));
    EXPECT_FALSE(fs::exists(data / "data/level/custom/cave01.dat"));
    EXPECT_FALSE(fs::exists(data / "data/level/custom/cave01.txt"));
    // The folders are set for the whole program and not for one list, so they are emptied again
    // for the tests that follow.
    usePlayerFolders({});
}
