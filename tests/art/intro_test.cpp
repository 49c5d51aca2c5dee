// SPDX-License-Identifier: GPL-3.0-or-later
// The intro on a fake clock with the game's own pictures: the logo's fade, "PRESENTS",
// the picture, the two sounds, the end after ten seconds and the skip keys.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/intro.h"
#include "gfx/animation.h"
#include "gfx/font.h"
#include "play/game_state.h"
#include "play/keys.h"
#include "sound/samples.h"
#include "sound/sound_play.h"

namespace {

// Runs the complete intro without waiting for real time, by replacing the tick source with a
// counter that moves on at each read. The same read calls a hook, through which a test inspects
// the screen or presses a key in the middle of runIntro, while a listener notes each sample with
// its game time. Screen, fonts and pictures are loaded once for the suite; clock, keys and notes
// are reset before every run.
constexpr uint32_t TickStep = 10;  // every look at the clock finds 10 ms more

uint32_t fakeTicks = 0;
std::function<void()> onTick;  // sees the screen of the pass just drawn, before the flip
std::vector<std::pair<int, uint32_t>> samplesPlayed;

uint32_t nextTick() {
    fakeTicks += TickStep;
    // The hook runs before the new time is returned, so game.now and elapsed() still belong to the
    // pass on the screen.
    if (onTick) onTick();
    return fakeTicks;
}

void recordSample(int sample, bool) { samplesPlayed.emplace_back(sample, game.now); }

bool anyInkIn(int x0, int y0, int w, int h) {
    SDL_Surface* s = game.screen;
    SDL_LockSurface(s);
    bool ink = false;
    // Any nonzero pixel counts as ink, and the search stops at the first. The pitch is in bytes,
    // so the row is found before the cast to 16-bit pixels.
    for (int y = y0; y < y0 + h && !ink; ++y)
        for (int x = x0; x < x0 + w && !ink; ++x)
            ink = reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] != 0;
    SDL_UnlockSurface(s);
    return ink;
}

struct IntroRun : ::testing::Test {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        game.screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
        ASSERT_EQ(chdir(QZ_GAME_DIR), 0);
        loadFonts();
        ASSERT_EQ(loadCellTable(CellTableFile), 0);
    }
    static void TearDownTestSuite() {
        freeCellBitmaps();
        freeFonts();
        SDL_Quit();
        // SDL_Quit frees the video surface itself, so the pointer is only cleared.
        game.screen = nullptr;
    }
    void SetUp() override {
        fakeTicks = 0;
        game.now = 0;
        game.lastTicks = 0;
        game.keys = {};
        samplesPlayed.clear();
        setTickSource(nextTick);
        setSampleListener(recordSample);
    }
    void TearDown() override {
        // The hook may hold references to locals of the finished test body, so it must not outlive
        // the test.
        onTick = nullptr;
        setTickSource(nullptr);
        setSampleListener(nullptr);
        game.keys = {};
    }
    // The first tick returns 10, so a game.now of 10 means 0 ms elapsed.
    static int elapsed() { return int(game.now) - int(TickStep); }  // the intro starts at the first tick
    static SDL_Surface* logoSheet() { return sheetBitmaps[animations[Anim::IntroLogo].bitmap].surface; }
};

TEST(IntroLogoAlpha, FadesInHoldsAndFadesOut) {
    // The values fit a rise to 220 over 1100 ms, a hold until 2200 and a fall over 2200 ms more:
    // at 3300 half is left, 110, and at 4399 the remaining 0.1 becomes 0.
    const std::pair<int, int> cases[] = {{0, 0},     {1000, 200}, {1100, 220}, {1800, 220},
                                         {2200, 220}, {3300, 110}, {4399, 0}};
    for (auto [t, alpha] : cases) EXPECT_EQ(introLogoAlpha(t), alpha) << "at " << t << " ms";
}

TEST_F(IntroRun, ShowsLogoThenPresentsThenPictureAndEndsAfterTenSeconds) {
    bool logoSeen = false, presentsEarly = false, presentsSeen = false, pictureSeen = false;
    onTick = [&] {
        int t = elapsed();
        if (t > 1200 && t < 2000) logoSeen |= anyInkIn(255, 230, 290, 110);
        // This area starts at row 350, below the logo area's last row, 339, so ink found in the
        // logo area is not counted here.
        if (t > 100 && t < 2100) presentsEarly |= anyInkIn(330, 350, 128, 32);
        if (t > 2400 && t < 4300) presentsSeen |= anyInkIn(330, 350, 128, 32);
        if (t > 6000 && t < 9000) pictureSeen |= anyInkIn(0, 0, 800, 600);
    };
    runIntro();
    EXPECT_TRUE(logoSeen);
    EXPECT_FALSE(presentsEarly);
    EXPECT_TRUE(presentsSeen);
    EXPECT_TRUE(pictureSeen);
    EXPECT_GT(elapsed(), 10000);
    EXPECT_LE(elapsed(), 10000 + 3 * int(TickStep)) << "ends on the first pass after ten seconds";
    ASSERT_EQ(samplesPlayed.size(), 2u) << "each sound once";
    EXPECT_EQ(samplesPlayed[0].first, Sample::IntroLogo);
    EXPECT_LE(samplesPlayed[0].second - TickStep, TickStep);
    EXPECT_EQ(samplesPlayed[1].first, Sample::IntroPicture);
    EXPECT_GT(samplesPlayed[1].second - TickStep, 5000u);
    EXPECT_LE(samplesPlayed[1].second - TickStep, 5000u + 3 * TickStep);
}

TEST_F(IntroRun, EachSkipKeyEndsItAtOnceAndTheLogoKeepsItsLastAlpha) {
    for (int key : {Key::Space, Key::Escape, Key::F10}) {
        // GoogleTest calls SetUp once per test, so each further key needs this call to start again
        // from time 0 with all keys released.
        SetUp();
        onTick = [key] {
            if (elapsed() >= 3000) game.keys[key] = 1;
        };
        runIntro();
        EXPECT_GE(elapsed(), 3000) << key;
        EXPECT_LE(elapsed(), 3000 + 2 * int(TickStep)) << key;
        ASSERT_NE(logoSheet(), nullptr);
        EXPECT_TRUE(logoSheet()->flags & SDL_SRCALPHA);
        // At 3000 ms, 1400 of the 2200 ms fade remain, and 220 * 1400 / 2200 is 140. Each further
        // 10 ms pass takes off 1, which the tolerance of 2 allows for.
        EXPECT_NEAR(logoSheet()->format->alpha, 140, 2) << "the alpha of the last pass stays on the sheet";
        EXPECT_EQ(game.keys[key], 1) << "the key stays held for the frame loop";
    }
}

}  // namespace
