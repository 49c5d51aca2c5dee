// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/silence_notice.h"

#include <SDL.h>
#include <unistd.h>

#include <cstring>

#include "gfx/font.h"
#include "music/midi_output.h"
#include "play/game_state.h"
#include "play/notice.h"
#include "sound/sound_play.h"
#include "sound/sound_system.h"

namespace {
// Together with the "No SoundFont at " head of 16 characters this leaves 32 for a path.
constexpr size_t LineChars = 48;  // what fits across the screen
constexpr int LineY = 4;          // inside the top row of wall
constexpr int RowHeight = 40;
constexpr int LineFont = 2;
constexpr Uint8 BandGrey = 16;

// What has been told so far. The two flags latch, so each kind of silence is announced once until
// forgetSilenceTold clears them; the line and its tick are kept for drawSilenceLine.
struct SilenceTold {
    bool sound = false;
    bool music = false;
    uint32_t musicSince = 0;
    std::string musicLine;
};
SilenceTold told;
}  // namespace

std::string musicSilenceText(const char* soundFont, bool soundFontReadable) {
    if (soundFontReadable) return "Music is silent: no audio output for it";
    std::string head = "No SoundFont at ";
    std::string path = soundFont ? soundFont : "";
    size_t room = LineChars - head.size();
    // Keeps the end of the path, which names the file: with room for 32, a 40-character path
    // becomes "..." and its last 29 characters, 48 in all with the head.
    if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
    return head + path;
}

void tellWhatIsSilent() {
    // There is no sound system until start-up makes one, and that does not count as silence.
    if (!told.sound && gameSound && !gameSound->deviceOpen) {
        told.sound = true;
        showNotice(game, "No audio device: the game plays silently");
    }
    if (told.music || !musicSilenced()) return;
    told.music = true;
    told.musicSince = currentTicks();
    const char* path = soundFontTried();
    told.musicLine = musicSilenceText(path, access(path, R_OK) == 0);
    std::printf("%s\n", told.musicLine.c_str());
}

void drawSilenceLine() {
    // The age is compared rather than a deadline, so a wrapping tick counter does no harm.
    if (!told.music || currentTicks() - told.musicSince >= NoticeShownFor || !game.screen) return;
    SDL_Rect band{0, 0, static_cast<Uint16>(game.screenWidth), static_cast<Uint16>(RowHeight)};
    SDL_FillRect(game.screen, &band, SDL_MapRGB(game.screen->format, BandGrey, BandGrey, BandGrey));
    int width = GlyphAdvance * static_cast<int>(told.musicLine.size());
    selectFont(LineFont);
    drawText((game.screenWidth - width) / 2, LineY, "%s", told.musicLine.c_str());
    // Font 1 is selected again for the texts drawn after this one, as drawNotice also does.
    selectFont(1);
}

void forgetSilenceTold() { told = SilenceTold{}; }
