// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every sheet bitmap that data/cells.txt names into the game folder.
// The order of the cells on a sheet is the order of the records the table hands them to.
#include <cstdio>
#include <string>

#include "tools/gen_art/sheets.h"

namespace art {
namespace {

// w and h are the size of one cell, not of the sheet: writeSheet multiplies the width by the
// number of painters, so five 40-pixel cells make a 200 x 40 bitmap. The game folder itself is put
// in front of the path there too.
SheetPlan strip(const char* file, int w, int h, std::vector<CellPainter> cells) {
    return {std::string("data/gfx/") + file, w, h, std::move(cells)};
}

// One painter per value of a drawing parameter, in order.
template <typename F>
std::vector<CellPainter> series(int from, int to, F paint) {
    std::vector<CellPainter> cells;
    // Both ends are included, so series(1, 5, ...) gives five cells and series(0, 0, ...) one. The
    // painters run long after this loop has ended, so each keeps its own copy of paint and i;
    // captured by reference they would dangle.
    for (int i = from; i <= to; ++i) cells.push_back([paint, i](Cell& c) { paint(c, i); });
    return cells;
}

// Spreads pieces 0 to 12 of one theme over three sheets, then adds a fourth with further looks of
// piece 8. The lambdas copy theme because they outlive this call.
void addTileSet(SheetList& out, int theme, const char* name) {
    const std::string base = name;
    out.push_back(strip((base + ".bmp").c_str(), 40, 40, series(0, 7, [theme](Cell& c, int p) { drawThemedTile(c, theme, p); })));
    out.push_back(strip((base + "_middle.bmp").c_str(), 40, 40, series(8, 8, [theme](Cell& c, int p) { drawThemedTile(c, theme, p); })));
    out.push_back(strip((base + "_inner.bmp").c_str(), 40, 40, series(9, 12, [theme](Cell& c, int p) { drawThemedTile(c, theme, p); })));
    // Starts at 1 because look 0 of piece 8, the default argument, is already on the _middle
    // sheet.
    out.push_back(strip((base + "_variants.bmp").c_str(), 40, 40,
                        series(1, 3, [theme](Cell& c, int v) { drawThemedTile(c, theme, 8, v); })));
}

// Rising frames show the platform where the load riding on it is at the middle of the
// frame's 50 ms (the load climbs 40 pixels in 400 ms); lowering runs the other way.
constexpr int LiftFrames = 8;
// Frames count from 1. The load climbs a tenth of a pixel per millisecond, so frame 1, centred on
// 25 ms, stands at 2.5 pixels, rounded up to 5 * 1 - 2 = 3; frame 8, at 375 ms, gives 38. The
// resting heights 0 and 40 are never among the results.
int riseAt(int frame) { return 5 * frame - 2; }

// Only builds the plans; nothing is painted until writeSheet calls the painters.
SheetList allSheets() {
    SheetList out;
    // The painter does nothing but must be there, since a sheet without painters would be 0 pixels
    // wide.
    out.push_back(strip("blank.bmp", 8, 8, {[](Cell&) {}}));  // the first sheet gets index 0: never drawn
    // The lambda is needed because a CellPainter passes only the cell, and a default argument is
    // lost when a function is stored in one. series passes the number itself, so it can take
    // drawRockWall directly.
    out.push_back(strip("rock.bmp", 40, 40, {[](Cell& c) { drawRockWall(c); }}));
    out.push_back(strip("rock_variants.bmp", 40, 40, series(1, 3, drawRockWall)));
    out.push_back(strip("pointer.bmp", 24, 32, {drawPointer}));
    out.push_back(strip("steel.bmp", 40, 40, {drawSteelWall}));
    out.push_back(strip("fragile_break.bmp", 40, 40, series(1, 5, drawFragileBlock)));
    out.push_back(strip("egg_crack.bmp", 40, 40, series(1, 5, drawEgg)));
    out.push_back(strip("glass_shatter.bmp", 40, 40, series(1, 5, drawGlassBlock)));
    out.push_back(strip("rolling.bmp", 40, 40, series(0, 3, drawRollingBoulder)));
    out.push_back(strip("blast.bmp", 40, 40, series(0, 0, drawBlast)));
    out.push_back(strip("blast_frames.bmp", 40, 40, series(1, 5, drawBlast)));
    out.push_back(strip("puff.bmp", 40, 40, series(0, 0, drawPuff)));
    out.push_back(strip("puff_frames.bmp", 40, 40, series(1, 5, drawPuff)));
    // The lambdas pin the state an object has at rest, such as stage 0 for whole and glint -1 for
    // none. Crystals 3 and 4 and the other kinds of earth are on later sheets.
    out.push_back(strip("objects.bmp", 40, 40,
                        {drawBedrock, [](Cell& c) { drawFragileBlock(c, 0); }, drawSlideFloor, drawBoulder,
                         [](Cell& c) { drawEgg(c, 0); }, [](Cell& c) { drawCrystal(c, 0, -1); },
                         [](Cell& c) { drawCrystal(c, 1, -1); }, [](Cell& c) { drawCrystal(c, 2, -1); },
                         [](Cell& c) { drawEarth(c, 0); }, drawCrate, drawDeadPlayer}));
    out.push_back(strip("collected.bmp", 40, 40, {drawCollectedIcon}));
    out.push_back(strip("status_needed.bmp", 24, 24, series(0, 4, [](Cell& c, int k) { drawCrystalIcon(c, k, false); })));
    out.push_back(strip("status_collected.bmp", 24, 24, series(0, 4, [](Cell& c, int k) { drawCrystalIcon(c, k, true); })));
    out.push_back(strip("status_plate.bmp", 720, 32, {drawStatusPlate}));
    out.push_back(strip("glass_teleporter.bmp", 40, 40,
                        {[](Cell& c) { drawGlassBlock(c, 0); }, [](Cell& c) { drawTeleporter(c, 0); }}));
    out.push_back(strip("eraser_chalk_bomb.bmp", 40, 40, {drawEraser, drawChalkWall, drawBomb}));
    out.push_back(strip("earth_crystals.bmp", 40, 40,
                        {[](Cell& c) { drawEarth(c, 1); }, [](Cell& c) { drawEarth(c, 2); },
                         [](Cell& c) { drawCrystal(c, 3, -1); }, [](Cell& c) { drawCrystal(c, 4, -1); }}));
    out.push_back(strip("earth_more.bmp", 40, 40, series(3, 5, [](Cell& c, int v) { drawEarth(c, v); })));
    out.push_back(strip("earth_variants.bmp", 40, 40, series(1, 3, [](Cell& c, int look) { drawEarth(c, 0, look); })));
    addTileSet(out, 0, "tiles_granite");
    out.push_back(strip("walls_more.bmp", 40, 40, {drawBrickWall, drawMossyWall, drawVeinWall, drawTimberWall}));
    // Three glints for each of the five crystals, crystal by crystal: i = 7 is crystal 7 / 3 = 2
    // with glint 7 % 3 = 1.
    out.push_back(strip("sparkles.bmp", 40, 40, series(0, 14, [](Cell& c, int i) { drawCrystal(c, i / 3, i % 3); })));
    out.push_back(strip("teleporter_frames.bmp", 40, 40, series(1, 5, drawTeleporter)));
    // The second argument is the monster type, and the sheets do not follow its order: type 0
    // comes last.
    out.push_back(strip("monster_beetle.bmp", 40, 40, series(0, 3, [](Cell& c, int f) { drawMonster(c, 1, f); })));
    out.push_back(strip("monster_jelly.bmp", 40, 40, series(0, 3, [](Cell& c, int f) { drawMonster(c, 2, f); })));
    out.push_back(strip("monster_spiker.bmp", 40, 40, series(0, 3, [](Cell& c, int f) { drawMonster(c, 3, f); })));
    out.push_back(strip("monster_bat.bmp", 40, 40, series(0, 3, [](Cell& c, int f) { drawMonster(c, 0, f); })));
    // One painter serves all four panels; the cell's w and h are all that tells it the size.
    out.push_back(strip("menu_panel_large.bmp", 560, 420, {drawPanel}));
    out.push_back(strip("menu_panel_medium.bmp", 480, 300, {drawPanel}));
    out.push_back(strip("menu_panel_small.bmp", 400, 180, {drawPanel}));
    out.push_back(strip("menu_panel_wide.bmp", 720, 460, {drawPanel}));
    out.push_back(strip("menu_veil.bmp", 800, 600, {drawVeil}));
    out.push_back(strip("menu_ribbon.bmp", 400, 56, {drawRibbon}));
    out.push_back(strip("menu_divider.bmp", 320, 8, {drawDivider}));
    out.push_back(strip("menu_crystal.bmp", 40, 40, series(0, 0, drawSpinningCrystal)));
    out.push_back(strip("menu_crystal_frames.bmp", 40, 40, series(1, 3, drawSpinningCrystal)));
    out.push_back(strip("menu_portraits.bmp", 80, 80, series(0, 1, drawPortrait)));
    out.push_back(strip("menu_answers.bmp", 120, 48,
                        {[](Cell& c) { drawAnswerButton(c, true); }, [](Cell& c) { drawAnswerButton(c, false); }}));
    out.push_back(strip("menu_emblems.bmp", 80, 80, {drawBrokenPick, drawTrophy, [](Cell& c) { drawStar(c, 0); }}));
    out.push_back(strip("menu_star_frames.bmp", 80, 80, series(1, 3, drawStar)));
    out.push_back(strip("menu_arrows.bmp", 40, 40,
                        {[](Cell& c) { drawArrow(c, false); }, [](Cell& c) { drawArrow(c, true); }}));
    out.push_back(strip("menu_page_arrows.bmp", 40, 40, {[](Cell& c) { drawArrowPointing(c, 0); },
                                                         [](Cell& c) { drawArrowPointing(c, 2); }}));
    out.push_back(strip("title.bmp", 480, 120, {drawTitle}));
    out.push_back(strip("logo.bmp", 290, 110, {drawLogo}));
    out.push_back(strip("lever.bmp", 40, 40, {[](Cell& c) { drawLever(c, false); }, [](Cell& c) { drawLever(c, true); }}));
    out.push_back(strip("walls_round.bmp", 40, 40,
                        {[](Cell& c) { drawRoundedWall(c, true); }, [](Cell& c) { drawRoundedWall(c, false); }}));
    out.push_back(strip("lift.bmp", 40, 80,
                        {[](Cell& c) { drawLift(c, 0); }, [](Cell& c) { drawLift(c, 0); }, [](Cell& c) { drawLift(c, 40); }}));
    out.push_back(strip("lift_raised.bmp", 40, 80, {[](Cell& c) { drawLift(c, 40); }}));
    // Raises of 3, 8, 13 and so on up to 38.
    out.push_back(strip("lift_rise_frames.bmp", 40, 80, series(1, LiftFrames, [](Cell& c, int f) { drawLift(c, riseAt(f)); })));
    // The mirror image of rising: 37 in frame 1 down to 2 in frame 8.
    out.push_back(strip("lift_lower_frames.bmp", 40, 80,
                        series(1, LiftFrames, [](Cell& c, int f) { drawLift(c, 40 - riseAt(f)); })));
    addTileSet(out, 1, "tiles_sandstone");
    addTileSet(out, 2, "tiles_basalt");
    // Four directions of three steps each: i = 5 is direction 5 / 3 = 1 with step 5 % 3 - 1 = +1.
    // The woman's sheet has the same layout.
    out.push_back(strip("man.bmp", 40, 40, series(0, 11, [](Cell& c, int i) { drawFigure(c, 0, i / 3, i % 3 - 1); })));
    out.push_back(strip("woman.bmp", 40, 40, series(0, 11, [](Cell& c, int i) { drawFigure(c, 1, i / 3, i % 3 - 1); })));
    out.push_back(strip("intro.bmp", 800, 600, {drawIntroPicture}));
    return out;
}

bool writeSheet(const std::string& gameDir, const SheetPlan& plan) {
    Picture sheet(plan.cellWidth * int(plan.cells.size()), plan.cellHeight);
    for (size_t i = 0; i < plan.cells.size(); ++i) {
        // The cell borrows the sheet and shifts the painter's coordinates: x = 5 in cell 2 of a
        // 40-pixel strip lands on sheet column 85. Cell drops pixels outside its rectangle, so
        // drawing through it cannot spill into a neighbour.
        Cell cell{&sheet, int(i) * plan.cellWidth, 0, plan.cellWidth, plan.cellHeight};
        plan.cells[i](cell);
    }
    const std::string path = gameDir + "/" + plan.file;
    // Must come before writeBmp, as a new game folder may not have data/gfx yet.
    makeParentDirs(path.c_str());
    if (writeBmp(path.c_str(), sheet)) return true;
    std::fprintf(stderr, "gen_art: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace
}  // namespace art

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_art GAME_DIR [SOURCE_DIR]\n");
        return 2;
    }
    bool ok = true;
    // writeSheet stands left of && so that it still runs after a failure: the remaining sheets are
    // written, each failure is reported, and ok stays false for the exit code.
    for (const art::SheetPlan& plan : art::allSheets()) ok = art::writeSheet(argv[1], plan) && ok;
    return ok ? 0 : 1;
}
