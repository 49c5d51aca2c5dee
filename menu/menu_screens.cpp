// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the open menus every frame: backgrounds, items with their selection mark,
// and what six screens show besides their items.
#include "menu/menu_screens.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/player_files.h"
#include "gfx/animation.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "level/level.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_controls.h"
#include "menu/record_screens.h"
#include "play/game_state.h"
#include "play/key_bindings.h"

namespace {
constexpr double WobblePerMs = 0.01;
constexpr double WobbleSwing = 4.0;
constexpr int WaveAmplitude = 4;
constexpr int TextIndent = 8;       // text starts this far right of its item position
constexpr int MarkOffset = -17;     // the selection mark sits left of the text
constexpr int LevelMarkShift = -37; // the level selection's items sit further right
constexpr int TextFont = 1;
constexpr int SelectedFont = 2;
constexpr int NumberFont = 3;
constexpr int FrameWidth = 3;  // the selection frame of a picture button
constexpr int FrameGap = 2;

constexpr const char* SelectionMark = "&";
constexpr const char* MissingLevelTitle = "MISSING LEVEL FILE";  // a listed file that cannot be read
constexpr const char* SolvedMark = "<";
constexpr const char* PlayableMark = ">";
constexpr const char* LockedMark = "=";

constexpr int LevelMarkX = 200;
constexpr int LevelCursorMarkX = 176;
constexpr int LevelTitleX = 240;
// A bar behind the row under the cursor, across the panel's field.
constexpr int CursorBarX = 160, CursorBarWidth = 560, CursorBarRise = -2, CursorBarHeight = 36;
// WATCH and BEST TIMES stand right of the upper rows (selectlevel.mnu).
constexpr int SideItemsLeft = 560, SideItemsBottom = 274;

struct ScreenText {
    int x, y, font;
    const char* text;
};

// The main menu's bottom line: the keys a new player looks for first.
constexpr const char* WindowKeysHint = "F1 HELP   F10 QUIT   ALT+RETURN FULL SCREEN";
constexpr const char* FullScreenKeysHint = "F1 HELP   F10 QUIT   ALT+RETURN WINDOW";
constexpr int KeysHintFromBottom = 32;
constexpr int MyCavesPackFromBottom = 64;  // below the scenario menu's BACK
constexpr int PackBandMargin = 6, PackBandHeight = 40;
constexpr uint8_t PackBandRed = 16, PackBandGreen = 16, PackBandBlue = 28;

// The key help page: the goal, every key and pad button, and where progress is kept.
constexpr std::array<const char*, 3> GoalLines = {
    "DIG THROUGH THE CAVE AND COLLECT THE CRYSTALS",
    "IT ASKS FOR. MIND FALLING BOULDERS, MONSTERS",
    "AND BOMBS. A SOLVED CAVE OPENS THE NEXT ONE.",
};
struct KeyLine {
    const char* what;
    const char* keys;  // nullptr: the keys come from the bindings
    int action;
};
// Play first, then the level selection's keys, then those that work everywhere.
constexpr std::array<KeyLine, 12> KeyLines = {{
    {"MOVE", nullptr, Action::Up},
    {"RESTART", nullptr, Action::Restart},
    {"REWIND, HINT", "BACKSPACE, HOLD FOR MORE; H", 0},
    {"SAVE, LOAD", "CTRL+S, CTRL+L", 0},
    {"WATCH BEST RUN", "V IN LEVEL SELECTION", 0},
    {"BEST TIMES", "T IN LEVEL SELECTION", 0},
    {"GAME MENU", "ESCAPE", 0},
    {"CONFIRM", "RETURN OR A CLICK", 0},
    {"THIS HELP", nullptr, Action::Help},
    {"VOLUME", "+ AND - (KEYPAD TOO)", 0},
    {"FULL SCREEN", "ALT+RETURN", 0},
    {"QUIT", "F10", 0},
}};
constexpr std::array<const char*, 2> PadLines = {
    "GAMEPAD: D-PAD OR LEFT STICK MOVE, A CONFIRMS,",
    "B GOES BACK, START OPENS THE GAME MENU",
};
constexpr const char* ProgressLine = "SOLVED CAVES AND THE SAVED GAME ARE KEPT IN";
constexpr const char* GameFolderProgress = "DATA/ IN THE GAME FOLDER";
constexpr size_t HelpLineChars = 48;  // what fits between the page's margins
// Twenty lines between the page's title and its BACK button: the key table's rows sit a
// little closer than the text's, and the blocks are parted by a gap.
constexpr int HelpTop = 60;
constexpr int HelpStep = 24;
constexpr int KeyStep = 23;
constexpr int HelpGap = 12;
constexpr int HelpLabelX = 80;
constexpr int HelpKeysX = 328;  // right of the longest label, "WATCH BEST RUN"
constexpr int HelpTextX = 40;

// The credits name the makers as a group, the game's licence and the free libraries it
// stands on.
constexpr std::array<ScreenText, 7> CreditTexts = {{
    {180, 250, SelectedFont, "QUARZEL TEAM:"},
    {220, 278, TextFont, "THE QUARZEL DEVELOPERS"},
    {220, 310, TextFont, "CODE, PICTURES AND SOUND"},
    {180, 200, TextFont, "LICENCE: GNU GPL 3 OR LATER"},
    {180, 360, SelectedFont, "SPECIAL THANKS TO:"},
    {220, 388, TextFont, "SDL, OPENAL SOFT, LZO"},
    {220, 420, TextFont, "FLUIDSYNTH AND FREEALUT"},
}};

constexpr std::array<ScreenText, 2> EndOfLevelTexts = {{
    {120, 150, 0, "GREAT! YOU ARE A MASTER PROSPECTOR!"},
    {120, 200, 0, "& PRESS A KEY TO START NEXT LEVEL &"},
}};

constexpr std::array<ScreenText, 2> EndOfGameTexts = {{
    {260, 160, 0, "CONGRATULATIONS!"},
    {248, 180, 0, "WONDERFUL! YOU HAVE"},
}};
// The pack just finished, by scenario number: other packs may still wait.
constexpr std::array<const char*, 8> FinishedPackLines = {
    "FINISHED THE PACK!",         "FINISHED THE EASY PACK!",   "FINISHED THE MEDIUM PACK!",
    "FINISHED THE HARD PACK!",    "FINISHED EXTRA PACK 1!",    "FINISHED EXTRA PACK 2!",
    "FINISHED EXTRA PACK 3!",     "FINISHED YOUR OWN CAVES!",
};
constexpr int FinishedPackY = 200;

constexpr int VolumeItem = 4;
constexpr int VolumeValueShift = 170;

constexpr int HelpLineHeight = 40;
constexpr int HelpIconShiftX = -20;
constexpr int HelpIconShiftY = -29;
constexpr int HelpTextShiftY = -25;

// Level titles and help texts keep their line feed; it is not drawn.
int visibleLength(const char* text, size_t capacity) {
    int n = static_cast<int>(strnlen(text, capacity));
    return (n > 0 && text[n - 1] == '\n') ? n - 1 : n;
}

// A font of 0 leaves the current font, as the end-of-level texts ask.
template <size_t N>
void drawTexts(const std::array<ScreenText, N>& texts) {
    for (const ScreenText& t : texts) {
        if (t.font) selectFont(t.font);
        drawText(t.x, t.y, "%s", t.text);
    }
    selectFont(TextFont);
}

// Backgrounds are stepped every frame, so their spinning crystals and stars move.
void drawBackgrounds(const Menu& menu) {
    for (int i = 0; i < menu.backgroundCount && i < MenuBackgroundCount; ++i) {
        const MenuBackground& b = menu.backgrounds[i];
        advanceAnimation(b.animation);
        drawAnimation(b.animation, b.x, b.y);
    }
}

// A picture button (a picture, or a hot spot without text over a background picture)
// shows its selection as a glowing frame around its box, pulsing with the menu's wobble.
void drawSelectionFrame(int x, int y, int w, int h, int wobble) {
    const int glow = 200 + 12 * wobble;
    for (int k = 0; k < FrameWidth; ++k) {
        uint8_t r = 255, g = static_cast<uint8_t>(glow - 40 * k), b = static_cast<uint8_t>(60 + 30 * k);
        int fx = x - FrameGap - k, fy = y - FrameGap - k, fw = w + 2 * (FrameGap + k), fh = h + 2 * (FrameGap + k);
        fillScreenRect(fx, fy, fw, 1, r, g, b);
        fillScreenRect(fx, fy + fh - 1, fw, 1, r, g, b);
        fillScreenRect(fx, fy, 1, fh, r, g, b);
        fillScreenRect(fx + fw - 1, fy, 1, fh, r, g, b);
    }
}

bool isPictureButton(const MenuItem& item) {
    if (item.isButton != Selectable) return false;
    return (item.graphic > 0 && !item.isTextItem()) || item.text[0] == '\0';
}

void drawTextItem(const Menu& menu, int index, int px, int py, int wobble) {
    const MenuItem& item = menu.items[index];
    if (menu.selected >= 1 && menu.selected == index) {
        int m = menu.id == MenuId::SelectLevel ? wobble + LevelMarkShift : wobble;
        selectFont(SelectedFont);
        drawText(px + m + MarkOffset, py, "%s", SelectionMark);
        drawWaveText(px + TextIndent, py, WaveAmplitude, "%s", item.text);
    } else {
        selectFont(item.font);
        drawText(px + TextIndent, py, "%s", item.text);
    }
    selectFont(TextFont);
}

// An item without a graphic but with a text (a text set by the game) reads as a text item.
void drawItems(const Menu& menu, int wobble) {
    for (int i = 0; i < MenuItemCount; ++i) {
        const MenuItem& item = menu.items[i];
        if (item.text[0] == '\0' && (item.graphic < 0 || item.isTextItem())) continue;  // a hot spot
        int px = menu.x + item.x, py = menu.y + item.y;
        if (item.isTextItem() || item.graphic < 0) drawTextItem(menu, i, px, py, wobble);
        else drawAnimation(item.graphic, px, py);
    }
    if (menu.selected < FirstSelectableItem || menu.selected > LastItem) return;
    const MenuItem& chosen = menu.items[menu.selected];
    if (!isPictureButton(chosen)) return;
    int w = chosen.width, h = chosen.height;
    if (chosen.graphic > 0 && !chosen.isTextItem() && w == 0) {
        w = animationWidth(chosen.graphic), h = animationHeight(chosen.graphic);
    }
    drawSelectionFrame(menu.x + chosen.x, menu.y + chosen.y, w, h, wobble);
}

const char* levelMark(int i) {
    if (levelList.entries[i].solved) return SolvedMark;
    return isLevelOpen(i) ? PlayableMark : LockedMark;
}

// The row's text, "12. TITLE", cut with ".." where it would run into what stands right of
// it: the best time, or on the upper rows the WATCH and BEST TIMES items.
std::string rowText(int i, int y) {
    const char* title = levelList.entries[i].missing ? MissingLevelTitle : levelList.entries[i].title;
    char text[LevelTitleSize + 8];
    std::snprintf(text, sizeof text, "%d. %.*s", i + 1, visibleLength(title, LevelTitleSize), title);
    int right = selectionTimeShown(i) ? selectionTimeX() : y < SideItemsBottom ? SideItemsLeft : CursorBarX + CursorBarWidth;
    size_t fits = static_cast<size_t>((right - LevelTitleX) / GlyphAdvance - 1);
    std::string row = text;
    if (row.size() > fits) row = row.substr(0, fits - 2) + "..";
    return row;
}

// Rows outside the list stay empty, so an empty list draws no entry at all.
void drawLevelRows(int wobble) {
    for (int row = 0; row < static_cast<int>(LevelRowY.size()); ++row) {
        int i = levelShownAtRow(row);
        if (!isListedLevel(i)) continue;
        int y = LevelRowY[row];
        std::string text = rowText(i, y);
        if (i == levelList.cursor) fillScreenRect(CursorBarX, y + CursorBarRise, CursorBarWidth, CursorBarHeight, 46, 54, 96);
        drawText(LevelMarkX, y, "%s", levelMark(i));
        if (i == levelList.cursor) {
            drawText(LevelCursorMarkX + wobble, y, "%s", SelectionMark);
            selectFont(SelectedFont);
            drawWaveText(LevelTitleX, y, WaveAmplitude, "%s", text.c_str());
            selectFont(TextFont);
        } else {
            drawText(LevelTitleX, y, "%s", text.c_str());
        }
    }
}

void drawVolumeValue(const Menu& menu) {
    const MenuItem& item = menu.items[VolumeItem];
    selectFont(NumberFont);
    drawText(menu.x + item.x + VolumeValueShift, menu.y + item.y, "%d", game.volume);
    selectFont(0);
}

// The moves read as one line: "ARROWS OR W A S D" for the keys a game is shipped with.
std::string moveKeys(int slot) {
    constexpr std::array<int, 4> Order = {Action::Up, Action::Left, Action::Down, Action::Right};
    std::string text;
    for (int action : Order) {
        char name[KeyNameSize];
        keyName(keyBindings.keys[action][slot], name);
        if (!name[0]) continue;
        if (!text.empty()) text += ' ';
        text += name;
    }
    return text == "UP LEFT DOWN RIGHT" ? "ARROWS" : text;
}

std::string boundKeys(int action) {
    std::string first, second;
    if (action == Action::Up) {
        first = moveKeys(0);
        second = moveKeys(1);
    } else {
        char a[KeyNameSize], b[KeyNameSize];
        keyName(keyBindings.keys[action][0], a);
        keyName(keyBindings.keys[action][1], b);
        first = a;
        second = b;
    }
    std::string text = second.empty() ? first : first + " OR " + second;
    return action == Action::Restart ? text + " TWICE" : text;
}

// Where the player's files are: the game folder, or (installed) the player's data folder,
// with the home folder as "~" and a path too long for the page cut at its front.
std::string progressFolder() {
    const PlayerFolders& folders = playerFolders();
    if (!folders.inUse()) return GameFolderProgress;
    std::string path = folders.data;
    const char* home = std::getenv("HOME");
    size_t homeLength = home ? std::strlen(home) : 0;
    if (homeLength > 0 && path.compare(0, homeLength, home) == 0) path = "~" + path.substr(homeLength);
    if (path.size() > HelpLineChars) path = "..." + path.substr(path.size() - (HelpLineChars - 3));
    return path;
}

template <size_t N>
int drawHelpLines(const std::array<const char*, N>& lines, int y) {
    for (const char* line : lines) {
        drawText(HelpTextX, y, "%s", line);
        y += HelpStep;
    }
    return y + HelpGap;
}

void drawKeysHint() {
    const char* hint = game.fullscreen ? FullScreenKeysHint : WindowKeysHint;
    int width = GlyphAdvance * static_cast<int>(std::strlen(hint));
    selectFont(SelectedFont);
    drawText((game.screenWidth - width) / 2, game.screenHeight - KeysHintFromBottom, "%s", hint);
    selectFont(TextFont);
}

void drawKeyHelp() {
    selectFont(TextFont);
    int y = drawHelpLines(GoalLines, HelpTop);
    for (const KeyLine& line : KeyLines) {
        std::string keys = line.keys ? line.keys : boundKeys(line.action);
        selectFont(SelectedFont);
        drawText(HelpLabelX, y, "%s", line.what);
        selectFont(TextFont);
        drawText(HelpKeysX, y, "%s", keys.c_str());
        y += KeyStep;
    }
    y = drawHelpLines(PadLines, y + HelpGap);
    drawText(HelpTextX, y, "%s", ProgressLine);
    drawText(HelpTextX, y + HelpStep, "%s", progressFolder().c_str());
}

void drawEndOfGame() {
    drawTexts(EndOfGameTexts);
    int n = game.scenario >= 0 && game.scenario < static_cast<int>(FinishedPackLines.size()) ? game.scenario : 0;
    const char* line = FinishedPackLines[n];
    drawText((game.screenWidth - GlyphAdvance * static_cast<int>(std::strlen(line))) / 2, FinishedPackY, "%s", line);
}

// The player's own pack under the packs, by the title and author its maker gave it.
void drawMyCavesPack() {
    const PackInfo& pack = myCavesPack();
    if (!pack.title[0] && !pack.author[0]) return;
    std::string line = std::string("MY CAVES: ") + (pack.title[0] ? pack.title.data() : "UNTITLED");
    if (pack.author[0]) line += std::string(" BY ") + pack.author.data();
    size_t fits = static_cast<size_t>(game.screenWidth / GlyphAdvance - 2);
    if (line.size() > fits) line = line.substr(0, fits - 2) + "..";
    int width = GlyphAdvance * static_cast<int>(line.size());
    int x = (game.screenWidth - width) / 2, y = game.screenHeight - MyCavesPackFromBottom;
    // On a band of its own, so the cave behind the menu does not show through the letters.
    fillScreenRect(x - PackBandMargin, y - PackBandMargin, width + 2 * PackBandMargin, PackBandHeight, PackBandRed,
                   PackBandGreen, PackBandBlue);
    drawText(x, y, "%s", line.c_str());
}

void drawScreenContent(const Menu& menu, int wobble) {
    switch (menu.id) {
    case MenuId::SelectScenario: drawMyCavesPack(); break;
    case MenuId::SelectLevel: drawLevelRows(wobble); break;
    case MenuId::Main: drawKeysHint(); break;
    case MenuId::About: drawTexts(CreditTexts); break;
    case MenuId::EndOfLevel: drawTexts(EndOfLevelTexts); break;
    case MenuId::EndOfGame: drawEndOfGame(); break;
    case MenuId::Options: drawVolumeValue(menu); break;
    case MenuId::Controls: drawControlsPrompt(menu); break;
    case MenuId::Help: drawKeyHelp(); break;
    case MenuId::GameHelp:
        if (game.level()) drawLevelHelp();
        break;
    default: break;
    }
}


void drawMenu(const Menu& menu) {
    int wobble = menuWobble();
    drawBackgrounds(menu);
    drawItems(menu, wobble);
    drawScreenContent(menu, wobble);
}
}  // namespace

int levelShownAtRow(int row) {
    int centre = levelList.shownAround >= 0 ? levelList.shownAround : levelList.cursor;
    return centre - LevelRowsBelowCursor + row;
}

int levelRowAt(int x, int y) {
    if (x < CursorBarX || x >= CursorBarX + CursorBarWidth) return -1;
    for (int row = 0; row < static_cast<int>(LevelRowY.size()); ++row) {
        int top = LevelRowY[row] + CursorBarRise;
        if (y >= top && y < top + CursorBarHeight) return row;
    }
    return -1;
}

int menuWobble() { return static_cast<int>(std::sin(game.now * WobblePerMs) * WobbleSwing); }

void drawMenus() {
    for (const Menu* m = game.menu; m; m = m->next) drawMenu(*m);
}

void drawLevelHelp() {
    const Level* level = game.level();
    if (!level) return;
    int n = level->helpLineCount;
    if (n < 0) n = 0;
    if (n > MaxHelpLines) n = MaxHelpLines;
    int y0 = (game.screenHeight - HelpLineHeight * n) / 2;
    for (int k = 0; k < n; ++k) {
        const HelpLine& line = level->helpLines[k];
        const char* text = line.text.data();
        int length = static_cast<int>(strnlen(text, HelpTextSize));
        int cx = (game.screenWidth - GlyphAdvance * length + GlyphAdvance) / 2;
        if (line.icon != 0) drawAnimation(line.icon, cx + HelpIconShiftX, y0 + HelpIconShiftY + HelpLineHeight * k);
        else drawText(cx, y0 + HelpTextShiftY + HelpLineHeight * k, "%.*s", visibleLength(text, HelpTextSize), text);
    }
}
