// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing menus on the dummy video driver with fonts whose every glyph is a colour of
// its own, so a pixel tells which character of which font stands where.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "archive/player_files.h"
#include "play/current_level.h"
#include "play/key_bindings.h"
#include "play/keys.h"

#include "gfx/animation.h"
#include "level/level.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_control.h"
#include "menu/menu_screens.h"
#include "menu/record_screens.h"
#include "play/game_state.h"
#include "record/best_times.h"
#include "record/record_file.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_files.h"

namespace {
// These tests draw whole menus into an 800 by 600 surface of 16 bits and read single pixels back.
// makeFont paints every cell in the colour that glyphColour works out from font and character, so
// comparing pixelAt with glyphColour names the glyph at a spot, and textAt turns a row of such
// pixels back into a string. The video mode lasts for the whole suite, while fonts, level list and
// head menu are made afresh for each test and released after it. The screen starts black and a
// pixel of 0 means nothing was drawn, so a test that draws twice clears it in between.
constexpr int GlyphsPerRow = 16;
// Fixed slots in the global animation and sheet tables: giveIconAPicture fills them and TearDown
// empties them again.
constexpr int IconRecord = 70;
constexpr int IconSheet = 1;

Uint32 pixelAt(int x, int y) {
    SDL_LockSurface(game.screen);
    // The pitch counts bytes, so the row is found through a byte pointer before the pixels are
    // read as 16-bit values. The point must lie on the screen.
    auto* row = static_cast<Uint8*>(game.screen->pixels) + y * game.screen->pitch;
    Uint32 v = reinterpret_cast<Uint16*>(row)[x];
    SDL_UnlockSurface(game.screen);
    return v;
}

// Glyph c of font f (1 to 3) in a colour no other glyph of any font has.
Uint32 glyphColour(int font, unsigned char c) {
    // The low four bits of the cell give red, the next ones green and the font gives blue. 'P' is
    // 80, so cell 48: red 0, green 96, and blue 128 in font 2. The steps are coarse enough to
    // survive a 16-bit format, and since fonts count from 1, blue is at least 64 and no glyph is
    // ever black.
    int cell = (c - 32) & 0xFF;
    return SDL_MapRGB(game.screen->format, Uint8((cell & 15) << 4), Uint8((cell >> 4) << 5), Uint8(font << 6));
}

// The characters of font `font` drawn from (x, y), one glyph each 16 pixels; '?' for none.
std::string textAt(int x, int y, int font, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        Uint32 seen = pixelAt(x + 16 * i + 1, y + 10);  // below the cells of a line 26 pixels above
        char c = '?';
        for (int g = 32; g < 127; ++g)
            if (glyphColour(font, static_cast<unsigned char>(g)) == seen) c = static_cast<char>(g);
        // Black means no glyph at all. A blank that was drawn has a colour of its own and is found
        // by the loop, so both read as ' '.
        if (seen == 0) c = ' ';
        text += c;
    }
    return text;
}

// A sheet of 16 by 16 cells, each 32 pixels square, with the glyph filling only the left half of
// its cell. The caller owns the surface.
SDL_Surface* makeFont(int font) {
    SDL_Surface* f = SDL_CreateRGBSurface(SDL_SWSURFACE, 512, 512, 16, game.screen->format->Rmask,
                                          game.screen->format->Gmask, game.screen->format->Bmask, 0);
    // Like the real fonts, everything but the glyph is transparent magenta.
    Uint32 magenta = SDL_MapRGB(f->format, 255, 0, 255);
    SDL_FillRect(f, nullptr, magenta);
    // Magenta has full blue while a glyph has 192 at most, so the key never makes a glyph
    // transparent.
    SDL_SetColorKey(f, SDL_SRCCOLORKEY, magenta);
    for (int cell = 0; cell < 256; ++cell) {
        SDL_Rect r{Sint16(32 * (cell % GlyphsPerRow)), Sint16(32 * (cell / GlyphsPerRow)), 16, 32};
        // Cells from 224 on wrap round in the cast to a character, and the mask in glyphColour
        // brings them back to the same cell.
        SDL_FillRect(f, &r, glyphColour(font, static_cast<unsigned char>(cell + 32)));
    }
    return f;
}

struct MenuScreenTest : ::testing::Test {
    static void SetUpTestSuite() {
        SDL_Init(SDL_INIT_VIDEO);
        // SDL owns the screen surface and SDL_Quit releases it, so no test may free it.
        game.screen = SDL_SetVideoMode(800, 600, 16, 0);
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    // The same record as game.menu. closeAllMenus releases it in TearDown, so tests must not
    // delete it.
    Menu* menu = nullptr;
    Uint32 iconColour = 0;

    void SetUp() override {
        ASSERT_NE(game.screen, nullptr);
        SDL_FillRect(game.screen, nullptr, 0);
        // Slot f holds font f + 1, because items number their fonts from 1.
        for (int f = 0; f < FontCount; ++f) game.fonts[f] = makeFont(f + 1);
        game.font = game.fonts[0];
        // At clock 0 the wobble is 0, which keeps the positions probed by the tests fixed.
        game.now = 0;
        game.fullscreen = 0;
        levelList = LevelList{};
        menu = new Menu();
        game.menu = menu;
    }
    void TearDown() override {
        closeAllMenus();
        for (SDL_Surface*& f : game.fonts) {
            SDL_FreeSurface(f);
            f = nullptr;
        }
        // Only a second pointer to the first font, which the loop has already freed.
        game.font = nullptr;
        if (sheetBitmaps[IconSheet].surface) SDL_FreeSurface(sheetBitmaps[IconSheet].surface);
        sheetBitmaps[IconSheet] = SheetBitmap{};
        sheetCount = 0;
        animations[IconRecord] = Animation{};
        releaseCurrentLevel();
    }

    // Record 70 becomes a plain 40 by 40 square of its own colour.
    void giveIconAPicture() {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 40, 16, game.screen->format->Rmask,
                                              game.screen->format->Gmask, game.screen->format->Bmask, 0);
        // White has full blue, so the icon cannot be mistaken for a glyph.
        iconColour = SDL_MapRGB(game.screen->format, 255, 255, 255);
        SDL_FillRect(s, nullptr, iconColour);
        sheetBitmaps[IconSheet].surface = s;
        sheetBitmaps[IconSheet].width = sheetBitmaps[IconSheet].height = 40;
        // The count has to be above the index, so sheet 1 needs at least 2.
        if (sheetCount <= IconSheet) sheetCount = IconSheet + 1;
        Animation& a = animations[IconRecord];
        a.bitmap = IconSheet;
        a.width = a.height = 40;
    }

    void addTextItem(int index, int x, int y, const char* text, int font = 1) {
        MenuItem& item = menu->items[index];
        item.x = x;
        item.y = y;
        item.graphic = TextGraphic;
        item.isButton = Selectable;
        item.font = font;
        // The text goes through "%s" so that a per-cent sign in it stays a character, and a text
        // that is too long is cut to fit.
        std::snprintf(item.text, sizeof item.text, "%s", text);
    }

    void listOf(int count) {
        levelList.count = count;
        for (int i = 0; i < count; ++i) std::snprintf(levelList.entries[i].title, LevelTitleSize, "L%d\n", i);
    }
};
}  // namespace

TEST_F(MenuScreenTest, TheWobbleSwingsFourPixelsEachWay) {
    // The values fit four times the sine of now / 100, cut towards zero: 157 gives 3.99 and so 3,
    // 1000 gives -2.18 and so -2.
    struct Case {
        uint32_t now;
        int wobble;
    } cases[] = {{0, 0}, {157, 3}, {471, -3}, {100, 3}, {1000, -2}};
    for (const Case& c : cases) {
        game.now = c.now;
        EXPECT_EQ(menuWobble(), c.wobble) << c.now;
    }
}

TEST_F(MenuScreenTest, TheSelectedTextItemHasItsMarkAndTheGoldFont) {
    addTextItem(1, 100, 200, "PLAY");
    addTextItem(2, 100, 260, "50% OFF", 3);
    menu->selected = 1;
    drawMenus();
    EXPECT_EQ(pixelAt(83, 201), glyphColour(2, '&'));
    EXPECT_EQ(pixelAt(82, 201), 0u);
    EXPECT_EQ(pixelAt(108, 201), glyphColour(2, 'P'));
    // unselected: its own font, and a per-cent sign is just a character
    EXPECT_EQ(pixelAt(108, 261), glyphColour(3, '5'));
    // The per-cent sign is the third character, two steps of 16 pixels after the first.
    EXPECT_EQ(pixelAt(108 + 2 * 16, 261), glyphColour(3, '%'));
    EXPECT_EQ(pixelAt(83, 261), 0u);
    // The items were drawn in fonts 2 and 3, so drawing has to put the first font back when it is
    // done.
    EXPECT_EQ(game.font, game.fonts[0]);
}

TEST_F(MenuScreenTest, LevelRowsCentreOnTheCursorWithTheirMarks) {
    menu->id = MenuId::SelectLevel;
    menu->selected = 3;
    listOf(3);
    levelList.entries[2].solved = 1;
    drawMenus();
    struct Row {
        int y;
        unsigned char mark;
    } rows[] = {{352, '>'}, {308, '='}, {264, '<'}};
    // The cursor is at entry 0, and later entries stand above it in steps of 44 pixels. Entry 0 is
    // open, entry 1 is locked because entry 0 is unsolved, and entry 2 carries the mark of a
    // solved one.
    for (const Row& r : rows) EXPECT_EQ(pixelAt(201, r.y + 1), glyphColour(1, r.mark)) << r.y;
    // The two places below the cursor would be entries -2 and -1 and the top one entry 3, none of
    // which exists.
    for (int empty : {440, 396, 220}) EXPECT_EQ(pixelAt(201, empty + 1), 0u) << empty;
    EXPECT_EQ(pixelAt(177, 353), glyphColour(1, '&'));            // the cursor row
    EXPECT_EQ(pixelAt(241 + 16 * 3, 353), glyphColour(2, 'L'));   // "1. L0" in gold
    EXPECT_EQ(pixelAt(241 + 16 * 3, 309), glyphColour(1, 'L'));   // "2. L1"
    EXPECT_EQ(pixelAt(241 + 16 * 5, 309), 0u);                   // the line feed is not drawn
}

TEST_F(MenuScreenTest, AnEmptyListOrACursorOutsideItDrawsNoRow) {
    menu->id = MenuId::SelectLevel;
    listOf(0);
    // Pressing Down in an empty list leaves the cursor at -1, so drawing has to cope with it.
    levelList.cursor = -1;
    drawMenus();
    for (int y : {440, 396, 352, 308, 264, 220}) {
        EXPECT_EQ(pixelAt(201, y + 1), 0u) << y;
        EXPECT_EQ(pixelAt(241, y + 1), 0u) << y;
    }
}

TEST_F(MenuScreenTest, LaterEntriesShowLockedUntilTheOneBeforeIsSolved) {
    menu->id = MenuId::SelectLevel;
    listOf(8);
    levelList.cursor = 5;
    levelList.entries[3].solved = 1;
    drawMenus();
    EXPECT_EQ(pixelAt(201, 353), glyphColour(1, '='));  // entry 5: entry 4 unsolved
    EXPECT_EQ(pixelAt(201, 397), glyphColour(1, '>'));  // entry 4: entry 3 solved
    EXPECT_EQ(pixelAt(201, 441), glyphColour(1, '<'));  // entry 3
}

// A long name is cut with ".." before what stands right of it: on the upper rows the WATCH
// and BEST TIMES items (from x 560), lower down the panel's edge; it never ran into them.
TEST_F(MenuScreenTest, LongLevelNamesAreCutBeforeWhatStandsBesideThem) {
    menu->id = MenuId::SelectLevel;
    listOf(6);
    for (int i = 0; i < 6; ++i)
        std::snprintf(levelList.entries[i].title, LevelTitleSize, "A VERY LONG NAME FOR A CAVE OF ROCKS\n");
    levelList.cursor = 2;
    drawMenus();
    for (int x = 560; x < 720; ++x) EXPECT_EQ(pixelAt(x, 221), 0u) << x;  // entry 6, the top row
    EXPECT_EQ(textAt(240, 220, 1, 19), "6. A VERY LONG NA..");
    EXPECT_EQ(textAt(240, 396, 1, 29), "2. A VERY LONG NAME FOR A C..");  // a lower row, to the panel's edge
    for (int x = 720; x < 800; ++x) EXPECT_EQ(pixelAt(x, 397), 0u) << x;
}

// The end screens say it right: "A MASTER PROSPECTOR", "WONDERFUL", and the pack just
// finished by name, since other packs may still wait (it said "FINISHED THE GAME!").
TEST_F(MenuScreenTest, TheEndScreensNameThePackFinished) {
    menu->id = MenuId::EndOfLevel;
    drawMenus();
    EXPECT_EQ(textAt(120, 150, 1, 35), "GREAT! YOU ARE A MASTER PROSPECTOR!");
    struct Case {
        int scenario;
        const char* line;
    } cases[] = {{1, "FINISHED THE EASY PACK!"}, {3, "FINISHED THE HARD PACK!"}, {5, "FINISHED EXTRA PACK 2!"},
                 {7, "FINISHED YOUR OWN CAVES!"}, {42, "FINISHED THE PACK!"}};
    for (const Case& c : cases) {
        SDL_FillRect(game.screen, nullptr, 0);
        menu->id = MenuId::EndOfGame;
        game.scenario = c.scenario;
        drawMenus();
        EXPECT_EQ(textAt(248, 180, 1, 19), "WONDERFUL! YOU HAVE");
        int length = static_cast<int>(std::strlen(c.line));
        EXPECT_EQ(textAt((800 - 16 * length) / 2, 200, 1, length), c.line) << c.scenario;
    }
    game.scenario = 0;
}

TEST_F(MenuScreenTest, HelpLinesStandCentredAroundTheMiddle) {
    giveIconAPicture();
    game.openLevel();
    Level& level = *game.level();
    std::strcpy(level.helpLines[0].text.data(), "AB\n");
    level.helpLines[1].icon = IconRecord;
    std::strcpy(level.helpLines[2].text.data(), "C\n");
    level.helpLineCount = 3;
    menu->id = MenuId::GameHelp;
    drawMenus();
    // three lines: y0 = 240; "AB\n" is 3 characters wide, so it starts at (800 - 48 + 16) / 2
    EXPECT_EQ(pixelAt(384, 216), glyphColour(1, 'A'));
    EXPECT_EQ(pixelAt(400, 216), glyphColour(1, 'B'));
    EXPECT_EQ(pixelAt(388, 251), iconColour);
    EXPECT_EQ(pixelAt(387, 251), 0u);
    EXPECT_EQ(pixelAt(392, 296), glyphColour(1, 'C'));
}

TEST_F(MenuScreenTest, TheMainMenusBottomLineNamesHelpQuitAndTheFullScreenKey) {
    menu->id = MenuId::Main;
    drawMenus();
    // The line is centred: 43 characters of 16 pixels take 688, which leaves 56 on each side. The
    // shorter one below takes 608 and starts at 96.
    EXPECT_EQ(textAt(56, 568, 2, 43), "F1 HELP   F10 QUIT   ALT+RETURN FULL SCREEN");
    // The second line is shorter and starts further right, so glyphs of the first would otherwise
    // remain beside it.
    SDL_FillRect(game.screen, nullptr, 0);
    game.fullscreen = 1;
    drawMenus();
    EXPECT_EQ(textAt(96, 568, 2, 38), "F1 HELP   F10 QUIT   ALT+RETURN WINDOW");
}

// The key table's rows on the help page: row 0 is MOVE.
constexpr int keyRowY(int row) { return 60 + 3 * 24 + 12 + row * 23; }
constexpr int ProgressFolderY = 516;

TEST_F(MenuScreenTest, TheHelpPageShowsTheKeysAsTheyAreBound) {
    menu->id = MenuId::Help;
    keyBindings = defaultBindings();
    drawMenus();
    EXPECT_EQ(textAt(328, keyRowY(0), 1, 17), "ARROWS OR W A S D");
    EXPECT_EQ(textAt(80, keyRowY(1), 2, 7), "RESTART");
    EXPECT_EQ(textAt(328, keyRowY(1), 1, 7), "R TWICE");
    EXPECT_EQ(textAt(40, ProgressFolderY, 1, 24), "DATA/ IN THE GAME FOLDER");
    keyBindings.rebind(Action::Restart, Key::F1);  // a swap: help takes R in exchange
    SDL_FillRect(game.screen, nullptr, 0);
    drawMenus();
    EXPECT_EQ(textAt(328, keyRowY(1), 1, 9), "F1 TWICE ");
    EXPECT_EQ(textAt(328, keyRowY(8), 1, 2), "R ");
    keyBindings = defaultBindings();
}

// Every key the game answers to is on the page, and the page ends above its BACK button.
TEST_F(MenuScreenTest, TheHelpPageNamesRewindWatchAndBestTimesAndFitsAboveBack) {
    constexpr int BackTop = 558;  // the BACK button of help.mnu
    menu->id = MenuId::Help;
    keyBindings = defaultBindings();
    drawMenus();
    const struct {
        int row;
        const char* label;
        const char* keys;
    } rows[] = {{2, "REWIND", "BACKSPACE"}, {4, "WATCH BEST RUN", "V IN LEVEL SELECTION"},
                {5, "BEST TIMES", "T IN LEVEL SELECTION"}, {11, "QUIT", "F10"}};
    for (const auto& r : rows) {
        EXPECT_EQ(textAt(80, keyRowY(r.row), 2, static_cast<int>(std::strlen(r.label))), r.label);
        EXPECT_EQ(textAt(328, keyRowY(r.row), 1, static_cast<int>(std::strlen(r.keys))), r.keys);
    }
    int drawnBelow = 0;
    for (int y = BackTop; y < 600; ++y)
        for (int x = 0; x < 800; ++x) drawnBelow += pixelAt(x, y) != 0;
    EXPECT_EQ(drawnBelow, 0);
}

TEST_F(MenuScreenTest, TheHelpPageSaysWhereAnInstalledGameKeepsProgress) {
    menu->id = MenuId::Help;
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/tester", 1);
    usePlayerFolders({"/home/tester/.config/quarzel", "/home/tester/.local/share/quarzel"});
    drawMenus();
    EXPECT_EQ(textAt(40, ProgressFolderY, 1, 23), "~/.local/share/quarzel ");
    usePlayerFolders({});
    setenv("HOME", home.c_str(), 1);
}

TEST_F(MenuScreenTest, GraphicItemsShowNoMarkAndBackgroundsDrawInFileOrder) {
    giveIconAPicture();
    // The record keeps its animation last, unlike a BACKGROUND line, where it comes first.
    menu->backgrounds[0] = {10, 10, 0, 0, IconRecord};
    menu->backgroundCount = 1;
    menu->items[1].graphic = IconRecord;
    menu->items[1].isButton = Selectable;
    menu->items[1].x = 100;
    menu->items[1].y = 100;
    menu->selected = 1;
    drawMenus();
    EXPECT_EQ(pixelAt(10, 10), iconColour);
    EXPECT_EQ(pixelAt(100, 100), iconColour);
    // A selected text item at x 100 would have its mark at this spot.
    EXPECT_EQ(pixelAt(83, 101), 0u);
}

TEST_F(MenuScreenTest, EveryMenuOfTheChainIsDrawn) {
    addTextItem(1, 100, 100, "A");
    // Linked behind the head, so closeAllMenus in TearDown takes care of it too.
    menu->next = new Menu();
    menu->next->items[2].graphic = TextGraphic;
    menu->next->items[2].x = 300;
    menu->next->items[2].y = 300;
    std::strcpy(menu->next->items[2].text, "B");
    drawMenus();
    // The item was never made selectable, yet its text is drawn, in the font a new item starts
    // with.
    EXPECT_EQ(pixelAt(309, 301), glyphColour(1, 'B'));
}

// The best-times screen names its page once a pack has more than one page of ten.
TEST_F(MenuScreenTest, TheBestTimesScreenNamesItsPageOnlyWhenThereAreSeveral) {
    constexpr int PageLineX = 720 - 16 * 11, PageLineY = 476;
    menu->id = MenuId::TopTen;
    const struct {
        int levels;
        int pagesTurned;
        const char* line;
    } cases[] = {{25, 0, "PAGE 1 OF 3"}, {25, 1, "PAGE 2 OF 3"}, {25, 5, "PAGE 3 OF 3"},
                 {11, 1, "PAGE 2 OF 2"}, {10, 0, "           "}, {0, 0, "           "}};
    for (const auto& c : cases) {
        SDL_FillRect(game.screen, nullptr, 0);
        listOf(c.levels);
        forgetBestTimes();
        showBestTimesAround(0);
        turnBestTimesPage(c.pagesTurned);
        drawRecordTexts();
        EXPECT_EQ(textAt(PageLineX, PageLineY, 1, 11), c.line) << c.levels << " levels, " << c.pagesTurned;
    }
    // The level numbers end one character before the titles, however many digits they have.
    listOf(25);
    showBestTimesAround(12);
    SDL_FillRect(game.screen, nullptr, 0);
    drawRecordTexts();
    EXPECT_EQ(textAt(120 - 16 * 3, 150, 1, 6), "11 L10");
}

// A best run that asked for a hint shows " HINT" after its time in the best-times table;
// one that did not shows its time alone.
TEST_F(MenuScreenTest, TheBestTimesTableMarksABestRunThatAskedForAHint) {
    constexpr int TimeX = 560, FirstRowY = 150, RowHeight = 28;
    constexpr int64_t Steps = 150;  // 3 s
    ScratchFolder folder("qz_menu_");
    menu->id = MenuId::TopTen;
    listOf(2);
    std::snprintf(levelList.fileName, ListFileNameSize, "data/levels_test.txt");
    const bool hinted[] = {true, false};
    for (int i = 0; i < 2; ++i) {
        char* file = levelList.entries[i].file;
        std::snprintf(file, LevelPathSize, "data/level/l%d.dat", i);
        qztest::writeFile(file, "L" + std::to_string(i) + "\n");
        uint64_t hash = 0;
        ASSERT_TRUE(hashLevelFile(file, hash));
        char path[RecordPathSize];
        ASSERT_TRUE(recordWritePathOfEntry(i, path, sizeof path));
        char comments[512];
        recordComments(file, withRuleTimings(hash), Steps, "2027-01-03", comments, sizeof comments, hinted[i]);
        qztest::writeFile(playerFilePath(path, PlayerFileUse::Write), std::string(comments) + "150 R\n");
    }
    forgetBestTimes();
    ASSERT_TRUE(bestTimeOf(0).hinted);
    ASSERT_EQ(bestTimeOf(1).state, RecordState::Kept);
    showBestTimesAround(0);
    drawRecordTexts();
    EXPECT_EQ(textAt(TimeX, FirstRowY, 1, 12), "0:03.00 HINT");
    EXPECT_EQ(textAt(TimeX, FirstRowY + RowHeight, 1, 12), "0:03.00     ");
    forgetBestTimes();
}
