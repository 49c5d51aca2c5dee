// SPDX-License-Identifier: GPL-3.0-or-later
// The options menu: player figure, music, full screen, volume and window scale, and the item texts
// that show each setting.
#pragma once

struct Menu;

namespace OptionItem {
constexpr int Figure = 1;
constexpr int Music = 2;
constexpr int FullScreen = 3;
constexpr int VolumeUp = 4;
constexpr int VolumeDown = 5;
constexpr int Scale = 6;
constexpr int Controls = 7;
constexpr int Clock = 8;  // drawn between SCALE and CONTROLS
constexpr int Back = 9;
}  // namespace OptionItem

constexpr float VolumeToGain = 0.01f;

// Writes the current settings into the texts of items 1 to 3 and 6.
void showOptionTexts(Menu& menu);
// The same for the options menu when it is the open one: a hot key changed a setting under it.
void refreshOptionTexts();
// The confirmation of the selected option; returns the menu result.
int confirmOption(Menu& menu);
