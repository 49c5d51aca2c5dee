// SPDX-License-Identifier: GPL-3.0-or-later
// The options menu: each item changes one setting and rewrites the text that shows it,
// since a menu is never read again while it is open.
#include "menu/menu_options.h"

#include <cstdio>

#include "gfx/video.h"
#include "gfx/window_scale.h"
#include "level/level.h"
#include "menu/menu.h"
#include "menu/menu_actions.h"
#include "music/music_player.h"
#include "play/config.h"
#include "play/game_state.h"
#include "sound/samples.h"
#include "sound/sound_play.h"
#include "sound/sound_system.h"

namespace {
constexpr int FullScreenWaits = 3;

void setItemText(Menu& menu, int item, const char* text) {
    std::snprintf(menu.items[item].text, sizeof menu.items[item].text, "%s", text);
}

const char* figureText() { return game.playerFigure ? "PLAYER: WOMAN" : "PLAYER: MAN"; }
const char* musicText() { return game.musicOn ? "MUSIC ON" : "MUSIC OFF"; }
const char* fullScreenText() { return game.fullscreen ? "FULLSCREEN YES" : "FULLSCREEN NO"; }
const char* clockText() { return game.showClock ? "CLOCK ON" : "CLOCK OFF"; }
const char* scaleText() {
    constexpr const char* Texts[MaxWindowScale + 1] = {"SCALE AUTO", "SCALE 1X", "SCALE 2X", "SCALE 3X", "SCALE 4X"};
    return Texts[validWindowScale(game.scale)];
}

int toggleFigure(Menu& menu) {
    game.playerFigure = game.playerFigure ? 0 : 1;
    setItemText(menu, OptionItem::Figure, figureText());
    waitMs(ActionWait);
    return MenuResult::Stay;
}

int toggleMusic(Menu& menu) {
    if (game.musicOn) {
        game.musicOn = 0;
        stopMusic();
    } else {
        game.musicOn = 1;
        if (game.level() && game.level()->hasMusic) playMusic(game.level()->musicName.data());
    }
    setItemText(menu, OptionItem::Music, musicText());
    waitMs(ActionWait);
    return MenuResult::Stay;
}

int toggleFullScreen(Menu& menu) {
    game.fullscreen = game.fullscreen ? 0 : 1;
    setItemText(menu, OptionItem::FullScreen, fullScreenText());
    setVideoMode();
    for (int i = 0; i < FullScreenWaits; ++i) waitMs(ActionWait);
    return MenuResult::Stay;
}

// Auto, then the whole factors that fit the desktop, then auto again; a full-screen picture
// keeps filling the screen.
int nextScale(Menu& menu) {
    game.scale = nextWindowScale(game.scale, fittingWholeFactorNow());
    setItemText(menu, OptionItem::Scale, scaleText());
    if (!game.fullscreen) setVideoMode();
    waitMs(ActionWait);
    return MenuResult::Stay;
}

int toggleClock(Menu& menu) {
    game.showClock = game.showClock ? 0 : 1;
    setItemText(menu, OptionItem::Clock, clockText());
    waitMs(ActionWait);
    return MenuResult::Stay;
}

// The volume items play the crystal chime so the player hears the new loudness.
int changeVolume(int delta) {
    game.volume = steppedVolume(game.volume, delta);
    if (gameSound) gameSound->setVolume(static_cast<float>(game.volume) * VolumeToGain);
    playSample(Sample::CrystalCollected);
    waitMs(VolumeWait);
    return MenuResult::Stay;
}

int applyOption(Menu& menu) {
    switch (menu.selected) {
    case OptionItem::Figure: return toggleFigure(menu);
    case OptionItem::Music: return toggleMusic(menu);
    case OptionItem::FullScreen: return toggleFullScreen(menu);
    case OptionItem::VolumeUp: return changeVolume(+VolumeStep);
    case OptionItem::VolumeDown: return changeVolume(-VolumeStep);
    case OptionItem::Scale: return nextScale(menu);
    case OptionItem::Clock: return toggleClock(menu);
    case OptionItem::Controls:
        playSample(Sample::MenuClick);
        waitMs(ActionWait);
        return MenuId::Controls;
    case OptionItem::Back:
        waitMs(ActionWait);
        return MenuId::Main;
    default: return MenuResult::Stay;
    }
}
}  // namespace

void showOptionTexts(Menu& menu) {
    setItemText(menu, OptionItem::Figure, figureText());
    setItemText(menu, OptionItem::Music, musicText());
    setItemText(menu, OptionItem::FullScreen, fullScreenText());
    setItemText(menu, OptionItem::Scale, scaleText());
    setItemText(menu, OptionItem::Clock, clockText());
}

void refreshOptionTexts() {
    if (game.menu && game.menu->id == MenuId::Options) showOptionTexts(*game.menu);
}

int confirmOption(Menu& menu) {
    int result = applyOption(menu);
    // Each change is kept at once, so a failure to write it shows while the player is here.
    if (result == MenuResult::Stay) writeConfig();
    return result;
}

