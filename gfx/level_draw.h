// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the current cave once per frame: objects, decorations, monsters, the
// player, the timed effects and the status line with the title and crystals still needed.
#pragma once

struct CaveObject;
struct Level;
struct MonsterSet;
struct Player;

// Draws game.level(), if there is one, onto the screen surface.
void drawLevel();
void drawLevel(const Level& level);
// The cave alone, as a level maker sees it: no effects and no status line over its bottom row.
void drawCaveOnly(const Level& level);
// An object with the given frame of its kind's record (CurrentFrame = its own frame).
void drawObject(const CaveObject& object, int frame);
void drawPlayer(const Player& player);
void drawMonsters(const MonsterSet& monsters);
// The level's title and the crystals row along the bottom.
void drawStatusLine(const Level& level);
// Left edge of the title so its visible characters sit centred on the screen.
int titleX(const Level& level);
