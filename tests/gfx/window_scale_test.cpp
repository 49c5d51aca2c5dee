// SPDX-License-Identifier: GPL-3.0-or-later
// The window's factor: a whole setting no larger than what fits the desktop's usable area
// (with room for a title bar and a panel), AUTO the largest whole factor that fits, or,
// where no whole factor above 1 fits, the largest quarter step that does.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/window_scale.h"
#include "play/game_state.h"

TEST(WindowScale, FactorsFitTheDesktopAndAutoTakesAFractionWhereNoWholeOneAboveOneFits) {
    struct Case {
        int32_t setting, desktopW, desktopH;
        double factor;
    } cases[] = {
        {FitTheDesktop, 1920, 1080, 1.5},  // 1080 rows hold 1.69 pictures: 1200 by 900
        {FitTheDesktop, 1920, 1200, 1.75},
        {FitTheDesktop, 1280, 1024, 1.5},
        {FitTheDesktop, 1024, 768, 1},     // 1.17: no quarter step above 1 fits
        {FitTheDesktop, 2560, 1440, 2},
        {FitTheDesktop, 3840, 2160, 3},
        {FitTheDesktop, 7680, 4320, MaxWindowScale},
        {FitTheDesktop, 1600, 2400, 2},  // a screen turned upright: the width decides
        {FitTheDesktop, 640, 480, 1},    // a desktop smaller than the picture still gets it whole
        {FitTheDesktop, 0, 0, 1},        // the size could not be found out
        {2, 1024, 768, 1},               // a chosen factor too large falls back to what fits
        {3, 1920, 1080, 1},              // (it was kept before, the menu off-screen)
        {4, 2560, 1440, 2},
        {2, 2560, 1440, 2},
        {4, 3840, 2160, 3},
        {3, 0, 0, 3},                    // an unknown desktop keeps the choice
        {7, 3840, 2160, 3},              // not a setting: as if auto had been read
        {-1, 2560, 1440, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowScaleFactor(c.setting, c.desktopW, c.desktopH, 800, 600), c.factor)
            << c.setting << " on " << c.desktopW << "x" << c.desktopH;
    }
    EXPECT_EQ(largestFittingWholeFactor(1920, 1080, 800, 600), 1);
    EXPECT_EQ(largestFittingWholeFactor(1024, 768, 800, 600), 1);
    EXPECT_EQ(largestFittingWholeFactor(3840, 2160, 800, 600), 3);
}

// OPTIONS offers AUTO and the whole factors that fit, nothing larger.
TEST(WindowScale, OptionsOfferOnlyTheFactorsThatFit) {
    struct Case {
        int32_t largest;
        std::vector<int32_t> cycle;  // from AUTO on
    } cases[] = {
        {1, {1, FitTheDesktop}},
        {3, {1, 2, 3, FitTheDesktop}},
        {MaxWindowScale, {1, 2, 3, 4, FitTheDesktop}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> seen;
        int32_t setting = FitTheDesktop;
        for (size_t i = 0; i < c.cycle.size(); ++i) seen.push_back(setting = nextWindowScale(setting, c.largest));
        EXPECT_EQ(seen, c.cycle) << c.largest;
    }
    EXPECT_EQ(nextWindowScale(4, 2), FitTheDesktop);  // a setting past what fits goes back to AUTO
}
