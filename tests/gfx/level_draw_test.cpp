// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the cave, checked by reading screen pixels: every record of the fixture table
// is a solid 40 x 40 colour of its own, and every glyph of the font a colour of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cell_fixture.h"
#include "gfx/effects.h"
#include "gfx/level_draw.h"
#include "gfx/tile_variants.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/monsters.h"
#include "level/player.h"
#include "play/cave_screen.h"
#include "sim/cave.h"

namespace {
using cellfx::glyphPixel;
using cellfx::mapped;
using cellfx::pixelAt;

// Red carries n modulo 32 and green the next five bits, both in steps of 8, so two records below
// 1024 never share a colour. Record 312 is 9 * 32 + 24, which gives red 192 and green 72. The
// constant blue keeps every record, even 0, different from the black of a cleared screen.
Rgb recordColour(int n) { return Rgb{uint8_t(8 * (n % 32)), uint8_t(8 * ((n / 32) % 32)), 120}; }

// The status line's icons of the cave's crystal (ruby, in a cave without crystals).
constexpr int NeedIcon = 312, HaveIcon = 332, DeadFigure = 75;
constexpr int StatusRowY = 568;
// The sheets are 40 wide but stand 28 apart, so neighbours overlap by 12 columns. Icon 0 covers
// 340 to 379 and icon 1 starts at 368: the probes at 354 and 382 each touch one icon alone,
// whichever of the two is painted last.
constexpr int IconX = 340, IconSpacing = 28, IconProbe = 14;  // the probe clears the icon before

struct DrawTest : cellfx::CellTest {
    // The game's cave, which drawLevel shows; the player counts once a test names it.
    Level* level = nullptr;
    // Both references bind when the fixture is constructed, before SetUp runs. They stay good only
    // while game.cave remains the same object.
    Player& player = game.cave->player;
    MonsterSet& monsters = game.cave->monsters;

    void SetUp() override {
        CellTest::SetUp();
        useFont(cellfx::makeColourFont());
        level = &game.openLevel();
        game.dropPlayer();
        game.cave->crystalsCollected = 0;
        game.levelIndex = 0;
        game.playerFigure = 0;
        // addEffect stores nothing without a list, so the list must exist before a test adds
        // effects.
        createEffectList();
    }
    // EffectsNeedAList has already destroyed the list when it gets here, so destroyEffectList must
    // accept being called twice.
    void TearDown() override {
        destroyEffectList();
        game.closeLevel();
        game.dropPlayer();
        CellTest::TearDown();
    }

    // One solid sheet per record, then whatever animation lines the test adds.
    void loadRecords(const std::vector<int>& records, const std::string& extra = "") {
        // A failed ASSERT in this helper leaves only the helper, and the test goes on with
        // whatever table is loaded. In the ANIM blocks passed as extra, the frame lines follow the
        // header, and a frame line of 0 stands for the record's own picture.
        std::string text = blankFirstSheet();
        for (int n : records) text += std::to_string(n) + " " + solidSheet("r" + std::to_string(n) + ".bmp", recordColour(n)) + " 0 0\n";
        ASSERT_EQ(loadTable(text + extra + "END\n"), 0);
    }
    void setTitle(const char* t) { std::snprintf(level->title.data(), level->title.size(), "%s", t); }
    // A picture two cells tall: upper half in colour of `upper`, lower half of `lower`.
    std::string tallSheet(int record, int upper, int lower) {
        // The record number in the file name keeps the sheets apart when one table uses several of
        // them.
        return writeSheet("tall" + std::to_string(record) + ".bmp", 1, 2, 40, 40,
                          [=](int, int row) { return recordColour(row ? lower : upper); });
    }
    // Takes cells and hands over pixels: column 2 becomes x = 80, so tests probe the middle of
    // that cell at x = 100.
    CaveObject* place(int kind, int col, int row) { return spawnObject(kind, col * CellSize, row * CellSize, 0); }
    Uint32 shows(int record) const { return mapped(recordColour(record)); }
    void clear() { SDL_FillRect(game.screen, nullptr, 0); }
};

struct CrystalCase {
    const char* name;
    int needed, collected;
    const char* icons;       // one letter per slot from x = 340: H collected, N still needed
    const char* remaining;   // the number drawn at (372, 564), or "" for none
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const CrystalCase& c, std::ostream* os) { *os << c.name; }

class CrystalRowTest : public DrawTest, public ::testing::WithParamInterface<CrystalCase> {};

TEST_P(CrystalRowTest, ShowsCollectedThenNeededCrystals) {
    const CrystalCase& c = GetParam();
    loadRecords({NeedIcon, HaveIcon});
    level->crystalsNeeded = c.needed;
    game.cave->crystalsCollected = c.collected;
    drawGameCave();
    int icons = static_cast<int>(std::strlen(c.icons));
    for (int i = 0; i < icons; ++i) {
        Uint32 expected = shows(c.icons[i] == 'H' ? HaveIcon : NeedIcon);
        EXPECT_EQ(pixelAt(IconX + IconSpacing * i + IconProbe, StatusRowY + 12), expected) << "icon " << i;
    }
    // With a number on show the probe for a surplus icon is left out: after one icon it would fall
    // at 340 + 28 + 14 = 382, inside the first digit, which covers 372 to 387.
    if (*c.remaining) {
        for (size_t k = 0; k < std::strlen(c.remaining); ++k)
            EXPECT_EQ(pixelAt(372 + 16 * int(k) + 4, 580), glyphPixel(c.remaining[k])) << "digit " << k;
    } else {
        // Looks where the next icon would stand. After a full row of fourteen that is x = 746,
        // still on the 800-pixel screen.
        EXPECT_EQ(pixelAt(IconX + IconSpacing * icons + IconProbe, StatusRowY + 12), 0u) << "an icon too many";
    }
}

// The row holds fourteen icons. 20 - 3 leaves 17, too many, so one icon and the number appear,
// while 20 - 6 leaves exactly 14 and still fits. With 10 of 20 left, the needed ones take ten
// slots and only 14 - 10 = 4 collected ones are shown. Collecting 7 of 5 still shows five.
INSTANTIATE_TEST_SUITE_P(
    StatusLine, CrystalRowTest,
    ::testing::Values(CrystalCase{"MoreThanFourteenLeft", 20, 3, "N", "17"},
                      CrystalCase{"FourteenLeft", 20, 6, "NNNNNNNNNNNNNN", ""},
                      CrystalCase{"TenLeftOfTwenty", 20, 10, "HHHHNNNNNNNNNN", ""},
                      CrystalCase{"AllCollected", 5, 5, "HHHHH", ""},
                      CrystalCase{"MoreThanNeeded", 5, 7, "HHHHH", ""},
                      CrystalCase{"NoneNeeded", 0, 0, "", ""},
                      CrystalCase{"NoneCollectedYet", 3, 0, "NNN", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Earth at rest shows the look its cell picks; earth on the move keeps its own picture.
TEST_F(DrawTest, EarthShowsTheLookOfItsCell) {
    loadRecords({Kind::Earth, 172, 173, 174});
    std::set<int> shown;
    for (int col = 0; col < 8; ++col) {
        place(Kind::Earth, col, 2);
        // The expected record comes from the same function the drawing should use, so this test
        // checks that the two agree, not which look a cell gets. The set counts the different
        // looks.
        shown.insert(tileVariantRecord(Kind::Earth, col, 2));
    }
    CaveObject* moving = place(Kind::Earth, 9, 2);
    // Any speed marks the object as moving. The picture is still expected in row 2, since drawing
    // does not move objects.
    moving->dy = MoveSpeed;
    drawGameCave();
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(pixelAt(col * 40 + 20, 100), shows(tileVariantRecord(Kind::Earth, col, 2))) << "column " << col;
    EXPECT_EQ(pixelAt(9 * 40 + 20, 100), shows(Kind::Earth));
    EXPECT_GE(shown.size(), 3u) << "eight neighbours in a row show more than two looks";
}

// The icons are the crystal the cave holds most of: two sapphires beat one ruby.
TEST_F(DrawTest, CrystalIconsShowTheCavesOwnCrystal) {
    // The icon records follow the crystal's index: commonestCrystal returns 1 here, which leads to
    // 313 and 333.
    constexpr int SapphireNeeded = NeedIcon + 1, SapphireCollected = HaveIcon + 1;
    loadRecords({NeedIcon, HaveIcon, SapphireNeeded, SapphireCollected});
    place(Kind::CrystalOne, 1, 1);
    place(Kind::CrystalTwo, 2, 1);
    place(Kind::CrystalTwo, 3, 1);
    EXPECT_EQ(commonestCrystal(*level), 1);
    level->crystalsNeeded = 2;
    game.cave->crystalsCollected = 1;
    drawGameCave();
    EXPECT_EQ(pixelAt(IconX + IconProbe, StatusRowY + 12), shows(SapphireCollected));
    EXPECT_EQ(pixelAt(IconX + IconSpacing + IconProbe, StatusRowY + 12), shows(SapphireNeeded));
    // The stored choice outranks a new count: sapphires still outnumber rubies two to one, yet the
    // first icon turns from 333 to 332.
    level->statusCrystal = 0;  // as counted when the level was read, before anything changed
    drawGameCave();
    EXPECT_EQ(pixelAt(IconX + IconProbe, StatusRowY + 12), shows(HaveIcon));
}

TEST_F(DrawTest, StatusTextSitsOnThePlateAtTheBottomLeft) {
    loadRecords({});
    drawGameCave();
    EXPECT_EQ(pixelAt(56 + 4, 570), glyphPixel('N'));
    EXPECT_EQ(pixelAt(56 + 16 + 4, 570), glyphPixel('E'));
    // One column left of the text must stay black, which pins its start to exactly x = 56.
    EXPECT_EQ(pixelAt(55, 570), 0u);
}

TEST_F(DrawTest, TitleIsCentredOnItsVisibleCharacters) {
    loadRecords({});
    setTitle("Nine char\n");  // nine visible characters and the stored line feed
    // Nine glyphs of 16 pixels are 144 wide, and (800 - 144) / 2 = 328. Counting the line feed as
    // well would give 320.
    EXPECT_EQ(titleX(*level), 328);
    drawGameCave();
    EXPECT_EQ(pixelAt(328 + 4, 20), glyphPixel('1')) << "the level number opens the title";
    EXPECT_EQ(pixelAt(328 + 16 + 4, 20), glyphPixel('.'));
    EXPECT_EQ(pixelAt(327, 20), 0u);

    // Index 11 is shown as level 12. The text still starts at 328, so the digits of the number
    // take no part in the centring.
    game.levelIndex = 11;
    clear();
    drawGameCave();
    EXPECT_EQ(pixelAt(328 + 4, 20), glyphPixel('1'));
    EXPECT_EQ(pixelAt(328 + 16 + 4, 20), glyphPixel('2'));
}

TEST_F(DrawTest, VeryLongTitleStartsAtTheLeftEdge) {
    // Sixty glyphs would be 960 wide and centre at -80, so the start is held at 0. setTitle cuts
    // the text to the array's size, but from 50 characters on the answer is 0 anyway.
    setTitle(std::string(60, 'W').append("\n").c_str());
    EXPECT_EQ(titleX(*level), 0);
}

TEST_F(DrawTest, DecorationsBehindAndInFrontOfTheFigures) {
    loadRecords({50, 51, 52, 300, 168});
    // Each of the first two decorations shares its corner with a figure, so the pixel in the
    // middle tells which was painted last: the player's 300 over 50, and 51 over the monster's
    // 168.
    level->decorations[0] = Decoration{100, 100, 50, DecorationBehind};
    level->decorations[1] = Decoration{200, 200, 51, DecorationInFront};
    level->decorations[2] = Decoration{300, 300, 52, 2};
    level->decorationCount = 3;
    player.placeAt(0, 0);
    player.x = player.y = 100;
    monsters.count = 1;
    monsters.slots[0] = Monster{200, 200, 5, 5, 0, 0, MonsterType::Plain, 1, 0, 0};
    game.cave->hasPlayer = 1;
    drawGameCave();
    EXPECT_EQ(pixelAt(120, 120), shows(300)) << "the player covers a layer-0 decoration";
    EXPECT_EQ(pixelAt(220, 220), shows(51)) << "a layer-1 decoration covers the monster";
    EXPECT_EQ(pixelAt(320, 320), 0u) << "layer 2 is never drawn";
}

struct FacingCase {
    int figure, facing, record;
};

// Figure 0 starts at record 300 and the other figures at 320; up adds 3, down 6 and left 9. Figure
// 2 therefore uses the records of figure 1, and no facing or an unknown one such as 9 falls back
// to the picture facing right.
TEST_F(DrawTest, FigureAndFacingChooseThePlayersRecord) {
    loadRecords({300, 303, 306, 309, 320, 323, 326, 329});
    game.cave->hasPlayer = 1;
    player.dx = 2;  // walking: the record's running frame, here its own cell
    for (FacingCase c : {FacingCase{0, Facing::Left, 309}, FacingCase{0, Facing::Right, 300},
                         FacingCase{0, Facing::Up, 303}, FacingCase{0, Facing::Down, 306},
                         FacingCase{0, Facing::None, 300}, FacingCase{1, Facing::Left, 329},
                         FacingCase{1, Facing::Right, 320}, FacingCase{2, Facing::Up, 323},
                         FacingCase{1, Facing::Down, 326}, FacingCase{1, 9, 320}}) {
        clear();
        game.playerFigure = c.figure;
        player.facing = c.facing;
        drawPlayer(player);
        EXPECT_EQ(pixelAt(60, 60), shows(c.record)) << "figure " << c.figure << " facing " << c.facing;
    }
}

TEST_F(DrawTest, StandingPlayerShowsFrameOneAndAWalkingOneTheRunningFrame) {
    loadRecords({300, 301, 302}, "ANIM 300 3 100\n0\n301\n302\n");
    game.cave->hasPlayer = 1;
    animations[300].frame = 1;
    drawPlayer(player);  // standing: the record still steps, the picture stays frame 1
    EXPECT_EQ(animations[300].frame, 2);
    EXPECT_EQ(pixelAt(60, 60), shows(301));

    // Time must move on for another step to fall due. The record then wraps from frame 2 to 0
    // before the picture is chosen, so the walking player shows 300 and not 302.
    game.now = 100;
    player.dy = 2;
    drawPlayer(player);
    EXPECT_EQ(animations[300].frame, 0);
    EXPECT_EQ(pixelAt(60, 60), shows(300));
}

TEST_F(DrawTest, DeadPlayerShowsItsRecordWithoutSteppingIt) {
    loadRecords({DeadFigure, 76}, "ANIM 75 2 100\n0\n76\n");
    player.dead = 1;
    // The speed would select a walking picture if death did not come first.
    player.dx = 2;
    drawPlayer(player);
    EXPECT_EQ(animations[DeadFigure].frame, 0);
    EXPECT_EQ(pixelAt(60, 60), shows(DeadFigure));
}

TEST_F(DrawTest, MonstersByTypeAndOnlyLiveOnesInUse) {
    loadRecords({150, 156, 162, 168});
    struct Case {
        int type, alive, record;
    };
    // The unknown type 7 falls back to the Blaster's record 150. Record 0 marks the slot that must
    // stay black because its monster is not alive.
    std::vector<Case> cases{{MonsterType::Plain, 1, 168}, {MonsterType::Blaster, 1, 150},
                            {MonsterType::Crystal, 1, 156}, {MonsterType::Burster, 1, 162},
                            {7, 1, 150}, {MonsterType::Plain, 0, 0}};
    for (size_t i = 0; i < cases.size(); ++i) {
        Monster& m = monsters.slots[i];
        m.x = 40 * int(i);
        m.y = 0;
        m.type = cases[i].type;
        m.alive = cases[i].alive;
    }
    // This monster is alive and on the screen at x = 240, so only the count of 6 keeps slot 6 from
    // being drawn.
    monsters.slots[6] = Monster{240, 0, 6, 0, 0, 0, MonsterType::Plain, 1, 0, 0};  // beyond count
    monsters.count = static_cast<int32_t>(cases.size());
    drawMonsters(monsters);
    for (size_t i = 0; i < cases.size(); ++i) {
        Uint32 expected = cases[i].record ? shows(cases[i].record) : 0u;
        EXPECT_EQ(pixelAt(40 * int(i) + 20, 20), expected) << "slot " << i;
    }
    EXPECT_EQ(pixelAt(260, 20), 0u) << "a slot past the count was drawn";
}

TEST_F(DrawTest, BackdropCaveShowsTheTitlePictureAndBothFiguresButNoStatusLine) {
    loadRecords({202, 300, 301, 329, 330, NeedIcon, 36}, "ANIM 300 2 100\n0\n301\nANIM 329 2 100\n0\n330\n");
    level->demo = 1;
    // Needed crystals and a running effect are set up so that their absence below comes from the
    // demo flag and not from having nothing to draw.
    level->crystalsNeeded = 3;
    addEffect(36, 400, 400, 400, game.now);
    drawGameCave();
    EXPECT_EQ(pixelAt(170, 100), shows(202));
    EXPECT_EQ(pixelAt(165, 45), shows(301)) << "the man stands at frame 1";
    EXPECT_EQ(pixelAt(610, 50), shows(330)) << "the woman stands at frame 1";
    EXPECT_EQ(pixelAt(IconX + IconProbe, StatusRowY + 12), 0u) << "no crystals row";
    EXPECT_EQ(pixelAt(6, 570), 0u) << "no status text";
    EXPECT_EQ(pixelAt(420, 420), 0u) << "no effects";
}

TEST_F(DrawTest, EffectsLastTheirTimeAndKeepTheirOrder) {
    game.now = 1000;
    addEffect(36, 400, 0, 0, game.now);
    // This effect ends at 1000 + 100 = 1100 and goes only once the time is past that. It sits
    // between two longer ones, so removing it also tests that the list is joined up again.
    addEffect(37, 100, 40, 0, game.now);
    addEffect(38, 400, 80, 0, game.now);
    game.now = 1100;
    pruneEffects(game.now);
    EXPECT_EQ(effectCount(), 3) << "an effect is still shown at exactly its end";
    game.now = 1101;
    pruneEffects(game.now);
    ASSERT_EQ(effectCount(), 2);
    // The list's first node is a head without an effect, so the first effect is head->next.
    EXPECT_EQ(effectList->next->animation, 36);
    EXPECT_EQ(effectList->next->next->animation, 38);
    game.now = 1400;
    pruneEffects(game.now);
    EXPECT_EQ(effectCount(), 2);
    game.now = 1401;
    pruneEffects(game.now);
    EXPECT_EQ(effectCount(), 0);
    EXPECT_NE(effectList, nullptr) << "the head node stays";
}

TEST_F(DrawTest, EffectsOfOneRecordShareItsFrame) {
    loadRecords({36, 37, 38}, "ANIM 36 3 60\n0\n37\n38\n");
    game.now = 500;
    addEffect(36, 400, 0, 0, game.now);
    addEffect(36, 400, 100, 0, game.now);
    drawGameCave();
    // Had each effect stepped the record, the frame would be 2 and the second effect would show
    // 38.
    EXPECT_EQ(animations[36].frame, 1) << "one step per due time, however many effects show it";
    EXPECT_EQ(pixelAt(20, 20), shows(37));
    EXPECT_EQ(pixelAt(120, 20), shows(37));
}

TEST_F(DrawTest, EffectsNeedAList) {
    destroyEffectList();
    addEffect(36, 400, 0, 0, game.now);
    pruneEffects(game.now);
    drawEffects();
    EXPECT_EQ(effectCount(), 0);
    EXPECT_EQ(effectList, nullptr);
}
// A lift is two cells tall and drawn from the cell above its own, even off the top edge.
TEST_F(DrawTest, LiftsAreDrawnFromTheCellAboveTheirOwn) {
    std::string text = blankFirstSheet();
    for (int kind : {Kind::LiftLowered, Kind::LiftRising, Kind::LiftLowering, Kind::LiftRaised, Kind::PlainBoulder})
        text += std::to_string(kind) + " " + tallSheet(kind, 1, 2) + " 0 0\n";
    // The text has no END line here, and loadTable still reports success.
    ASSERT_EQ(loadTable(text), 0);
    for (int kind : {Kind::LiftLowered, Kind::LiftRising, Kind::LiftLowering, Kind::LiftRaised}) {
        // Every lift leaves the same colour in the same place, so without clearing, a kind that
        // draws nothing would pass on the picture of the one before.
        clear();
        CaveObject* lift = place(kind, 2, 0);
        drawObject(*lift, CurrentFrame);
        // The lift in row 0 is drawn from y = -40. Its upper half is clipped away and its lower
        // half fills rows 0 to 39, so y = 50 stays black.
        EXPECT_EQ(pixelAt(100, 20), shows(2)) << "kind " << kind << ": its lower half belongs in row 0";
        EXPECT_EQ(pixelAt(100, 50), 0u) << "kind " << kind;
    }
    clear();
    CaveObject* boulder = place(Kind::PlainBoulder, 5, 0);
    drawObject(*boulder, CurrentFrame);
    // The boulder has the same tall sheet but starts at its own cell, so its upper half shows
    // here.
    EXPECT_EQ(pixelAt(220, 20), shows(1));
}

TEST_F(DrawTest, RollingBoulderTurnsItsPictureWithItsDirection) {
    loadRecords({28, 29, 30, 31}, "ANIM 28 4 100\n0\n29\n30\n31\n");
    CaveObject* b = place(Kind::RollingBoulder, 0, 0);
    ASSERT_EQ(b->frameCount, 4);
    b->frame = 1;
    struct Case {
        int dx, shown;
    };
    // At rest the first picture shows, whatever the frame. Moving right shows frame 1 itself, and
    // moving left the frame counted from the other end, 4 - 1 - 1 = 2, which is record 30. Record
    // 31 would mean that the argument 3 had been used.
    for (Case c : {Case{0, 28}, Case{2, 29}, Case{-2, 30}}) {
        b->dx = c.dx;
        drawObject(*b, 3);  // the frame argument does not count for a rolling boulder
        EXPECT_EQ(pixelAt(20, 20), shows(c.shown)) << "dx " << c.dx;
    }
}

TEST_F(DrawTest, ObjectsShowTheirOwnFrameOrTheOneAskedFor) {
    loadRecords({70, 71, 72}, "ANIM 70 3 100\n0\n71\n72\n");
    CaveObject* crystal = place(Kind::CrystalOne, 0, 0);
    crystal->frame = 2;
    drawObject(*crystal, CurrentFrame);
    EXPECT_EQ(pixelAt(20, 20), shows(72));
    // An explicit frame overrides the object's own for this one call.
    drawObject(*crystal, 1);
    EXPECT_EQ(pixelAt(20, 20), shows(71));
}

TEST_F(DrawTest, LowerRowsArePaintedOverUpperOnes) {
    std::string text = blankFirstSheet() + std::to_string(Kind::PlainBoulder) + " " + tallSheet(Kind::PlainBoulder, 1, 2) + " 0 0\n";
    text += std::to_string(Kind::Crate) + " " + solidSheet("crate.bmp", recordColour(Kind::Crate)) + " 0 0\n";
    ASSERT_EQ(loadTable(text), 0);
    place(Kind::Crate, 3, 1);
    place(Kind::PlainBoulder, 3, 0);  // made later, but its cell comes first
    drawGameCave();
    EXPECT_EQ(pixelAt(140, 20), shows(1));
    // The boulder's sheet reaches down over row 1. Painting in the order of creation would put its
    // lower half, colour 2, over the crate.
    EXPECT_EQ(pixelAt(140, 60), shows(Kind::Crate));
}
}  // namespace

// A picture placed near either end of int is clipped like any other: nothing drawn, nothing
// written past the screen (the span's end once wrapped and the copy ran on for gigabytes).
TEST_F(DrawTest, PicturesPlacedNearTheEndsOfIntDrawNothing) {
    loadRecords({50});
    // Each place puts an edge of the 40-pixel picture near or past the range of int. INT32_MAX -
    // 39 is the tightest: its last row is INT32_MAX itself, but the end one past it no longer
    // fits.
    const int places[][2] = {{INT32_MAX - 20, 10}, {10, INT32_MAX - 20}, {INT32_MAX, INT32_MAX},
                             {INT32_MIN, 10},      {10, INT32_MIN + 5},  {INT32_MIN + 20, INT32_MAX - 39}};
    for (const auto& p : places) {
        clear();
        drawAnimation(50, p[0], p[1]);
        for (int y : {0, 10, 599})
            for (int x : {0, 10, 799}) EXPECT_EQ(pixelAt(x, y), 0u) << p[0] << "," << p[1];
    }
    // Columns and rows 20 to 39 of the picture land on 0 to 19 of the screen, which shows that the
    // clipping does not simply drop every negative position.
    drawAnimation(50, -20, -20);
    EXPECT_EQ(pixelAt(10, 10), shows(50)) << "a picture partly on the screen still shows its part";
}

// Crystal counts a saved game or level file sets to the ends of int draw as a number.
TEST_F(DrawTest, CrystalCountsAtTheEndsOfIntDrawWithoutOverflow) {
    loadRecords({NeedIcon, HaveIcon});
    // The differences do not fit 32 bits: INT32_MAX - (-1) is one too large, and the other two
    // miss by about the whole range.
    const int counts[][2] = {{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, {INT32_MAX, -1}};
    for (const auto& c : counts) {
        level->crystalsNeeded = c[0];
        game.cave->crystalsCollected = c[1];
        // Nothing is compared after this call: the test passes if drawing gets through each pair
        // without a crash or a sanitizer report.
        drawStatusLine(*game.cave, game.levelIndex + 1);
    }
    game.cave->crystalsCollected = 0;
}
