// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of a full cave: 300 animated objects, 31 monsters, 31 decorations,
// 20 timed effects and the status line on a cleared 800x600x16 screen, against
// one plain copy of a whole frame measured in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "gfx/animation.h"
#include "gfx/effects.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/monsters.h"
#include "level/player.h"
#include "level/step_events.h"
#include "play/cave_screen.h"
#include "play/game_state.h"
#include "sim/cave.h"
#include "tools/common/bmp_writer.h"

namespace {
// Draws one fixed, crowded scene over and over to time the cave's drawing. A fixture built once
// writes its own pictures to a temporary folder, loads them through the game's loaders and fills
// the global game state. Two timed variants then clear and redraw that state and differ only in
// how they clear, while a third copies a finished frame as the measure to hold them against. All
// three share the fixture and its screen, and skip themselves if it did not become ready.
constexpr int SheetColumns = 10;
constexpr int SheetRows = 35;  // 350 cells of 40 x 40
// Both the animation table and fill() read this list, so a kind added here gets its animation and
// its share of the cells.
constexpr int AnimatedKinds[] = {Kind::CrystalOne, Kind::Bomb, Kind::Teleporter, Kind::RollingBoulder,
                                 Kind::CrystalEgg, Kind::Eraser};

// Round sprites with magenta corners, as the cave's objects look.
Picture makeSheet() {
    Picture p(SheetColumns * CellSize, SheetRows * CellSize);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            int cx = x % CellSize - CellSize / 2, cy = y % CellSize - CellSize / 2;
            int cell = (y / CellSize) * SheetColumns + x / CellSize;
            // cx and cy run from -20 to 19 around the cell's middle, so the disc of radius 18
            // leaves the corners untouched. The casts wrap: cell 37 gives red 259, stored as 3.
            if (cx * cx + cy * cy < 18 * 18) p.set(x, y, Rgb{uint8_t(cell * 7), uint8_t(cell * 3), uint8_t(200 - x % 40)});
        }
    }
    return p;
}

Picture makeFont() {
    Picture p(512, 512, Rgb{0, 0, 0});
    // Each 32 x 32 glyph cell gets a solid block 14 wide and 23 high (rows 5 to 27), the same for
    // every character.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.set(x, y, (x % 32 < 14 && y % 32 > 4 && y % 32 < 28) ? Rgb{240, 240, 200} : Magenta);
    return p;
}

struct FullCave {
    std::filesystem::path dir;
    // Members are initialised in the order declared, so openLevel() has run before the next line
    // reads game.cave.
    Level& level = game.openLevel();
    MonsterSet& monsters = game.cave->monsters;
    Player& player = game.givePlayer();
    SDL_Surface* font = nullptr;
    bool ready = false;

    FullCave() {
        // The last argument 0 keeps a video driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO) < 0) return;
        game.screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
        if (!game.screen) return;
        char pattern[] = "/tmp/qzbench-XXXXXX";
        if (!mkdtemp(pattern)) return;
        dir = pattern;
        std::string blank = (dir / "blank.bmp").string(), sheet = (dir / "sheet.bmp").string();
        std::string fontFile = (dir / "font.bmp").string();
        writeBmp(blank.c_str(), Picture(40, 40));
        writeBmp(sheet.c_str(), makeSheet());
        writeBmp(fontFile.c_str(), makeFont());
        std::string table = "0 " + blank + " 0 0\n0 " + sheet + " 40 40\n";
        for (int kind : AnimatedKinds) table += "ANIMATION " + std::to_string(kind) + " 6 60\n";
        // 190 is the number fill() gives its decorations, so the two must change together.
        for (int n : {36, 150, 156, 162, 168, 300, 309, 190}) table += "ANIMATION " + std::to_string(n) + " 4 80\n";
        loadCellTableFromText(table.c_str(), table.size());
        font = loadBitmap(fontFile.c_str());
        game.fonts = {font, font, font};
        game.font = font;
        fill();
        // Set last, so every early return above leaves it false.
        ready = true;
    }
    // Runs after an early return in the constructor too, hence the tests on font and dir. The
    // three font slots share one surface, so it is freed once, and SDL_Quit comes last, after the
    // surfaces are gone.
    ~FullCave() {
        game.closeLevel();
        game.dropPlayer();
        if (font) SDL_FreeSurface(font);
        freeCellBitmaps();
        if (!dir.empty()) std::filesystem::remove_all(dir);
        SDL_Quit();
    }

    void fill() {
        createEffectList();
        for (int i = 0; i < CellCount; ++i) {
            // With 20 columns, i = 23 is column 3 of row 1, placed at x 120, y 40.
            CaveObject* o = spawnObject(AnimatedKinds[i % std::size(AnimatedKinds)], (i % GridColumns) * CellSize,
                                           (i / GridColumns) * CellSize, 0);
            if (o->kind == Kind::RollingBoulder) o->dx = MoveSpeed;
        }
        for (int i = 0; i < MaxMonsters; ++i) {
            Monster& m = monsters.slots[i];
            // The remainders scatter the monsters but keep a 40-pixel sprite inside 800 x 600: i =
            // 8 gives 776 % 760 = 16.
            m.x = (i * 97) % 760;
            m.y = (i * 53) % 560;
            m.type = i % 4;
            m.alive = 1;
        }
        monsters.count = MaxMonsters;
        for (int i = 0; i < MaxDecorations; ++i) level.decorations[i] = Decoration{(i * 61) % 760, (i * 43) % 560, 190, i % 2};
        level.decorationCount = MaxDecorations;
        // The huge duration outlasts the run, as game.now grows by only one per frame.
        for (int i = 0; i < 20; ++i) addEffect(BlastAnimation, 1 << 30, (i * 131) % 760, (i * 29) % 560, game.now);
        std::snprintf(level.title.data(), level.title.size(), "%s", "The Deep Vault\n");
        level.crystalsNeeded = 12;
        game.cave->crystalsCollected = 5;
        player.placeAt(4, 4);
        player.dx = MoveSpeed;
        player.facing = Facing::Right;
    }
};

FullCave& cave() {
    // Built on first use and kept until exit, because the library may call a benchmark function
    // several times while it settles the iteration count.
    static FullCave c;
    return c;
}

// The same frame can be cleared by the game's clearScreen, or by ordinary stores: the
// library's fill writes around the caches, so after clearScreen every cell drawn first
// fetches its screen rows from memory. The second variant shows what that costs.
void clearThroughCache() {
    SDL_Surface* s = game.screen;
    // Goes row by row because pitch may exceed the visible width; the 2 is the bytes per pixel of
    // the 16-bit mode.
    for (int y = 0; y < s->h; ++y) std::memset(static_cast<Uint8*>(s->pixels) + y * s->pitch, 0, size_t(s->w) * 2);
}

template <void (*clear)()>
void BM_DrawFullCave(benchmark::State& state) {
    FullCave& c = cave();
    if (!c.ready) {
        state.SkipWithError("no dummy video");
        return;
    }
    for (auto _ : state) {
        game.now += 1;
        clear();
        drawGameCave();
        benchmark::DoNotOptimize(game.screen->pixels);
    }
    // A rate counter is divided by the measured time: 2000 frames in half a second show as 4000.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFullCave<clearScreen>)->Name("BM_DrawFullCave")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFullCave<clearThroughCache>)->Name("BM_DrawFullCaveCachedClear")->Unit(benchmark::kMicrosecond);

// The yardstick: one opaque copy of a whole 800x600 frame onto the screen.
void BM_CopyWholeFrame(benchmark::State& state) {
    FullCave& c = cave();
    if (!c.ready) {
        state.SkipWithError("no dummy video");
        return;
    }
    // A separate surface in the screen's own format, so the timed blit converts no pixels; making
    // it stays outside the loop.
    SDL_Surface* frame = SDL_ConvertSurface(game.screen, game.screen->format, SDL_SWSURFACE);
    for (auto _ : state) {
        blit(frame, 0, 0, game.screenWidth, game.screenHeight, 0, 0, game.screen);
        benchmark::DoNotOptimize(game.screen->pixels);
    }
    SDL_FreeSurface(frame);
}
BENCHMARK(BM_CopyWholeFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
