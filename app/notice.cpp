// The notice line: its text, the tick until which it shows, and its drawing.
#include "app/notice.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "app/game_state.h"
#include "app/test_events.h"
#include "gfx/font.h"

namespace {
constexpr int NoticeY = 48;           // below the frame-rate and volume text
constexpr int NoticeFont = 2;
constexpr int BandPadding = 6;
constexpr Uint8 BandGrey = 16;        // a dark band, so the text reads over any cave

struct NoticeLine {
    char text[NoticeTextSize] = {};
    uint32_t shownSince = 0;
    bool active = false;
};

NoticeLine notice;

// Ticks may wrap: the age since the notice appeared is what counts.
bool expired() { return currentTicks() - notice.shownSince >= NoticeShownFor; }

void drawBand(GameState& state, int x, int width) {
    if (!state.screen) return;
    SDL_Rect band{static_cast<Sint16>(x - BandPadding), static_cast<Sint16>(NoticeY - BandPadding),
                  static_cast<Uint16>(width + 2 * BandPadding), static_cast<Uint16>(GlyphCell + 2 * BandPadding)};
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
    drawBand(state, x, width);
    selectFont(NoticeFont);
    drawText(x, NoticeY, "%s", text);
    selectFont(1);
}

void clearNotice() { notice = NoticeLine{}; }
