// SPDX-License-Identifier: GPL-3.0-or-later
// The cave on screen: objects row by row, decorations behind and in front of the
// figures, monsters, the player, timed effects, and the status line.
#include "gfx/level_draw.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gfx/animation.h"
#include "gfx/display.h"
#include "gfx/effects.h"
#include "gfx/font.h"
#include "gfx/tile_variants.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/monsters.h"
#include "level/player.h"
#include "sim/cave.h"

namespace {
// Records drawn by number here; the objects' records are their kinds.
namespace Pic {
constexpr int DeadPlayer = 75;
constexpr int BackdropPicture = 202;
constexpr int StatusPlate = 317;
constexpr int NeededIcons = 312;     // one per crystal kind, in the order of commonestCrystal's kinds
constexpr int CollectedIcons = 332;
constexpr int ManRight = 300;
constexpr int ManUp = 303;
constexpr int ManDown = 306;
constexpr int ManLeft = 309;
constexpr int WomanRight = 320;
constexpr int WomanUp = 323;
constexpr int WomanDown = 326;
constexpr int WomanLeft = 329;
constexpr int MonsterPlain = 168;
constexpr int MonsterBlaster = 150;
constexpr int MonsterCrystal = 156;
constexpr int MonsterBurster = 162;
}  // namespace Pic

constexpr int StandingFrame = 1;  // a figure at rest shows frame 1 of its walk
constexpr int ManFigure = 0;

// The backdrop cave behind the main menu: one picture and the two figures facing each other.
constexpr int BackdropPictureX = 160, BackdropPictureY = 77;
constexpr int BackdropManX = 160, BackdropWomanX = 600, BackdropFiguresY = 40;

// Status line, on its own plate inside the bottom row of the frame (between the corner
// cells), measured from the bottom of the screen.
constexpr int TitleFont = 2, StatusFont = 1;
constexpr int TitleY = 4, TitleWave = 5;
constexpr int PlateX = 40, PlateRise = 36;
constexpr int NeedTextX = 56, StatusTextRise = 36, CrystalRowRise = 32;
constexpr int CrystalRowX = 340, CrystalSpacing = 28;
constexpr int CrystalIconsMax = 14;  // more than this still needed: one icon and the number
constexpr int TimedCrystalIconsMax = 9;  // the time left takes the plate's right end
constexpr int RemainingTextX = 372;
constexpr int TimeTextRight = 748;  // inside the plate's right edge
constexpr int TimeWarningSeconds = 10;  // from here on the time left shows in the title's colour

bool isLift(int kind) {
    return kind == Kind::LiftLowered || kind == Kind::LiftRising || kind == Kind::LiftLowering ||
           kind == Kind::LiftRaised;
}

// A rolling boulder's picture turns with its direction: forwards to the right, backwards to the left.
int rollingFrame(const CaveObject& o) {
    if (o.dx == 0) return 0;
    if (o.dx > 0) return o.frame;
    return std::max(0, o.frameCount - 1 - o.frame);
}

struct FigureRecords {
    int left, right, up, down;
};
constexpr FigureRecords Man{Pic::ManLeft, Pic::ManRight, Pic::ManUp, Pic::ManDown};
constexpr FigureRecords Woman{Pic::WomanLeft, Pic::WomanRight, Pic::WomanUp, Pic::WomanDown};

int figureRecord(int figure, int facing) {
    const FigureRecords& f = figure == ManFigure ? Man : Woman;
    switch (facing) {
        case Facing::Left: return f.left;
        case Facing::Up: return f.up;
        case Facing::Down: return f.down;
        default: return f.right;  // Right, and before the first move
    }
}

int monsterRecord(int type) {
    switch (type) {
        case MonsterType::Plain: return Pic::MonsterPlain;
        case MonsterType::Crystal: return Pic::MonsterCrystal;
        case MonsterType::Burster: return Pic::MonsterBurster;
        default: return Pic::MonsterBlaster;  // Blaster, and any unknown type
    }
}

// Earth and walls at rest show the look their cell picks; anything moving keeps its own picture.
void drawObjects(const Level& level) {
    for (const Cell& cell : level.cells) {
        const CaveObject* o = level.objectIn(cell);
        if (!o) continue;
        bool atRest = o->dx == 0 && o->dy == 0 && o->frameCount == 0;
        int record = atRest ? tileVariantRecord(o->kind, o->col, o->row) : o->kind;
        if (record != o->kind) drawAnimation(record, o->x, o->y, CurrentFrame);
        else drawObject(*o, CurrentFrame);
    }
}

void drawDecorations(const Level& level, int layer) {
    int count = std::clamp(level.decorationCount, 0, DecorationSlots);
    for (int i = 0; i < count; ++i) {
        const Decoration& d = level.decorations[i];
        if (d.layer == layer) drawAnimation(d.animation, d.x, d.y, CurrentFrame);
    }
}

void drawBackdropFigures() {
    drawAnimation(Pic::BackdropPicture, BackdropPictureX, BackdropPictureY, CurrentFrame);
    drawAnimation(Pic::ManRight, BackdropManX, BackdropFiguresY, StandingFrame);
    drawAnimation(Pic::WomanLeft, BackdropWomanX, BackdropFiguresY, StandingFrame);
}

int storedTitleLength(const Level& level) {
    return static_cast<int>(strnlen(level.title.data(), level.title.size()));
}

// The row shows the collected crystals on the left and those still needed after them;
// past 14 still needed it is one icon and the number.
void drawCrystalRow(const Level& level, int32_t crystalsCollected) {
    int y = display().screenHeight - CrystalRowRise;
    // Counts set by hand (a saved game, a level file) may be anything: no difference may wrap.
    int64_t difference = int64_t{level.crystalsNeeded} - crystalsCollected;
    int remaining = static_cast<int>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
    int crystal = level.statusCrystal >= 0 ? level.statusCrystal : commonestCrystal(level);
    int iconsMax = level.timed() ? TimedCrystalIconsMax : CrystalIconsMax;
    if (remaining > iconsMax) {
        drawAnimation(Pic::NeededIcons + crystal, CrystalRowX, y, CurrentFrame);
        drawText(RemainingTextX, display().screenHeight - StatusTextRise, "%d", remaining);
        return;
    }
    int n = std::min(level.crystalsNeeded, iconsMax);
    for (int i = 0; i < n; ++i) {
        int icon = (i <= n - remaining - 1 ? Pic::CollectedIcons : Pic::NeededIcons) + crystal;
        drawAnimation(icon, CrystalRowX + CrystalSpacing * i, y, CurrentFrame);
    }
}

// A timed level shows the time left, in whole seconds rounded up, so it reads 0:00 only
// once the time is out.
void drawTimeLeft(const Level& level) {
    if (!level.timed()) return;
    int seconds = (std::max(level.timeLeft, 0) + MsPerSecond - 1) / MsPerSecond;
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "TIME %d:%02d", seconds / SecondsPerMinute, seconds % SecondsPerMinute);
    int width = GlyphAdvance * static_cast<int>(std::strlen(text.data()));
    if (seconds <= TimeWarningSeconds) selectFont(TitleFont);
    drawText(TimeTextRight - width, display().screenHeight - StatusTextRise, "%s", text.data());
    selectFont(StatusFont);
}
}  // namespace

void drawObject(const CaveObject& object, int frame) {
    if (object.kind == Kind::RollingBoulder) {
        drawAnimation(Kind::RollingBoulder, object.x, object.y, rollingFrame(object));
        return;
    }
    int shown = frame == CurrentFrame ? object.frame : frame;
    // A lift is two cells tall: its picture starts in the cell above its own.
    int y = isLift(object.kind) ? object.y - CellSize : object.y;
    drawAnimation(object.kind, object.x, y, shown);
}

void drawPlayer(const Player& player) {
    if (player.dead) {
        drawAnimation(Pic::DeadPlayer, player.x, player.y, CurrentFrame);
        return;
    }
    int frame = (player.dx == 0 && player.dy == 0) ? StandingFrame : CurrentFrame;
    int record = figureRecord(display().playerFigure, player.facing);
    // Stepped even while standing, so the walk carries on smoothly when the figure moves again.
    advanceAnimation(record);
    drawAnimation(record, player.x, player.y, frame);
}

void drawMonsters(const MonsterSet& monsters) {
    int count = std::clamp(monsters.count, 0, MonsterSlots);
    for (int i = 0; i < count; ++i) {
        const Monster& m = monsters.slots[i];
        if (m.alive != 1) continue;
        int record = monsterRecord(m.type);
        advanceAnimation(record);
        drawAnimation(record, m.x, m.y, CurrentFrame);
    }
}

int titleX(const Level& level) {
    // The stored line feed counts as one character: that leaves the "N. " in front out of the centring.
    int x = (display().screenWidth - GlyphAdvance * storedTitleLength(level) + GlyphAdvance) / 2;
    return std::max(0, x);  // a very long title starts at the left edge rather than off screen
}

void drawStatusLine(const Cave& cave, int levelNumber) {
    const Level& level = cave.level;
    selectFont(TitleFont);
    // Bounded by the field, so a title without a terminator cannot run past it.
    drawWaveText(titleX(level), TitleY, TitleWave, "%d. %.*s", levelNumber, storedTitleLength(level),
                 level.title.data());
    drawAnimation(Pic::StatusPlate, PlateX, display().screenHeight - PlateRise, CurrentFrame);
    selectFont(StatusFont);
    drawText(NeedTextX, display().screenHeight - StatusTextRise, "NEED TO COMPLETE:");
    drawCrystalRow(level, cave.crystalsCollected);
    drawTimeLeft(level);
}

void drawLevel(const Cave& cave, int levelNumber) {
    const Level& level = cave.level;
    drawObjects(level);
    drawDecorations(level, DecorationBehind);
    drawMonsters(cave.monsters);
    if (cave.hasPlayer) drawPlayer(cave.player);
    drawDecorations(level, DecorationInFront);
    if (level.demo == 1) {
        drawBackdropFigures();  // a backdrop cave has no effects and no status line
        return;
    }
    drawEffects();
    drawStatusLine(cave, levelNumber);
}

void drawCaveOnly(const Cave& cave) {
    drawObjects(cave.level);
    drawDecorations(cave.level, DecorationBehind);
    drawMonsters(cave.monsters);
    drawDecorations(cave.level, DecorationInFront);
}
