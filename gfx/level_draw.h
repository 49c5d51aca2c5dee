// SPDX-License-Identifier: GPL-3.0-or-later
// Painting a cave once per frame: objects, decorations, monsters, the
// player, the timed effects and the status line with the title and crystals still needed.
#pragma once

struct Cave;
struct CaveObject;
struct Level;
struct MonsterSet;
struct Player;

// Draws the cave onto the screen surface; its status line names it as level
// `levelNumber` (counted from 1).
void drawLevel(const Cave& cave, int levelNumber);
// The cave alone, as a level maker sees it: no effects and no status line over its bottom row.
void drawCaveOnly(const Cave& cave);
// An object with the given frame of its kind's record (CurrentFrame = its own frame).
void drawObject(const CaveObject& object, int frame);
void drawPlayer(const Player& player);
void drawMonsters(const MonsterSet& monsters);
// The level's title and the crystals row along the bottom.
void drawStatusLine(const Cave& cave, int levelNumber);
// Left edge of the title so its visible characters sit centred on the screen.
int titleX(const Level& level);
