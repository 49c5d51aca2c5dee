// The player's settings in game.cfg: seven keys in a fixed order, then the key bindings.
#pragma once

constexpr const char* ConfigFile = "game.cfg";

// A first start is heard: without game.cfg the sound is on at this volume, music too.
constexpr int FirstStartVolume = 60;
constexpr int FirstStartMusic = 1;

void readConfig(const char* path = ConfigFile);
// Writes a new file beside the old one and renames it over, so a failed write keeps the old settings.
bool writeConfig(const char* path = ConfigFile);
