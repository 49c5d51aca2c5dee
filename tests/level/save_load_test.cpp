// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game: what the writer puts in the file, the raw monster block, and what a
// saved cave gives back when it is read again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "play/current_level.h"
#include "sim/cave.h"
#include "tests/support/cave_fixture.h"

namespace {
namespace fs = std::filesystem;

// Saves caves to a file, reads them again and compares the bytes and the cave that comes back. A
// test builds its cave, changes it as play would, and either cuts the written text apart with
// fileText, savedRow and rowStart, or lets saveAndReload replace the cave by its saved copy.
// Monster records are also encoded by hand to feed the reader blocks that are too long, cut short
// or out of range. SetUp names the folder by process and test, so parallel runs share no file.
class SaveTest : public CaveTest {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("qz_save_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "save.dat").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string fileText() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The 20 bytes of a grid row as written.
    std::string savedRow(int row) const { return fileText().substr(rowStart(row), GridColumns); }
    // The title ends at the first line feed and a row takes 20 bytes plus its own line feed: after
    // the title "Test cave" row 0 starts at 10 and row 4 at 10 + 4 * 21 = 94. With row equal to
    // GridRows it gives the first byte after the grid.
    size_t rowStart(int row) const { return fileText().find('\n') + 1 + static_cast<size_t>(row) * (GridColumns + 1); }

    // The saved level is released and a fresh one opened before loading, so the objects and level
    // fields checked afterwards cannot be left over. Pointers into the old level must be fetched
    // again.
    void saveAndReload() {
        cave.level().saveLevel(path.c_str());
        releaseCurrentLevel();
        game.openLevel();
        ASSERT_EQ(loadGameLevel(path.c_str()), 0);
    }

    fs::path dir;
    std::string path;
};

// The remainders vary the fields from one index to the next, so a swapped or shifted record shows.
// Index 0 gives x 394, moving left, type 0, dead; index 1 gives x 400, standing still, type 1,
// alive. The row wraps at GridRows and stays on the grid.
Monster sampleMonster(int i) {
    Monster m;
    m.col = 10;  // 10 is a line feed byte in the raw block
    m.row = i % GridRows;
    m.x = 10 * 40 - (i % 3 == 0 ? 6 : 0);
    m.y = m.row * 40;
    m.dx = i % 3 == 0 ? -MoveSpeed : 0;
    m.dy = 0;
    m.type = i % 4;
    m.alive = i % 5 == 0 ? 0 : 1;
    m.lastDx = i % 3 == 0 ? -MoveSpeed : 0;
    m.lastDy = i % 7 == 0 ? MoveSpeed : 0;
    return m;
}

bool sameMonster(const Monster& a, const Monster& b) {
    return a.x == b.x && a.y == b.y && a.col == b.col && a.row == b.row && a.dx == b.dx && a.dy == b.dy &&
           a.type == b.type && a.alive == b.alive && a.lastDx == b.lastDx && a.lastDy == b.lastDy;
}
}  // namespace

TEST(MonsterRecord, IsTenLittleEndianWords) {
    // Four different bytes in the first word show their order, and -2 in the second shows the sign
    // filling all four bytes: FE FF FF FF. The third word starts at byte 8.
    Monster m{0x01020304, -2, 10, 3, 0, 2, 1, 1, -2, 0};
    unsigned char bytes[MonsterRecordSize];
    encodeMonster(m, bytes);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(bytes[4], 0xFE);
    EXPECT_EQ(bytes[7], 0xFF);
    EXPECT_EQ(bytes[8], 10);
    EXPECT_TRUE(sameMonster(decodeMonster(bytes), m));
}

TEST_F(SaveTest, ARunningCaveWith31MonstersComesBackExactly) {
    cave.load({"  P    #", "S  %", "", "  e"}, "TELEPORT 2 0 9 12\nGRAPHIC 1\nHELP gone\nDECO 1 1 5 0\nMUSIC tune\n", 12);
    game.scenario = 3;
    game.levelIndex = 7;
    game.cave->crystalsCollected = 5;
    MonsterSet& monsters = cave.monsters();
    for (int i = 0; i < MaxMonsters; ++i) monsters.slots[i] = sampleMonster(i);
    monsters.count = MaxMonsters;
    cave.player().placeAt(4, 6);

    saveAndReload();
    const Level& level = *game.level();
    EXPECT_EQ(std::string(level.title.data()), "Test cave\n");
    EXPECT_EQ(level.crystalsNeeded, 12);
    EXPECT_EQ(game.cave->crystalsCollected, 5);
    EXPECT_EQ(game.scenario, 3);
    EXPECT_EQ(game.levelIndex, 7);
    EXPECT_EQ(level.graphicSet, 1);
    EXPECT_EQ(objectAt(2, 0)->targetCol, 9);
    EXPECT_EQ(objectAt(2, 0)->targetRow, 12);
    EXPECT_EQ(kindAt(2, 3), 251) << "written with its file character and remapped again";
    EXPECT_EQ(objectAt(2, 3)->sourceChar, 'e');
    EXPECT_EQ(kindAt(3, 1), Kind::LiftLowered);
    EXPECT_EQ(cave.player().col, 4);
    EXPECT_EQ(cave.player().row, 6);
    EXPECT_EQ(objectAt(0, 1), nullptr);
    EXPECT_EQ(level.helpLineCount, 0) << "help, decorations and music are not saved";
    EXPECT_EQ(level.decorationCount, 0);
    EXPECT_EQ(level.hasMusic, 0);

    ASSERT_EQ(game.monsters()->count, MaxMonsters);
    for (int i = 0; i < MaxMonsters; ++i) {
        EXPECT_TRUE(sameMonster(game.monsters()->slots[i], sampleMonster(i))) << "monster " << i;
    }
}

TEST_F(SaveTest, CellBytesFollowThePlayerArmedObjectsAndLifts) {
    cave.load({"*#XO B%", "", "", "", "", " \xdc"});
    cave.player().placeAt(0, 0);  // standing on the boulder's cell
    // The same trigger time stands on columns 1, 2 and 5, yet only the first two are written as
    // blanks; the Lift created over the drawn 'B' is kept.
    cave.at(1, 0)->triggerTime = 2000;
    cave.at(2, 0)->triggerTime = 2000;
    cave.at(3, 0)->trigger(0);  // BrittleBlock -> ShatterAnim, armed
    cave.at(5, 0)->create(Kind::LiftRising, 200, 0, 0);
    cave.at(5, 0)->triggerTime = 2000;
    spawnAt(6, 0, Kind::LiftLowering);
    spawnAt(8, 0, Kind::CrystalZero);
    cave.level().saveLevel(path.c_str());

    std::string row0 = savedRow(0);
    EXPECT_EQ(row0[0], 'S') << "the player's cell, whatever stands there";
    EXPECT_EQ(row0[1], ' ') << "armed objects are gone";
    EXPECT_EQ(row0[2], ' ');
    EXPECT_EQ(row0[3], ' ');
    EXPECT_EQ(row0[4], ' ');
    EXPECT_EQ(static_cast<unsigned char>(row0[5]), Kind::LiftLowered) << "a moving Lift comes back lowered";
    EXPECT_EQ(static_cast<unsigned char>(row0[6]), Kind::LiftLowered);
    EXPECT_EQ(static_cast<unsigned char>(row0[8]), Kind::CrystalZero) << "made during play: its kind byte";
    // The Lift drawn in row 5 holds the cell above it through a Placeholder, written as a zero
    // byte so that row 4 keeps its 20 bytes.
    EXPECT_EQ(savedRow(4)[1], '\0') << "the raised Lift's Placeholder";
    EXPECT_EQ(static_cast<unsigned char>(savedRow(5)[1]), Kind::LiftRaised);

    saveAndReload();
    EXPECT_EQ(kindAt(1, 5), Kind::LiftRaised);
    ASSERT_NE(objectAt(1, 4), nullptr) << "the Placeholder is made again by the Lift";
    EXPECT_EQ(kindAt(1, 4), Kind::Placeholder);
    EXPECT_EQ(objectAt(0, 0), nullptr);
    EXPECT_EQ(kindAt(5, 0), Kind::LiftLowered);
    EXPECT_EQ(kindAt(8, 0), Kind::CrystalZero);
}

TEST_F(SaveTest, TheWrittenKeywordsAreExactlyTheSavedGameOnes) {
    cave.load({"P"}, "TELEPORT 0 0 0 0\n", 9);
    game.dropPlayer();
    game.cave->crystalsCollected = 2;
    cave.level().saveLevel(path.c_str());
    std::string file = fileText();
    // Comparing everything after the grid makes an extra, missing or reordered keyword fail. The
    // blank line follows the monster block, which is empty here.
    std::string tail = file.substr(rowStart(GridRows - 1) + GridColumns + 1);
    EXPECT_EQ(tail, "MONSTERS 0\n\nSCENARIO 0\nLEVEL 0\nGOTCRYSTALS 2\nCRYSTALS 9\n")
        << "no TELEPORT line for a target of column 0 and row 0, no GRAPHIC line for set 0";
    std::string gridBytes = file.substr(rowStart(0), rowStart(GridRows) - rowStart(0));
    EXPECT_EQ(gridBytes.find('S'), std::string::npos) << "no player, no start cell";
    EXPECT_EQ(gridBytes[0], 'P');
}

// A saved game of a timed level goes on with the time it had left, to the millisecond, so
// saving and loading again gains nothing.
TEST_F(SaveTest, ATimedCaveComesBackWithTheTimeItHadLeft) {
    cave.load({"S"}, "TIME 40\n", 3);
    // This is 12.34 of the 40 seconds; not being a whole second, it would expose any rounding in
    // the file.
    game.level()->timeLeft = 12340;
    saveAndReload();
    EXPECT_NE(fileText().find("\nTIME 40\nTIMELEFT 12340\nCRYSTALS 3\n"), std::string::npos);
    EXPECT_EQ(game.level()->timeLimit, 40);
    EXPECT_EQ(game.level()->timeLeft, 12340);
}

TEST_F(SaveTest, AMonsterBlockAbove31IsConsumedWholeAndOnlyWhatFitsKept) {
    std::string block = "MONSTERS 33\n";
    for (int i = 0; i < 33; ++i) {
        unsigned char bytes[MonsterRecordSize];
        encodeMonster(sampleMonster(i), bytes);
        // The length is passed because a record contains zero bytes. Its col of 10 also puts a
        // line feed in it, so a reader that went by lines would lose its place.
        block.append(reinterpret_cast<const char*>(bytes), MonsterRecordSize);
    }
    block += "\nLEVEL 6\n";
    cave.load({"mm"}, block, 4);
    EXPECT_EQ(cave.monsters().count, 31);
    EXPECT_TRUE(sameMonster(cave.monsters().slots[30], sampleMonster(30)));
    EXPECT_EQ(cave.monsters().slots[31].alive, 0);
    EXPECT_EQ(game.levelIndex, 6) << "the lines after the block are read correctly";
    EXPECT_EQ(cave.level().crystalsNeeded, 4);
}

TEST_F(SaveTest, ACutOrImplausibleMonsterBlockKeepsOnlySoundRecords) {
    Monster wild = sampleMonster(1);
    wild.col = 5000;
    wild.x = 2000000000;
    unsigned char good[MonsterRecordSize], bad[MonsterRecordSize];
    encodeMonster(sampleMonster(1), good);
    encodeMonster(wild, bad);
    // Three records are announced, two are whole and five bytes remain. The wild one still takes a
    // slot and counts, but it is read as dead.
    std::string block = "MONSTERS 3\n" + std::string(reinterpret_cast<const char*>(good), MonsterRecordSize) +
                        std::string(reinterpret_cast<const char*>(bad), MonsterRecordSize) + "short";
    cave.load(caveText({"m"}, block, -1));
    EXPECT_EQ(cave.monsters().count, 2) << "only whole records count";
    EXPECT_EQ(cave.monsters().slots[0].alive, 1);
    EXPECT_EQ(cave.monsters().slots[1].alive, 0) << "a record off the grid takes no part";
    EXPECT_EQ(cave.level().crystalsNeeded, UnreachableCrystals);
}

TEST_F(SaveTest, AnyNonZeroAliveReadsAsAliveAndZeroAsDead) {
    // 2 would fail a reader that looks at the lowest bit, -1 one that tests for above zero, and
    // INT32_MIN, whose low byte is 0, one that reads a single byte.
    struct Case {
        int32_t stored, read;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}, {INT32_MIN, 1}};
    for (const Case& c : cases) {
        Monster m = sampleMonster(1);
        m.alive = c.stored;
        unsigned char bytes[MonsterRecordSize];
        encodeMonster(m, bytes);
        cave.load(caveText({"m"}, "MONSTERS 1\n" + std::string(reinterpret_cast<const char*>(bytes), MonsterRecordSize) + "\n", -1));
        EXPECT_EQ(cave.monsters().slots[0].alive, c.read) << c.stored;
    }
}

TEST_F(SaveTest, AFailedSaveKeepsThePreviousSavedGameAndSaysSo) {
    cave.load({"*"}, "", 3);
    cave.level().saveLevel(path.c_str());
    std::string before = fileText();
    // A folder already holding the name the writer gives its new file makes the open fail whatever
    // the user's rights, which file permissions would not do for root.
    fs::create_directories(path + ".new");  // the new file cannot be created
    cave.load({"1111"}, "", 8);
    testing::internal::CaptureStdout();
    cave.level().saveLevel(path.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(out, "I cannot write saved game " + path + "\n");

    testing::internal::CaptureStdout();
    cave.level().saveLevel((dir / "missing" / "save.dat").string().c_str());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("I cannot write saved game"), std::string::npos);
}

TEST_F(SaveTest, ATitleWithoutLineFeedStillLeavesTheGridOnItsOwnLines) {
    cave.load("Cut");  // the file ended in its title
    // No grid was read, so the cave is filled by hand. The writer has to end the title itself, or
    // row 0 would be read as part of it.
    spawnAt(0, 0, Kind::PlainBoulder);
    cave.level().crystalsNeeded = 3;
    saveAndReload();
    EXPECT_EQ(std::string(game.level()->title.data()), "Cut\n");
    EXPECT_EQ(kindAt(0, 0), Kind::PlainBoulder);
    EXPECT_EQ(game.level()->crystalsNeeded, 3);

    std::string longTitle(90, 't');
    // Of the 90 characters 79 stay in the title and the other 11 begin row 0, which is why 't'
    // stands at (0, 0) although '*' was drawn.
    cave.load(caveText({"*"}, "", 4, longTitle));  // a title over the limit spills into row 0
    saveAndReload();
    EXPECT_EQ(std::string(game.level()->title.data()), std::string(79, 't'));
    EXPECT_EQ(kindAt(0, 0), 't') << "read back as it was read the first time";
    EXPECT_EQ(game.level()->crystalsNeeded, 4);
}
