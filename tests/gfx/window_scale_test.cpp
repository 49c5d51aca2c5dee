// The window's factor: a fixed setting as it is, or the largest whole factor of the
// 800 by 600 picture that fits the desktop with room for a title bar and a panel.
#include <gtest/gtest.h>

#include "app/game_state.h"
#include "gfx/window_scale.h"

TEST(WindowScale, AutoPicksTheLargestWholeFactorThatFits) {
    struct Case {
        int32_t setting, desktopW, desktopH, factor;
    } cases[] = {
        {FitTheDesktop, 1920, 1080, 1},  // 1080 rows hold one 600-row picture, not two
        {FitTheDesktop, 1920, 1200, 1},  // two would fill it with no room for a title bar
        {FitTheDesktop, 2560, 1440, 2},
        {FitTheDesktop, 3840, 2160, 3},
        {FitTheDesktop, 7680, 4320, MaxWindowScale},
        {FitTheDesktop, 1600, 2400, 2},  // a screen turned upright: the width decides
        {FitTheDesktop, 640, 480, 1},    // a desktop smaller than the picture still gets it whole
        {FitTheDesktop, 0, 0, 1},        // the size could not be found out
        {2, 1024, 768, 2},               // a chosen factor is kept even where it overflows
        {4, 3840, 2160, 4},
        {7, 3840, 2160, 3},              // not a setting: as if auto had been read
        {-1, 2560, 1440, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowScaleFactor(c.setting, c.desktopW, c.desktopH, 800, 600), c.factor)
            << c.setting << " on " << c.desktopW << "x" << c.desktopH;
    }
}
