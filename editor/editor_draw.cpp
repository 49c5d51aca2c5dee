// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's pictures. Text uses the game's fonts (16 pixels a character, 32 high).
#include "editor/editor_draw.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/editor_session.h"
#include "gfx/animation.h"
#include "gfx/font.h"
#include "gfx/level_draw.h"
#include "gfx/video.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/level_file.h"
#include "menu/level_list.h"
#include "play/current_level.h"
#include "play/game_state.h"
#include "play/notice.h"
#include "record/best_times.h"
#include "record/record_file.h"

namespace {
constexpr int ScreenWidth = 800, ScreenHeight = 600;
constexpr int LineHeight = 34;
constexpr int TextX = 16;
constexpr int MarkWidth = 3;
constexpr int PanelFont = 1, HeadFont = 2;
constexpr int StripTextX = StripCells * CellSize + 12;
constexpr int LowerRowsFrom = GridRows - 3;
constexpr int VisibleHelpLines = 5;
constexpr int VisibleListRows = 12;
constexpr int PointerPicture = 2;
constexpr int PageTop = 40;       // below the page's heading
constexpr int KeyLineY = 564;     // the line of keys, or a message, at the foot of a page
constexpr int ListGap = 8;
constexpr int DialogX = 100, DialogY = 250, DialogWidth = 600, DialogHeight = 100, DialogMargin = 40, DialogTextTop = 20;
constexpr int PreviewX = 400, PreviewColumns = 6;  // the tile set's pictures beside GRAPHIC
constexpr int HelpIconX = 720;
constexpr int SettingsTop = 44;
constexpr int GraphicRow = 3;
constexpr int SettingsFields = 7;
constexpr int StripOpacity = 176;  // of 255: the cells beneath show through
constexpr int LineChars = (ScreenWidth - 2 * TextX) / GlyphAdvance;
constexpr int RunTimeSize = 16;

struct Colour {
    uint8_t r, g, b;
};
constexpr Colour Panel{16, 16, 28}, CellGround{44, 44, 60}, Cursor{255, 230, 40}, Mark{240, 40, 40}, Target{40, 220, 240},
    Chosen{255, 255, 255}, Anchor{120, 255, 120}, Selection{250, 140, 250};

// Writes w pixels of each row with no bounds check, so the caller must have clipped the box and
// locked the surface. Rows advance by pitch, which may be larger than the pixels of a row, while x
// is scaled by the pixel size.
template <typename Pixel>
void storeBox(SDL_Surface* s, int x, int y, int w, int h, Uint32 value) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * static_cast<int>(sizeof(Pixel));
    for (int r = 0; r < h; ++r, row += s->pitch) std::fill_n(reinterpret_cast<Pixel*>(row), w, static_cast<Pixel>(value));
}

// Plain stores into the screen, as the screen is cleared: SDL's fill costs far more for the
// many small boxes of the editor's pages.
void fillBox(int x, int y, int w, int h, Colour c) {
    // This is whichever surface game.screen points at: drawStrip points it at the strip for a
    // while, so the limits come from s and not from ScreenWidth and ScreenHeight.
    SDL_Surface* s = game.screen;
    if (!s) return;
    // The far edges are taken before x and y are clamped, so a box hanging over the left edge
    // loses that part: x -10 with w 30 gives x1 20, and 20 pixels are drawn from 0.
    int x1 = std::min(x + w, static_cast<int>(s->w)), y1 = std::min(y + h, static_cast<int>(s->h));
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x >= x1 || y >= y1) return;
    Uint32 value = SDL_MapRGB(s->format, c.r, c.g, c.b);
    int bytes = s->format->BytesPerPixel;
    // Pixels of other sizes, 3 bytes say, go to SDL_FillRect, as does a surface that cannot be
    // locked. The size is tested first, so this path leaves no lock behind.
    if ((bytes != 2 && bytes != 4) || SDL_LockSurface(s) != 0) {
        SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(x1 - x), static_cast<Uint16>(y1 - y)};
        SDL_FillRect(s, &r, value);
        return;
    }
    if (bytes == 2) storeBox<Uint16>(s, x, y, x1 - x, y1 - y, value);
    else storeBox<Uint32>(s, x, y, x1 - x, y1 - y, value);
    SDL_UnlockSurface(s);
}

void frameBox(int x, int y, int w, int h, Colour c) {
    fillBox(x, y, w, MarkWidth, c);
    fillBox(x, y + h - MarkWidth, w, MarkWidth, c);
    fillBox(x, y, MarkWidth, h, c);
    fillBox(x + w - MarkWidth, y, MarkWidth, h, c);
}

void frameCell(int col, int row, Colour c) { frameBox(col * CellSize, row * CellSize, CellSize, CellSize, c); }

// A lift's picture is two cells tall and starts in the cell above its own: a palette cell
// shows its lower half, clipped, so it never reaches into the entry above.
void drawGridPicture(uint8_t byte, int graphicSet, int x, int y) {
    int picture = pictureFor(byte, graphicSet);
    if (picture < 0) return;
    if (picture != Kind::LiftLowered || !game.screen) return drawAnimation(picture, x, y, pictureFrameFor(byte));
    SDL_Rect cell{static_cast<Sint16>(x), static_cast<Sint16>(y), CellSize, CellSize};
    // Drawn one cell higher, the tall picture has its lower half in this cell, and the clip cuts
    // the upper half. Passing nullptr afterwards opens the clip to the whole surface again;
    // without that, later drawing would stay confined to this cell.
    SDL_SetClipRect(game.screen, &cell);
    drawAnimation(picture, x, y - CellSize, pictureFrameFor(byte));
    SDL_SetClipRect(game.screen, nullptr);
}

// The start cells are drawn with the standing figure; the preview level has no player.
void drawStarts(const EditorSession& s) {
    for (int i = 0; i < CellCount; ++i)
        if (s.cave.grid[i] == StartCellChar) drawGridPicture(StartCellChar, 0, i % GridColumns * CellSize, i / GridColumns * CellSize);
}

void drawTargets(const EditorSession& s) {
    for (int i = 0; i < CellCount; ++i) {
        // A target may belong to a cell that holds no teleporter, since readTeleport stores it
        // whatever the byte there, so both are checked.
        const TeleportTarget& t = s.cave.targets[i];
        if (!t.isSet() || s.cave.grid[i] != TeleporterChar) continue;
        frameCell(t.col, t.row, Target);
    }
    if (s.teleporterCol >= 0) frameCell(s.teleporterCol, s.teleporterRow, Target);
}

void drawFindingMarks(const EditorSession& s) {
    for (int i = 0; i < s.findings.count; ++i) {
        const Finding& f = s.findings.items[i];
        if (f.col != NoCell) frameCell(f.col, f.row, Mark);
    }
}

// The strip is drawn apart and laid over the cave see-through, so the row under it (a
// border row) stays in sight while drawing.
SDL_Surface* stripSurface() {
    // Built on first use and kept between frames; a change of the screen's depth frees it and
    // builds another. If creation fails, strip stays null, so the next call tries again and
    // drawStrip draws straight onto the screen meanwhile.
    static SDL_Surface* strip = nullptr;
    SDL_Surface* screen = game.screen;
    if (!screen) return nullptr;
    if (strip && strip->format->BitsPerPixel == screen->format->BitsPerPixel) return strip;
    if (strip) SDL_FreeSurface(strip);
    const SDL_PixelFormat* f = screen->format;
    // The screen's own masks give the strip the same pixel format as the screen. The alpha mask is
    // 0, so the opacity set below applies to the surface as a whole, not pixel by pixel.
    strip = SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, StripHeight, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
    if (strip) SDL_SetAlpha(strip, SDL_SRCALPHA, StripOpacity);
    return strip;
}

void drawStripContent(const EditorSession& s, int y);

// The cells a line or box from its first corner to the cursor would paint.
void drawShapePreview(const EditorSession& s) {
    if (s.anchorCol < 0) return;
    static EditorCave shape;  // large: one preview at a time
    // Clearing the grid is enough, because the loop below reads nothing else of shape. The cells
    // come from EditorCave's own paintLine and paintRectangle, which take the corners in any
    // order.
    shape.grid.fill(EmptyCellChar);
    // Serves as a mark in the scratch grid alone; it must differ from EmptyCellChar, or every cell
    // would count as marked and be framed.
    constexpr uint8_t Marked = '#';
    if (s.tool == EditorTool::Line) shape.paintLine(s.anchorCol, s.anchorRow, s.cursorCol, s.cursorRow, Marked);
    else if (s.tool == EditorTool::FilledBox)
        for (int r = std::min(s.anchorRow, s.cursorRow); r <= std::max(s.anchorRow, s.cursorRow); ++r)
            shape.paintLine(s.anchorCol, r, s.cursorCol, r, Marked);
    else shape.paintRectangle(s.anchorCol, s.anchorRow, s.cursorCol, s.cursorRow, Marked);
    for (int i = 0; i < CellCount; ++i)
        if (shape.grid[i] == Marked) frameCell(i % GridColumns, i / GridColumns, Anchor);
}

void drawSelection(const EditorSession& s) {
    if (!s.hasSelection()) return;
    int left = std::min(s.selCol0, s.selCol1), top = std::min(s.selRow0, s.selRow1);
    int cols = std::abs(s.selCol1 - s.selCol0) + 1, rows = std::abs(s.selRow1 - s.selRow0) + 1;
    frameBox(left * CellSize, top * CellSize, cols * CellSize, rows * CellSize, Selection);
}

void drawStrip(const EditorSession& s) {
    SDL_Surface* screen = game.screen;
    SDL_Surface* strip = stripSurface();
    if (!strip) return drawStripContent(s, stripY(s));
    // fillBox and the lift's clipping work on game.screen, so it is swapped for the strip while
    // the content is drawn, at y 0 there. It must be put back before anything else draws, or the
    // rest of the frame would land in the strip.
    game.screen = strip;
    drawStripContent(s, 0);
    game.screen = screen;
    SDL_Rect to{0, static_cast<Sint16>(stripY(s)), ScreenWidth, StripHeight};
    SDL_BlitSurface(strip, nullptr, screen, &to);
}

void drawStripContent(const EditorSession& s, int y) {
    fillBox(0, y, ScreenWidth, StripHeight, Panel);
    int chosen = paletteIndexOf(s.chosen);
    // The chosen entry is put in the middle cell with its neighbours in palette order around it;
    // stripEntryAt repeats this sum for clicks, so the two must change together.
    int first = chosen - StripCells / 2;
    for (int k = 0; k < StripCells; ++k) {
        // Adding PaletteSize before the remainder keeps the index from going negative near the
        // start: entry -2 becomes PaletteSize - 2, so the strip wraps round to the palette's end.
        int i = (first + k + PaletteSize) % PaletteSize;
        fillBox(k * CellSize + 1, y + 1, CellSize - 2, CellSize - 2, CellGround);
        drawGridPicture(Palette[i].byte, s.cave.graphicSet, k * CellSize, y);
        if (i == chosen) frameBox(k * CellSize, y, CellSize, CellSize, Chosen);
    }
    selectFont(PanelFont);
    if (s.messageUntil > game.now) {
        // A message takes the whole strip, so it is never cut.
        fillBox(0, y, ScreenWidth, StripHeight, Panel);
        drawText(TextX, y + 4, "%s", s.message.data());
        return;
    }
    // The tool, the cell under the cursor by name, and the findings.
    int under = paletteIndexOf(s.cave.at(s.cursorCol, s.cursorRow));
    char name[PaletteLabelChars + 2];
    if (under >= 0) std::snprintf(name, sizeof name, "%s", Palette[under].label);
    else std::snprintf(name, sizeof name, "#%d", s.cave.at(s.cursorCol, s.cursorRow));
    drawText(StripTextX, y + 4, "%-5.5s %02d,%02d %-7s %d!", toolName(s.tool), s.cursorCol, s.cursorRow, name,
             s.findings.count);
}

// On the half of the screen away from the cursor, two lines a finding where its text is
// long, scrolled by PageUp and PageDown.
void drawFindingsList(const EditorSession& s) {
    constexpr int Shown = VisibleListRows / 2 - 1;
    constexpr int CharsPerLine = (ScreenWidth - 2 * TextX) / 16;
    int top = s.cursorRow < GridRows / 2 ? ScreenHeight / 2 : StripHeight;
    // Scrolling past the end stops at the last finding. The outer max is for an empty list, where
    // count - 1 is -1: first is then 0, shown is 0 and the loop is skipped.
    int first = std::max(0, std::min(s.findingsFirst, s.findings.count - 1));
    int shown = std::min(Shown, s.findings.count - first);
    fillBox(0, top, ScreenWidth, (2 * shown + 1) * LineHeight, Panel);
    selectFont(PanelFont);
    drawText(TextX, top + 2, "FINDINGS %d-%d OF %d (C CLOSES, PGUP PGDN)", first + 1, first + shown,
             s.findings.count + s.findings.beyond);
    for (int k = 0; k < shown; ++k) {
        const Finding& f = s.findings.items[first + k];
        char line[2 * FindingTextSize];
        if (f.col != NoCell) std::snprintf(line, sizeof line, "%02d,%02d %s", f.col, f.row, f.text.data());
        else std::snprintf(line, sizeof line, "LINE %d: %s", f.line, f.text.data());
        int y = top + (2 * k + 1) * LineHeight;
        drawText(TextX, y, "%.*s", CharsPerLine, line);
        // A line of 60 characters shows 48 on its first line and the other 12 below, set in by two
        // spaces; a text that fits leaves its second line blank.
        if (static_cast<int>(std::strlen(line)) > CharsPerLine) drawText(TextX, y + LineHeight, "  %s", line + CharsPerLine);
    }
}

void drawPointer() { drawAnimation(PointerPicture, game.mouseX, game.mouseY); }

void drawHeading(const char* text) {
    selectFont(HeadFont);
    drawText(TextX, 4, "%s", text);
    selectFont(PanelFont);
}

// Where shared files go and come from, its end shown when it is long.
void drawShareFolder(const EditorSession& s) {
    constexpr int Chars = (ScreenWidth - 2 * TextX) / 16 - 7;
    const std::string& folder = s.shareFolderPath;
    // Chars is 768 / 16 - 7 = 41, so a path of 50 characters drops its first 9 and is shown as two
    // dots and its last 41.
    size_t from = folder.size() > static_cast<size_t>(Chars) ? folder.size() - Chars : 0;
    drawText(TextX, KeyLineY, "FILES %s%s", from > 0 ? ".." : "", folder.c_str() + from);
}

void drawDialog(const char* question, const char* answers) {
    fillBox(DialogX, DialogY, DialogWidth, DialogHeight, Panel);
    frameBox(DialogX, DialogY, DialogWidth, DialogHeight, Mark);
    drawText(DialogX + DialogMargin, DialogY + DialogTextTop, "%s", question);
    drawText(DialogX + DialogMargin, DialogY + DialogTextTop + LineHeight, "%s", answers);
}

const char* caveState(const MyCave& cave) {
    if (!cave.readable) return "UNREADABLE";
    return cave.proven ? "PROVEN" : "";
}

// A page's list: where its rows stand and which entries they show, for drawing and for the mouse.
struct ListView {
    int top = 0;
    int rows = 0;
    int first = 0;
    int count = 0;
    int rowY(int k) const { return top + k * LineHeight; }
    // The shown entries, the cursor's on a panel; drawRow(entry, y, marker) writes each line.
    template <typename DrawRow>
    void drawRows(int cursor, DrawRow drawRow) const {
        for (int k = 0; k < rows && first + k < count; ++k) {
            int i = first + k;
            int y = rowY(k);
            if (i == cursor) fillBox(0, y - 2, ScreenWidth, LineHeight, Panel);
            drawRow(i, y, i == cursor ? '>' : ' ');
        }
    }
    // Turns a mouse y into an entry, the reverse of rowY with the panel's 2 pixels counted in:
    // with top 150, y 148 to 181 is row 0 and 182 is row 1. Answers -1 beyond the last row or
    // entry.
    int entryAt(int y) const {
        // Needed because division rounds towards zero: a y up to 33 pixels above the panel would
        // otherwise count as row 0.
        if (y < top - 2) return -1;
        int k = (y - top + 2) / LineHeight;
        return k < rows && first + k < count ? first + k : -1;
    }
};

// Scrolls just enough to hold the cursor on the bottom row: with 12 rows, cursor 11 shows the list
// from 0 and cursor 12 from 1.
int firstShown(int cursor, int rows) { return cursor >= rows ? cursor - rows + 1 : 0; }

constexpr int MyCavesKeyLines = 3;
// Starts at 40 + 3 * 34 + 8 = 150 and holds 11 rows, ending at 524, clear of the foot line at 564.
ListView myCavesView(const EditorSession& s) {
    constexpr int Rows = VisibleListRows - 1;
    return {PageTop + MyCavesKeyLines * LineHeight + ListGap, Rows, firstShown(s.listCursor, Rows), s.caves.count};
}
ListView importView(const EditorSession& s) {
    return {PageTop + LineHeight + ListGap, VisibleListRows, firstShown(s.shareCursor, VisibleListRows), s.shareFileCount};
}
ListView copyView(const EditorSession& s) {
    constexpr int Rows = VisibleListRows + 2;
    return {PageTop + LineHeight, Rows, firstShown(s.shippedCursor, Rows), s.shippedCount};
}

// The heading names the pack as PLAY shows it, when its maker gave it a title or an author.
void drawMyCavesHeading(const PackInfo& pack) {
    std::string head = "MY CAVES";
    if (pack.title[0] || pack.author[0]) head += std::string(": ") + (pack.title[0] ? pack.title.data() : "UNTITLED");
    if (pack.author[0]) head += std::string(" BY ") + pack.author.data();
    if (head.size() > static_cast<size_t>(LineChars)) head = head.substr(0, LineChars - 2) + "..";
    drawHeading(head.c_str());
}

// A kept best run's time, as the level selection shows it; nothing for none.
std::string bestTimeText(const BestTime& best) {
    if (best.state != RecordState::Kept) return {};
    char time[RunTimeSize];
    formatRunTime(best.steps, time, sizeof time);
    return std::string(time) + (best.hinted ? " HINT" : "");
}

void drawMyCaves(const EditorSession& s) {
    drawMyCavesHeading(s.caves.pack);
    drawText(TextX, PageTop, "N NEW  E EDIT  P PLAY  W WATCH  DEL  ESC BACK");
    drawText(TextX, PageTop + LineHeight, "C COPY  X EXPORT  I IMPORT  T PACK TITLE");
    drawText(TextX, PageTop + 2 * LineHeight, "CTRL+D DUPLICATES  CTRL+UP/DOWN MOVES");
    // Entry i indexes s.bestTimes as well as the caves, so the two arrays must be kept in the same
    // order.
    myCavesView(s).drawRows(s.listCursor, [&](int i, int y, char marker) {
        // The tick needs a stored code that is not zero and matches the code worked out from the
        // title as it is now, so a cave given a title with another code loses it.
        const MyCave& c = s.caves.caves[i];
        // '<' is the font's tick, the solved mark of the level lists.
        bool solved = c.readable && c.solvedCode != 0 && c.solvedCode == solvedCode(c.title.data());
        // A cave that cannot be read is named by its file, whose folder all of them share.
        const char* file = std::strrchr(c.file.data(), '/');
        const char* name = c.readable ? c.title.data() : file ? file + 1 : c.file.data();
        drawText(TextX, y, "%c%-20.20s %-10s %s %s", marker, name, caveState(c), solved ? "<" : " ",
                 bestTimeText(s.bestTimes[i]).c_str());
    });
    if (s.caves.count == 0) drawText(TextX, myCavesView(s).top, "NO CAVES YET: PRESS N");
    drawShareFolder(s);
    // ConfirmDelete and RestoreOffer are pages of their own that keep the list in sight; the
    // question comes last so that it lies over the rows.
    if (s.page == EditorPage::ConfirmDelete) drawDialog("DELETE THIS CAVE?", "Y YES   N NO");
    if (s.page == EditorPage::RestoreOffer) drawDialog("UNSAVED CAVE FROM LAST TIME", "R RESTORE   D DISCARD");
}

void drawPackSettings(const EditorSession& s) {
    drawHeading("MY CAVES AS A PACK");
    const PackInfo& p = s.packTyping;
    for (int field = 0; field < 2; ++field) {
        int y = settingsFieldY(field);
        const auto& text = field == 0 ? p.title : p.author;
        if (s.packField == field) fillBox(0, y - 2, ScreenWidth, LineHeight, Panel);
        drawText(TextX, y, "%s %s (%zu/%d)", field == 0 ? "TITLE" : "AUTHOR", text.data(), std::strlen(text.data()),
                 PackTextSize - 1);
    }
    drawText(TextX, settingsFieldY(3), "PLAY SHOWS THEM UNDER THE PACKS,");
    drawText(TextX, settingsFieldY(3) + LineHeight, "AND EXPORT NAMES THE AUTHOR.");
    drawText(TextX, KeyLineY, "UP DOWN FIELD  RETURN SAVES  ESC BACK");
}

void drawImportChooser(const EditorSession& s) {
    drawHeading("IMPORT A SHARED CAVE");
    drawText(TextX, PageTop, "RETURN IMPORTS  ESC BACK");
    importView(s).drawRows(s.shareCursor, [&](int i, int y, char marker) {
        drawText(TextX, y, "%c%.46s", marker, s.shareFiles[i].data());
    });
    if (s.shareFileCount == 0) drawText(TextX, PageTop + 2 * LineHeight, "NO .qzcave FILES IN THE FOLDER BELOW");
    drawShareFolder(s);
}

void drawCopyChooser(const EditorSession& s) {
    drawHeading("EDIT COPY OF");
    drawText(TextX, PageTop, "RETURN COPIES  ESC BACK");
    copyView(s).drawRows(s.shippedCursor, [&](int i, int y, char marker) {
        const char* file = s.shipped[i].file.data();
        const char* name = std::strrchr(file, '/');
        name = name ? name + 1 : file;
        // The name runs to its first dot, or to its end without one: 012.txt gives 012. It is
        // passed as the precision of %-9.*s, which takes an int, hence the cast.
        int nameLength = static_cast<int>(std::strcspn(name, "."));
        drawText(TextX, y, "%c%-9.*s %.36s", marker, nameLength, name, s.shipped[i].title.data());
    });
}

// The tile pictures of the chosen set, so its look is seen while choosing it.
void drawGraphicPreview(int graphicSet, int y) {
    constexpr std::array<uint8_t, 12> Tiles{{'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'q', 'v', 'w', 'x'}};
    for (int i = 0; i < static_cast<int>(Tiles.size()); ++i)
        drawGridPicture(Tiles[i], graphicSet, PreviewX + i % PreviewColumns * CellSize, y + i / PreviewColumns * CellSize);
}

int teleportsSet(const EditorCave& c) {
    int set = 0;
    for (int i = 0; i < CellCount; ++i) set += c.grid[i] == TeleporterChar && c.targets[i].isSet() ? 1 : 0;
    return set;
}

void drawSettings(const EditorSession& s) {
    drawHeading("CAVE SETTINGS");
    const EditorCave& c = s.cave;
    int y = SettingsTop;
    // Draws one field and moves y on by a line. The calls must follow field order and leave y
    // where settingsFieldY puts the field, since settingsFieldAt finds clicks by that function.
    auto row = [&](int field, const char* format, auto... args) {
        if (s.settingsField == field) fillBox(0, y - 2, ScreenWidth, LineHeight, Panel);
        drawText(TextX, y, format, args...);
        y += LineHeight;
    };
    y = settingsFieldY(0);
    row(0, "TITLE %s (%zu/%d)", c.title.data(), std::strlen(c.title.data()), LongestShownTitle);
    row(1, "CRYSTALS %d (CAVE GIVES %d)", c.crystals, s.findings.crystalsAvailable);
    if (c.timeLimit > 0)
        row(2, "TIME %d:%02d (%d SECONDS)", c.timeLimit / SecondsPerMinute, c.timeLimit % SecondsPerMinute, c.timeLimit);
    else row(2, "TIME NO LIMIT");
    int graphicY = y;
    row(3, "GRAPHIC %d", c.graphicSet);
    // Matches the CellSize settingsFieldY adds after GRAPHIC: row 4 comes to 44 + 4 * 34 = 180
    // plus one cell either way.
    y += CellSize;
    row(4, "MUSIC %.40s", c.music[0] ? c.music.data() : "NONE");
    row(5, "HELPICON %d (RETURN ADDS)", s.helpIcon);
    // row has already moved y to the next line, so one line is taken back to sit beside HELPICON.
    drawAnimation(s.helpIcon, HelpIconX, y - LineHeight, 0);
    row(6, "HELP (%zu/%d) RETURN ADDS", std::strlen(s.helpTyping.data()), LongestShownHelp);
    // From x 0, 50 characters of 16 pixels fill the 800 exactly.
    drawText(0, y, "%s", s.helpTyping.data());  // the whole screen's width, as the help screen shows it
    y += LineHeight;
    // Left until the rows are done, as the chosen row's panel spans the full width and would paint
    // over the pictures.
    drawGraphicPreview(c.graphicSet, graphicY);
    drawText(TextX, y, "HELP LINES %d  DECORATIONS KEPT %d", c.helpCount, c.keptCount);
    y += LineHeight;
    drawText(TextX, y, "TELEPORTS %d SET (G ON THE CAVE)", teleportsSet(c));
    y += LineHeight;
    // Shows the last five, where a line just added appears: with 8 lines, first is 3.
    int first = c.helpCount > VisibleHelpLines ? c.helpCount - VisibleHelpLines : 0;
    for (int h = first; h < c.helpCount; ++h, y += LineHeight) {
        if (c.help[h].icon) drawText(TextX, y, " ICON %d", c.help[h].icon);
        else drawText(0, y, "%s", c.help[h].text.data());
    }
    drawText(TextX, KeyLineY, "UP DOWN FIELD  LEFT RIGHT  ESC BACK");
}
}  // namespace

// Goes through the same views as the drawing, scroll included, so a click finds the row the player
// sees. The dialog pages fall under default, so the list behind a question takes no clicks.
int listEntryAt(const EditorSession& s, int y) {
    switch (s.page) {
    case EditorPage::MyCavesList: return myCavesView(s).entryAt(y);
    case EditorPage::CopyChooser: return copyView(s).entryAt(y);
    case EditorPage::ImportChooser: return importView(s).entryAt(y);
    default: return -1;
    }
}

// The tile set's pictures stand below the GRAPHIC row, one cell high.
int settingsFieldY(int field) { return SettingsTop + field * LineHeight + (field > GraphicRow ? CellSize : 0); }

// A field's band is the 34 pixels of its panel, so field 0 takes y 42 to 75. The picture space
// below GRAPHIC belongs to no field and gives -1.
int settingsFieldAt(int y) {
    for (int field = 0; field < SettingsFields; ++field)
        if (y >= settingsFieldY(field) - 2 && y < settingsFieldY(field) - 2 + LineHeight) return field;
    return -1;
}

int dialogAnswerAt(int x, int y) {
    if (x < DialogX || x >= DialogX + DialogWidth || y < DialogY || y >= DialogY + DialogHeight) return -1;
    return x < DialogX + DialogWidth / 2 ? 0 : 1;
}

int stripY(const EditorSession& s) { return s.cursorRow >= LowerRowsFrom ? 0 : ScreenHeight - StripHeight; }

int stripEntryAt(const EditorSession& s, int x, int y) {
    int top = stripY(s);
    // The text beside the cells gives -1. A negative x has to be refused here, as x / CellSize
    // would round a small one to cell 0.
    if (y < top || y >= top + StripHeight || x < 0 || x >= StripCells * CellSize) return -1;
    int first = paletteIndexOf(s.chosen) - StripCells / 2;
    return (first + x / CellSize + PaletteSize) % PaletteSize;
}

void refreshPreview(EditorSession& s) {
    if (!s.previewStale) return;
    // The level is loaded from the level-file text and not from the grid, so settings such as
    // GRAPHIC reach the picture through the ordinary loader.
    std::string text = writeEditorCave(s.cave);
    int musicOn = game.musicOn;
    game.musicOn = 0;  // the preview never starts the cave's music
    // The preview lives in the game's own current level, so the former one is released before a
    // new one is opened and loaded. musicOn is put back after the load, since it belongs to the
    // whole game.
    releaseCurrentLevel();
    game.openLevel();
    loadLevelFromText(text.data(), text.size());
    game.musicOn = musicOn;
    s.previewStale = false;
}

void drawDrawPage(const EditorSession& s) {
    // Shows the level refreshPreview last loaded, so that has to run first after a change. The
    // marks come from the session itself and are drawn even without a level.
    if (game.level()) drawCaveOnly(*game.cave);
    drawStarts(s);
    drawTargets(s);
    drawFindingMarks(s);
    drawShapePreview(s);
    drawSelection(s);
    frameCell(s.cursorCol, s.cursorRow, Cursor);
    drawStrip(s);
    if (s.showFindings) drawFindingsList(s);
}

void drawPalettePage(const EditorSession& s) {
    drawHeading("PALETTE");
    const PaletteLayout& layout = s.palette;
    for (int g = 0; g < PaletteGroupCount; ++g) drawText(TextX, layout.groupY[g] + 4, "%s", PaletteGroupNames[g]);
    for (int i = 0; i < PaletteSize; ++i) {
        const PaletteSlot& slot = layout.slots[i];
        if (Palette[i].byte == s.chosen) fillBox(slot.x - 2, slot.y - 2, slot.width + 4, PalettePicture + 4, Panel);
        // Each picture on a cell of its own ground, so an empty cell and a thin tile read as cells.
        fillBox(slot.x, slot.y, PalettePicture, PalettePicture, CellGround);
        // The frame starts 2 pixels outside but is 3 thick, so its inner pixel falls on the cell's
        // edge; drawn before the ground fill, that pixel would be lost.
        if (Palette[i].byte == s.chosen) frameBox(slot.x - 2, slot.y - 2, PalettePicture + 4, PalettePicture + 4, Chosen);
        drawGridPicture(Palette[i].byte, s.cave.graphicSet, slot.x, slot.y);
        drawText(slot.x + PalettePicture + 6, slot.y + 4, "%s", Palette[i].label);
    }
    drawText(TextX, KeyLineY, "ARROWS RETURN OR CLICK  TAB BACK");
}

void drawEditorPage(const EditorSession& s) {
    clearScreen();
    switch (s.page) {
    case EditorPage::MyCavesList:
    case EditorPage::ConfirmDelete:
    case EditorPage::RestoreOffer: drawMyCaves(s); break;
    case EditorPage::CopyChooser: drawCopyChooser(s); break;
    case EditorPage::ImportChooser: drawImportChooser(s); break;
    case EditorPage::Draw: drawDrawPage(s); break;
    case EditorPage::Palette: drawPalettePage(s); break;
    case EditorPage::Settings: drawSettings(s); break;
    case EditorPage::PackSettings: drawPackSettings(s); break;
    }
    // The Draw page shows its messages in the strip, so it is left out here.
    if (s.page != EditorPage::Draw && s.messageUntil > game.now) {
        selectFont(PanelFont);
        fillBox(0, KeyLineY - 2, ScreenWidth, ScreenHeight - KeyLineY + 2, Panel);  // in place of the key line
        drawText(TextX, KeyLineY, "%s", s.message.data());
    }
    drawNotice(game);
    // Last of all, so that neither page, message nor notice can cover the pointer.
    drawPointer();
}
