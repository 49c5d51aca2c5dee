// SPDX-License-Identifier: GPL-3.0-or-later
// The notice line: its text, the tick until which it shows, and its drawing.
#include "play/notice.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/player_files.h"
#include "gfx/font.h"
#include "play/game_state.h"
#include "play/test_events.h"

namespace {
constexpr int NoticeY = 48;           // over menus: below the frame-rate and volume text
constexpr int NoticeFont = 2;
constexpr int BandPadding = 6;
// Over a cave the notice fills its bottom row exactly, the frame of wall every cave has,
// so it hides no cell the player plays in (at the top it covered the restart's cells).
constexpr int CaveRowHeight = 40;
constexpr int CaveBandPadding = (CaveRowHeight - GlyphCell) / 2;
constexpr Uint8 BandGrey = 16;        // a dark band, so the text reads over any cave

struct NoticeLine {
    char text[NoticeTextSize] = {};
    uint32_t shownSince = 0;
    bool active = false;
};

NoticeLine notice;

// Ticks may wrap: the age since the notice appeared is what counts.
bool expired() { return currentTicks() - notice.shownSince >= NoticeShownFor; }

void drawBand(GameState& state, int x, int y, int width, int padding) {
    if (!state.screen) return;
    SDL_Rect band{static_cast<Sint16>(x - padding), static_cast<Sint16>(y - padding),
                  static_cast<Uint16>(width + 2 * padding), static_cast<Uint16>(GlyphCell + 2 * padding)};
    SDL_FillRect(state.screen, &band, SDL_MapRGB(state.screen->format, BandGrey, BandGrey, BandGrey));
}
}  // namespace

void showNotice(GameState&, const char* text) {
    std::snprintf(notice.text, sizeof notice.text, "%s", text ? text : "");
    notice.shownSince = currentTicks();
    notice.active = notice.text[0] != '\0';
    if (notice.active) testEvent("notice %s", notice.text);
}

const char* currentNotice(const GameState&) {
    if (notice.active && expired()) notice.active = false;
    return notice.active ? notice.text : nullptr;
}

void drawNotice(GameState& state) {
    const char* text = currentNotice(state);
    if (!text) return;
    int width = GlyphAdvance * static_cast<int>(std::strlen(text));
    int x = (state.screenWidth - width) / 2;
    bool overCave = !state.menu && state.level();
    int y = overCave ? state.screenHeight - CaveRowHeight + CaveBandPadding : NoticeY;
    drawBand(state, x, y, width, overCave ? CaveBandPadding : BandPadding);
    selectFont(NoticeFont);
    drawText(x, y, "%s", text);
    selectFont(1);
}

void showWriteFailure(GameState& state, const char* what, const char* path) {
    constexpr size_t NoticeChars = 48;  // what fits across the screen
    std::string where = playerFilePath(path, PlayerFileUse::Write);
    size_t slash = where.rfind('/');
    where = slash == std::string::npos ? "the game folder" : where.substr(0, slash + 1);
    const char* home = std::getenv("HOME");
    size_t homeLength = home ? std::strlen(home) : 0;
    if (homeLength > 0 && where.compare(0, homeLength, home) == 0) where = "~" + where.substr(homeLength);
    std::string text = std::string("Could not ") + what + " in ";
    size_t room = NoticeChars > text.size() + 3 ? NoticeChars - text.size() : 3;
    if (where.size() > room) where = "..." + where.substr(where.size() - (room - 3));
    showNotice(state, (text + where).c_str());
}

void clearNotice() { notice = NoticeLine{}; }
