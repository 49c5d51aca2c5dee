// The options menu: player figure, music, full screen and volume, and the item texts
// that show each setting.
#pragma once

struct Menu;

namespace OptionItem {
constexpr int Figure = 1;
constexpr int Music = 2;
constexpr int FullScreen = 3;
constexpr int VolumeUp = 4;
constexpr int VolumeDown = 5;
constexpr int Controls = 6;
constexpr int Back = 9;
}  // namespace OptionItem

constexpr int OptionMaxVolume = 100;
constexpr float VolumeToGain = 0.01f;

// Writes the current settings into the texts of items 1 to 3.
void showOptionTexts(Menu& menu);
// The confirmation of the selected option; returns the menu result.
int confirmOption(Menu& menu);
