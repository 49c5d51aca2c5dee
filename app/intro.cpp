// SPDX-License-Identifier: GPL-3.0-or-later
// The intro's frames: no level, no menus, no hot keys.
#include "app/intro.h"

#include <SDL.h>

#include <algorithm>

#include "gfx/animation.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "play/frame_pacer.h"
#include "play/game_state.h"
#include "play/input.h"
#include "play/keys.h"
#include "play/quit_request.h"
#include "play/test_events.h"
#include "sound/samples.h"
#include "sound/sound_play.h"

namespace {

// Plays the opening sequence as a state machine that goes from logo to picture to over by the time
// elapsed on the game clock, not by counting frames. startIntro resets the state, introFrame draws
// one frame and then reads the clock and input, and runIntro repeats that until it returns false.
enum class IntroPhase { Start, Logo, Picture, Over };

constexpr int LogoX = 255, LogoY = 230;
constexpr int PresentsX = 330, PresentsY = 350;
constexpr int FadeInStep = 5;    // ms per alpha step while fading in
constexpr int FadeOutStep = 10;  // ms per alpha step while fading out

struct Intro {
    uint32_t start = 0;
    IntroPhase phase = IntroPhase::Start;
    bool done = false;

    int elapsed() const { return static_cast<int>(game.now - start); }

    void setLogoAlpha(int alpha) {
        const Animation& logo = animations[Anim::IntroLogo];
        if (logo.bitmap <= NoPicture || logo.bitmap >= sheetCount) return;
        SDL_Surface* sheet = sheetBitmaps[logo.bitmap].surface;
        // The alpha belongs to the whole sheet, so whatever else is drawn from it fades too.
        if (sheet) SDL_SetAlpha(sheet, SDL_SRCALPHA, static_cast<Uint8>(alpha));
    }

    void drawLogo(int t) {
        // Past FadeOutEnd the formula goes negative: 10 ms later it gives -1, which the Uint8 cast
        // would turn into 255, a solid logo.
        if (t < IntroTiming::FadeOutEnd) setLogoAlpha(introLogoAlpha(t));
        drawAnimation(Anim::IntroLogo, LogoX, LogoY);
        if (t > IntroTiming::FadeOutStart && t < IntroTiming::PresentsUntil) drawText(PresentsX, PresentsY, "PRESENTS");
        if (t > IntroTiming::PictureFrom) {
            phase = IntroPhase::Picture;
            playSample(Sample::IntroPicture);
        }
    }

    // One pass: draw what the phase shows at this moment. A phase that ends hands over
    // to the next one within the same pass.
    void drawPass() {
        clearScreen();
        const int t = elapsed();
        if (phase == IntroPhase::Start) {
            playSample(Sample::IntroLogo);
            phase = IntroPhase::Logo;
        }
        if (phase == IntroPhase::Logo) drawLogo(t);
        if (phase == IntroPhase::Picture) {
            drawAnimation(Anim::IntroPicture, 0, 0);
            if (t > IntroTiming::End) phase = IntroPhase::Over;
        }
        if (phase == IntroPhase::Over) done = true;
    }
};

bool skipKeyHeld() { return game.keys[Key::Escape] || game.keys[Key::Space] || game.keys[Key::F10]; }

}  // namespace

int introLogoAlpha(int t) {
    // While fading in, t = 100 gives 100 / 5 = 20; with 100 ms left before FadeOutEnd it gives 100
    // / 10 = 10. Between the fades the cap holds it steady.
    int alpha = t < IntroTiming::FadeOutStart ? t / FadeInStep : (IntroTiming::FadeOutEnd - t) / FadeOutStep;
    return std::min(alpha, MaxLogoAlpha);
}

namespace {
Intro intro;
bool running = false;
uint32_t introFrames = 0;  // for the tests' frame requests
}  // namespace

void startIntro() {
    // Without this, time passed since the last clock update would count as part of the intro.
    updateClock();
    intro = Intro{};
    intro.start = game.now;
    introFrames = 0;
    running = true;
    testEvent("intro");
}

bool introRunning() { return running; }

bool introFrame() {
    if (!running) return false;
    intro.drawPass();
    updateClock();
    flipScreen();
    pollInputAnsweringTests(++introFrames);
    // Tested after the poll, so a skip key pressed during this frame ends the intro at once.
    running = !(skipKeyHeld() || intro.done || quitRequested());
    return running;
}

void runIntro() {
    startIntro();
    FramePacer pacer;
    while (introFrame()) pacer.waitForNextFrame(game.fpsLimit);
}
