// SPDX-License-Identifier: GPL-3.0-or-later
// Reading menu files: keywords, item texts, backgrounds, selection after reading,
// the menu files by id, and files that say more than the record can hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menu/menu.h"
#include "menu/menu_options.h"
#include "tests/menu/menu_fixture.h"

using namespace menutest;

namespace {
// An empty fixture that gives these tests their own suite name while keeping the helpers of
// MenuTest. Most tests hand a menu text to loadMenu and check the Menu it fills; the others go
// through openMenu, menuFileFor or a Menu of their own.
struct MenuFileTest : MenuTest {};
}  // namespace

TEST_F(MenuFileTest, ReadsEveryKeywordOfAFullMenu) {
    Menu& m = loadMenu(
        "MENU 1\n"
        "MENUTYPE 1\n"
        "POSITION 100 120\n"
        "BACKGROUND 180 120 90 7 8\n"
        "BUTTON 1 10 20 0\n"
        "SIZE 300 32\n"
        "NAME PLAY\n"
        "ACTIVE 1\n"
        "FONT 3\n"
        "SELECTED 1\n"
        "BUTTON 2 10 60 190\n"
        "END\n");
    EXPECT_EQ(m.type, 1);
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 120);
    ASSERT_EQ(m.backgroundCount, 1);
    // BACKGROUND gives its five numbers in the order animation, x, y and two extras, so "180 120
    // 90 7 8" must land in the fields in just that order.
    EXPECT_EQ(m.backgrounds[0].animation, 180);
    EXPECT_EQ(m.backgrounds[0].x, 120);
    EXPECT_EQ(m.backgrounds[0].y, 90);
    EXPECT_EQ(m.backgrounds[0].extra1, 7);
    EXPECT_EQ(m.backgrounds[0].extra2, 8);
    const MenuItem& play = m.items[1];
    // BUTTON names the item first, then x, y and graphic: "1 10 20 0" puts item 1 at (10, 20) with
    // graphic 0. The lines up to the next BUTTON then fill in the same item.
    EXPECT_EQ(play.x, 10);
    EXPECT_EQ(play.y, 20);
    EXPECT_EQ(play.graphic, 0);
    EXPECT_EQ(play.width, 300);
    EXPECT_EQ(play.height, 32);
    EXPECT_STREQ(play.text, "PLAY");
    EXPECT_EQ(play.active, 1);
    EXPECT_EQ(play.font, 3);
    EXPECT_EQ(play.isButton, Selectable);
    EXPECT_EQ(m.items[2].graphic, 190);
    EXPECT_EQ(m.items[2].font, 1);  // FONT belongs to the item of the BUTTON line before it
    // No BUTTON line names item 3, so it keeps the state of an unused table entry.
    EXPECT_EQ(m.items[3].isButton, NotSelectable);
    EXPECT_EQ(m.selected, 1);
}

// END stops the reading at once, so the BUTTON and NAME behind it must leave no trace. The loop
// walks the whole table, item 1 included.
TEST_F(MenuFileTest, EndOnTheFirstLineGivesAnEmptyMenu) {
    Menu& m = loadMenu("END\nBUTTON 1 0 0 0\nNAME LOST\n");
    EXPECT_EQ(m.selected, 0);
    EXPECT_EQ(m.backgroundCount, 0);
    for (const MenuItem& item : m.items) {
        EXPECT_EQ(item.isButton, NotSelectable);
        EXPECT_EQ(item.text[0], '\0');
    }
}

// Item 0 can carry a text but stays out of the selection, even though its BUTTON line comes first
// in the file. That leaves item 2 as the only choice, and a step either way wraps back onto it.
TEST_F(MenuFileTest, ItemZeroIsNeverSelected) {
    Menu& m = loadMenu("BUTTON 0 0 0 0\nNAME TITLE\nBUTTON 2 0 40 0\nNAME ONLY\nEND\n");
    EXPECT_EQ(m.selected, 2);
    EXPECT_STREQ(m.items[0].text, "TITLE");
    m.selected = 2;
    EXPECT_EQ(m.nextSelectable(), 2);
    EXPECT_EQ(m.prevSelectable(), 2);
}

TEST_F(MenuFileTest, NameTakesTheLineAfterOneBlankWithoutItsLineFeed) {
    struct Case {
        std::string nameLine;
        const char* text;
    } cases[] = {
        {"NAME  TWO BLANKS\n", " TWO BLANKS"},
        {"NAME 100% SURE\n", "100% SURE"},
        {"NAME \n", "OLD"},   // nothing after the blank: the text stays
        {"NAME\n", "OLD"},
        {"NAMES X\n", "OLD"},  // another word altogether
    };
    for (const Case& c : cases) {
        // The item is named OLD first, so a line that is ignored can be told from one that clears
        // the text.
        Menu& m = loadMenu("BUTTON 1 0 0 0\nNAME OLD\n" + c.nameLine + "END\n");
        EXPECT_STREQ(m.items[1].text, c.text) << c.nameLine;
        closeAllMenus();
    }
}

TEST_F(MenuFileTest, NameLongerThan79IsCutAndItsRestReadAsALine) {
    // The second read of the long line starts "AFONT 3", another word than FONT.
    Menu& m = loadMenu("BUTTON 1 0 0 0\nNAME " + std::string(75, 'A') + "FONT 3\nEND\n");
    // the 79-character read holds "NAME " and 74 letters; its last one is dropped with it
    EXPECT_EQ(std::strlen(m.items[1].text), 73u);
    EXPECT_EQ(std::string(m.items[1].text), std::string(73, 'A'));
    EXPECT_EQ(m.items[1].font, 1);  // "AFONT 3" starts with another word
    closeAllMenus();

    // "NAME " and 74 letters make exactly 79 characters, so the read is full before it reaches the
    // line feed. The last B is dropped in its place and 73 remain, but here FONT 2 still starts a
    // line of its own and takes effect.
    Menu& cut = loadMenu("BUTTON 1 0 0 0\nNAME " + std::string(74, 'B') + "\nFONT 2\nEND\n");
    EXPECT_EQ(std::string(cut.items[1].text), std::string(73, 'B'));
    EXPECT_EQ(cut.items[1].font, 2);  // the lone line feed read on its own changes nothing
}

TEST_F(MenuFileTest, BackgroundsAppendInFileOrderUpToFifteen) {
    std::string text;
    for (int i = 0; i < 17; ++i) text += "BACKGROUND " + std::to_string(180 + i) + " " + std::to_string(i) + " 0 0 0\n";
    Menu& m = loadMenu(text + "END\n");
    ASSERT_EQ(m.backgroundCount, MenuBackgroundCount);
    EXPECT_EQ(m.backgrounds[0].animation, 180);
    EXPECT_EQ(m.backgrounds[1].animation, 181);
    // Each line's x is its index in the file, so x 14 in the last slot shows that the two surplus
    // lines (195 and 196) were dropped and did not overwrite it.
    EXPECT_EQ(m.backgrounds[14].x, 14);
}

// The first four lines come before any BUTTON, so there is no current item for them to change.
// BUTTON 10 and BUTTON -1 lie outside the table, and the NAME after the former must not land on
// some other item.
TEST_F(MenuFileTest, LinesThatNeedAnItemOrNameOneOutsideTheTableChangeNothing) {
    Menu& m = loadMenu(
        "NAME EARLY\nSIZE 5 5\nFONT 3\nACTIVE 4\n"
        "BUTTON 10 1 1 0\nNAME TEN\nBUTTON -1 1 1 0\n"
        "BUTTON 3 7\n"  // numbers that are missing leave their fields as they were
        "POSITION x y\nMENUTYPE\n"
        "  BUTTON 4 0 0 0\n"  // a keyword is matched from the first column
        "END\n");
    for (int i = 0; i < MenuItemCount; ++i) {
        // "BUTTON 3 7" names a valid item and is accepted, so item 3 is checked on its own below.
        if (i == 3) continue;
        EXPECT_EQ(m.items[i].isButton, NotSelectable) << i;
        EXPECT_EQ(m.items[i].text[0], '\0') << i;
        EXPECT_EQ(m.items[i].font, 1) << i;
    }
    // Only x was given. The fields y and graphic keep their starting values, yet the item counts
    // as a button and becomes the selection.
    EXPECT_EQ(m.items[3].x, 7);
    EXPECT_EQ(m.items[3].y, 0);
    EXPECT_EQ(m.items[3].graphic, NoGraphic);
    EXPECT_EQ(m.selected, 3);
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.type, 0);
}

// Running out of lines closes the menu just as END does: the selection is still set, here to item
// 5.
TEST_F(MenuFileTest, AFileWithoutEndStopsAtItsEnd) {
    Menu& m = loadMenu("BUTTON 5 0 0 0\nNAME LAST");
    EXPECT_EQ(m.selected, 5);
    EXPECT_STREQ(m.items[5].text, "LAS");  // the last character stands where the line feed would
}

TEST_F(MenuFileTest, AMissingFileGivesAnEmptyMenu) {
    Menu m;
    // The capture has to start before load, which prints its message while it runs; fetching the
    // text also ends the capture.
    testing::internal::CaptureStdout();
    m.load("data/menu/none.mnu");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: I cannot read menu file data/menu/none.mnu\n");
    EXPECT_EQ(m.selected, 0);
}

TEST_F(MenuFileTest, TheMenuLineDecidesThePreparationButTheOpenerKeepsItsId) {
    // MENU 16 is the number of the options menu, placed here in the file read for the main menu.
    // The file never names the Figure item, so its text below can only come from the options'
    // preparation, while the id stays the one given to openMenu.
    writeFile(dir / "data/menu/main.mnu", "MENU 16\nBUTTON 1 0 0 0\nNAME FROM FILE\nEND\n");
    game.playerFigure = 1;
    openMenu(MenuId::Main);
    ASSERT_NE(game.menu, nullptr);
    EXPECT_EQ(game.menu->id, MenuId::Main);
    EXPECT_STREQ(game.menu->items[OptionItem::Figure].text, "PLAYER: WOMAN");
}

TEST_F(MenuFileTest, EachIdReadsItsFileAndEveryOtherIdTheGameOverFile) {
    struct Case {
        int id;
        const char* file;
    } cases[] = {
        {1, "data/menu/main.mnu"},          {2, "data/menu/quit.mnu"},
        {3, "data/menu/gameover.mnu"},      {4, "data/menu/player.mnu"},
        {5, "data/menu/selectscenario.mnu"}, {6, "data/menu/newgame.mnu"},
        {7, "data/menu/game.mnu"},          {8, "data/menu/endoflevel.mnu"},
        {9, "data/menu/endofgame.mnu"},     {10, "data/menu/topten.mnu"},
        {11, "data/menu/levelcode.mnu"},    {12, "data/menu/help.mnu"},
        {13, "data/menu/newtopscore.mnu"},  {14, "data/menu/about.mnu"},
        {15, "data/menu/selectlevel.mnu"},  {16, "data/menu/option.mnu"},
        {18, "data/menu/gamehelp.mnu"},     {17, "data/menu/controls.mnu"},
        {0, "data/menu/gameover.mnu"},      {-4, "data/menu/gameover.mnu"},
        {99, "data/menu/gameover.mnu"},
    };
    // The ids 0, -4 and 99 lie outside 1 to 18 and share the file of id 3, so an unknown id still
    // yields a path that can be read.
    for (const Case& c : cases) EXPECT_STREQ(menuFileFor(c.id), c.file) << c.id;
}

TEST_F(MenuFileTest, EveryGameMenuFileExistsAndEndsWithEnd) {
    for (int id = 1; id <= 18; ++id) {
        // These are the game's own files in the source tree, not ones a test has written.
        fs::path file = fs::path(QZ_SOURCE_DIR) / menuFileFor(id);
        std::string text = readFile(file);
        // The line feeds on both sides demand an END alone on its line, from the first column and
        // with a line feed after it.
        EXPECT_NE(text.find("\nEND\n"), std::string::npos) << file;
    }
}

TEST_F(MenuFileTest, ReleasingAChainFreesEveryMenuBehindTheHead) {
    Menu head;
    // The head lives on the stack while the menus behind it are allocated with new: releaseChain
    // must delete those two, leave the head itself alone and clear its next pointer.
    head.next = new Menu();
    head.next->next = new Menu();
    head.releaseChain();
    EXPECT_EQ(head.next, nullptr);  // AddressSanitizer builds see a leak or a double free here
}

TEST_F(MenuFileTest, HugePositionsAndSizesAreBoundedSoTheirSumsCannotOverflow) {
    Menu& m = loadMenu(
        "POSITION 2147483647 -2147483648\n"
        "BUTTON 1 2147483647 2147483647 0\n"
        "SIZE 2147483647 2147483647\n"
        "BACKGROUND 1 -2147483648 2147483647\n"
        "END\n");
    // With each value within 100000 either way, a sum such as menu x + item x + width reaches at
    // most 300000, far inside 32 bits; adding even 1 to 2147483647 would overflow a signed int.
    for (int32_t v : {m.x, m.y, m.items[1].x, m.items[1].y, m.items[1].width, m.items[1].height,
                      m.backgrounds[0].x, m.backgrounds[0].y}) {
        EXPECT_LE(v, 100000);
        EXPECT_GE(v, -100000);
    }
    EXPECT_GT(m.x, 0);  // the sign stays: far off to the right is still off to the right
    EXPECT_LT(m.y, 0);
}
