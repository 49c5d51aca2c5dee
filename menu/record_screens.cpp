// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/record_screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gfx/font.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_screens.h"
#include "play/game_state.h"
#include "record/best_times.h"
#include "record/run_control.h"
#include "record/watch.h"

namespace {
constexpr int TextFont = 1;
constexpr int HeadFont = 2;
// Room for a formatted time plus the hint mark and the terminator; describe cuts whatever does not
// fit.
constexpr int TimeSize = 24;
constexpr const char* HintedMark = " HINT";  // after the time of a best run that asked for a hint
// Level titles are cut to end before this column: the menu drawing reads it through
// selectionTimeX.
constexpr int SelectionTimeX = 600;

constexpr int LevelsPerPage = 10;
constexpr int TableTitleX = 120;
constexpr int TableTimeX = 560;
constexpr int TableTopY = 150;
constexpr int TableRowHeight = 28;
// Just under the last possible row: 150 + 10 * 28 + 10 = 440, the same place even when the page is
// only partly filled.
constexpr int TotalsY = TableTopY + LevelsPerPage * TableRowHeight + 10;
// A pack of more than ten levels says which page is shown, right of the BACK button.
constexpr int PageLineRight = 720;
constexpr int PageLineY = 476;
constexpr int PageLineSize = 24;

constexpr int NewBestX = 250;
constexpr int NewBestY = 280;

// Index of the first level on the shown page, kept a multiple of LevelsPerPage by both functions
// that set it.
int pageStart = 0;

// Outdated and unreadable records say so in place of a time.
void describe(const BestTime& best, char* out, std::size_t capacity) {
    switch (best.state) {
    case RecordState::Kept:
        formatRunTime(best.steps, out, capacity);
        // strncat's count leaves out the terminator, hence the - 1: an 8-character time leaves 24
        // - 8 - 1 = 15 characters for the mark.
        if (best.hinted) std::strncat(out, HintedMark, capacity - std::strlen(out) - 1);
        break;
    case RecordState::Outdated: std::snprintf(out, capacity, "OUTDATED"); break;
    case RecordState::Unreadable: std::snprintf(out, capacity, "UNREADABLE"); break;
    // Reached by the best-times table for levels without a record; the level selection filters
    // those out beforehand.
    default: std::snprintf(out, capacity, "-"); break;
    }
}

void drawSelectionTimes() {
    selectFont(TextFont);
    for (int row = 0; row < static_cast<int>(LevelRowY.size()); ++row) {
        int i = levelShownAtRow(row);
        // Skips instead of stopping, since the lowest rows may lie before the list: centred on
        // entry 0, rows 0 and 1 stand for -2 and -1, and row 2 is the first listed one.
        if (!selectionTimeShown(i)) continue;
        BestTime best = bestTimeOf(i);
        char text[TimeSize];
        describe(best, text, sizeof text);
        drawText(SelectionTimeX, LevelRowY[row], "%s", text);
    }
}

// Titles keep the line feed they were read with.
void drawTitle(int x, int y, const char* title) {
    // The length is bounded and handed to the format, so a title that fills its field needs no
    // terminator.
    int n = static_cast<int>(strnlen(title, LevelTitleSize));
    if (n > 0 && title[n - 1] == '\n') --n;
    drawText(x, y, "%.*s", n, title);
}

// Sums the whole pack, not just the shown page. Outdated and unreadable records count neither as
// levels nor as time; hinted runs count like the others.
void drawTotals() {
    int kept = 0;
    int64_t steps = 0;
    for (int i = 0; i < levelList.count; ++i) {
        BestTime best = bestTimeOf(i);
        if (best.state != RecordState::Kept) continue;
        ++kept;
        steps += best.steps;
    }
    char total[TimeSize];
    formatRunTime(steps, total, sizeof total);
    selectFont(HeadFont);
    drawText(TableTitleX, TotalsY, "%d OF %d LEVELS IN %s", kept, levelList.count, total);
}

void drawPageLine() {
    // Rounds up: 23 levels give 32 / 10 = 3 pages, while 10 give 1 and no page line.
    int pages = (levelList.count + LevelsPerPage - 1) / LevelsPerPage;
    if (pages < 2) return;
    char text[PageLineSize];
    int length = std::snprintf(text, sizeof text, "PAGE %d OF %d", pageStart / LevelsPerPage + 1, pages);
    selectFont(TextFont);
    // Ends at PageLineRight whatever the digits: "PAGE 2 OF 3" starts 11 glyphs to its left.
    drawText(PageLineRight - GlyphAdvance * length, PageLineY, "%s", text);
}

// The level numbers end one character left of the titles, however many digits they have.
void drawLevelNumber(int number, int y) {
    char text[TimeSize];
    int length = std::snprintf(text, sizeof text, "%d", number);
    drawText(TableTitleX - GlyphAdvance * (length + 1), y, "%s", text);
}

void drawBestTimesTable() {
    selectFont(TextFont);
    for (int row = 0; row < LevelsPerPage; ++row) {
        int i = pageStart + row;
        // Indices only rise from pageStart, so the first unlisted one ends the page.
        if (!isListedLevel(i)) break;
        int y = TableTopY + row * TableRowHeight;
        drawLevelNumber(i + 1, y);
        drawTitle(TableTitleX, y, levelList.entries[i].title);
        char text[TimeSize];
        describe(bestTimeOf(i), text, sizeof text);
        drawText(TableTimeX, y, "%s", text);
    }
    drawTotals();
    drawPageLine();
}

void drawNewBest() {
    char now[TimeSize], before[TimeSize];
    formatRunTime(newBestSteps(), now, sizeof now);
    formatRunTime(previousBestSteps(), before, sizeof before);
    selectFont(HeadFont);
    drawText(NewBestX, NewBestY, "%s  WAS %s", now, before);
    selectFont(TextFont);
}
}  // namespace

bool selectionTimeShown(int index) {
    // The list check must come first, as it guards the access to entries; callers pass row indices
    // that may be negative or past the end.
    return isListedLevel(index) && levelList.entries[index].solved && bestTimeOf(index).state != RecordState::Missing;
}

int selectionTimeX() { return SelectionTimeX; }

// Integer division drops to the page's start: index 37 gives 30.
void showBestTimesAround(int index) { pageStart = index < 0 ? 0 : index / LevelsPerPage * LevelsPerPage; }

void turnBestTimesPage(int pages) {
    // The - 1 keeps a full last page from being followed by an empty one: 20 levels give 19 / 10 *
    // 10 = 10, and 21 give 20.
    int lastPage = levelList.count > 0 ? (levelList.count - 1) / LevelsPerPage * LevelsPerPage : 0;
    pageStart = std::clamp(pageStart + pages * LevelsPerPage, 0, lastPage);
}

int bestTimesPageStart() { return pageStart; }

void drawPlayTexts() {
    if (game.menu || !game.level()) return;
    constexpr int TopRowY = 4;  // inside the top row of wall
    constexpr int ClockRight = 795;
    selectFont(HeadFont);
    // The label takes the clock's place, even with the clock switched on.
    if (watchingRun()) {
        constexpr const char* Label = "WATCHING BEST RUN: ANY KEY ENDS";
        drawText((game.screenWidth - GlyphAdvance * static_cast<int>(std::strlen(Label))) / 2, TopRowY, "%s", Label);
    } else if (game.showClock) {
        int64_t steps = playClockSteps();
        char text[TimeSize];
        // A negative step count is shown as zero time.
        formatRunTime(steps < 0 ? 0 : steps, text, sizeof text);
        drawText(ClockRight - GlyphAdvance * static_cast<int>(std::strlen(text)), TopRowY, "%s", text);
    }
    selectFont(TextFont);
}

// The end of a level solved for the first time says how long it took; a faster run than
// before has a screen of its own.
void drawFirstSolve(int y) {
    int64_t steps = firstSolveSteps();
    if (steps <= 0) return;
    char time[TimeSize], text[TimeSize + 16];
    formatRunTime(steps, time, sizeof time);
    std::snprintf(text, sizeof text, "SOLVED IN %s", time);
    selectFont(HeadFont);
    drawText((game.screenWidth - GlyphAdvance * static_cast<int>(std::strlen(text))) / 2, y, "%s", text);
}

void drawRecordTexts() {
    constexpr int EndOfLevelTimeY = 344, EndOfGameTimeY = 300;
    // Only the head menu decides; menus further down the chain add no record texts.
    switch (game.menu ? game.menu->id : 0) {
    case MenuId::EndOfLevel: drawFirstSolve(EndOfLevelTimeY); break;
    case MenuId::EndOfGame: drawFirstSolve(EndOfGameTimeY); break;
    case MenuId::SelectLevel: drawSelectionTimes(); break;
    case MenuId::TopTen: drawBestTimesTable(); break;
    case MenuId::NewTopScore: drawNewBest(); break;
    default: break;
    }
    // Some of these screens return with HeadFont still selected, so the text font is restored here
    // for whatever is drawn next.
    selectFont(TextFont);
}
