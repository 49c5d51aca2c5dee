// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture generator makes: sheets of equal cells, each cell drawn by one
// function, in the order the cell table hands the cells to consecutive records.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/gen_art/canvas.h"

namespace art {

using CellPainter = std::function<void(Cell&)>;

struct SheetPlan {
    std::string file;  // relative to the game folder, as data/cells.txt names it
    int cellWidth = 40;
    int cellHeight = 40;
    std::vector<CellPainter> cells;  // left to right in one row
};

using SheetList = std::vector<SheetPlan>;

// The one palette of the cave; light comes from the top left.
namespace Pal {
constexpr Rgb Ink{18, 14, 22};  // outlines and the deepest shadow
constexpr Rgb Rock{104, 94, 90};
constexpr Rgb Bedrock{62, 56, 66};
constexpr Rgb Steel{122, 134, 150};
constexpr Rgb Earth{126, 82, 46};
constexpr Rgb Loam{82, 56, 38};
constexpr Rgb Clay{150, 78, 54};
constexpr Rgb Sand{194, 160, 102};
constexpr Rgb Gravel{116, 100, 84};
constexpr Rgb Stone{150, 138, 120};
constexpr Rgb Wood{170, 116, 58};
constexpr Rgb Gold{236, 188, 64};
constexpr Rgb Ruby{214, 36, 56};
constexpr Rgb Sapphire{46, 104, 228};
constexpr Rgb Emerald{36, 196, 110};
constexpr Rgb Topaz{246, 184, 36};
constexpr Rgb Amethyst{150, 74, 214};
constexpr Rgb Ice{150, 214, 236};
constexpr Rgb Glass{120, 200, 220};
constexpr Rgb Chalk{222, 214, 196};
constexpr Rgb Slate{26, 28, 42};
constexpr Rgb White{250, 250, 244};
constexpr Rgb HazardYellow{240, 196, 40};
}  // namespace Pal

// Painters, one per kind of picture; gen_art.cpp lays them out on the sheets.
// The cave: walls, tile sets (theme 0 granite, 1 sandstone, 2 basalt; piece 0..12) and earth (0..5).
void drawRockWall(Cell& c, int variant = 0);
void drawSteelWall(Cell& c);
void drawBedrock(Cell& c);
void drawRoundedWall(Cell& c, bool roundLeft);
void drawBrickWall(Cell& c);
void drawMossyWall(Cell& c);
void drawVeinWall(Cell& c);
void drawTimberWall(Cell& c);
// `variant` 0..3 of a piece: the cave picks one by position, so no grid shows.
void drawThemedTile(Cell& c, int theme, int piece, int variant = 0);
// `look` (taken modulo 4) scatters the pebbles differently: the cave picks one by position.
void drawEarth(Cell& c, int variant, int look = 0);

// Objects. Crystals 0..4 are ruby, sapphire, emerald, topaz, amethyst; glint -1 = none.
void drawGem(Cell& c, int shape, Rgb colour, float cx, float cy, float size);
void drawGlint(Cell& c, float x, float y, float size);
void drawCrystal(Cell& c, int which, int glint);
void drawCollectedIcon(Cell& c);
void drawCrystalIcon(Cell& c, int which, bool collected);  // 24 x 24, for the status line
void drawBoulder(Cell& c);
void drawRollingBoulder(Cell& c, int frame);
void drawCrate(Cell& c);
void drawBomb(Cell& c);
void drawEgg(Cell& c, int crack);             // crack 0 whole .. 5 open
void drawFragileBlock(Cell& c, int stage);    // stage 0 whole .. 5 gone
void drawGlassBlock(Cell& c, int stage);      // stage 0 whole .. 5 shards
void drawEraser(Cell& c);
void drawChalkWall(Cell& c);
void drawPuff(Cell& c, int stage);            // 0..5
void drawTeleporter(Cell& c, int frame);      // 0..5
void drawSlideFloor(Cell& c);
void drawLever(Cell& c, bool handleRight);
void drawLift(Cell& c, int raise);            // 40 x 80; raise 0 lowered .. 40 raised
void drawBlast(Cell& c, int frame);           // 0..5

// Figures: `figure` 0 man, 1 woman; `dir` 0 right, 1 up, 2 down, 3 left; `step` -1, 0, +1.
void drawFigure(Cell& c, int figure, int dir, int step);
void drawDeadPlayer(Cell& c);
void drawMonster(Cell& c, int type, int frame);  // type as in the level file, frame 0..3
void drawPointer(Cell& c);

// Block letters of the game's own 5 x 7 font, `scale` pixels per font dot, embossed.
void drawBlockText(Cell& c, const char* text, int x, int y, int scale, Rgb top, Rgb bottom, int depth);
int blockTextWidth(const char* text, int scale);

// Screens and menus.
void drawTitle(Cell& c);
void drawLogo(Cell& c);
void drawIntroPicture(Cell& c);
void drawPanel(Cell& c);
void drawVeil(Cell& c);
void drawStatusPlate(Cell& c);
void drawRibbon(Cell& c);
void drawDivider(Cell& c);
void drawSpinningCrystal(Cell& c, int frame);
void drawPortrait(Cell& c, int figure);
void drawAnswerButton(Cell& c, bool yes);
void drawBrokenPick(Cell& c);
void drawTrophy(Cell& c);
void drawStar(Cell& c, int frame);
void drawArrow(Cell& c, bool right);
void drawArrowPointing(Cell& c, int dir);  // 0 up, 1 right, 2 down, 3 left

}  // namespace art
