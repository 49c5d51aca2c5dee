// The player's settings in game.cfg: seven keys in a fixed order.
#pragma once

constexpr const char* ConfigFile = "game.cfg";

void readConfig(const char* path = ConfigFile);
// Writes a new file beside the old one and renames it over, so a failed write keeps the old settings.
bool writeConfig(const char* path = ConfigFile);
