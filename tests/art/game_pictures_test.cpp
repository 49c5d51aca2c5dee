// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own cell table and pictures: they load without complaint, and everything
// the game can draw for a kind, a figure, a monster, an icon or a menu has a picture of
// the right size, solid where it should be and see-through around loose things.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/animation.h"
#include "gfx/tile_variants.h"
#include "level/level_file.h"
#include "play/game_state.h"
#include "tools/common/bmp_writer.h"

namespace fs = std::filesystem;

namespace {

const fs::path GameDir = QZ_GAME_DIR;

// Kinds made by the level characters and by play, and every picture fixed in code.
constexpr int WallKinds[] = {1, 3, 65, 122, 123, 124, 125, 101, 102, 103, 104, 105,
                             106, 107, 108, 113, 118, 119, 120, 121, 251, 252, 253, 254, 255, 256,
                             257, 258, 263, 268, 269, 270, 271, 273, 274, 275, 276, 277, 278, 279,
                             280, 285, 290, 291, 292, 293, 83, 67};
constexpr int RoundedWallKinds[] = {212, 213};  // see-through where they are rounded
constexpr int EarthKinds[] = {73, 86, 87, 97, 98, 99};
constexpr int LooseKinds[] = {70, 71, 72, 88, 89, 68, 28, 74, 84, 69, 66, 79, 82, 80, 210, 211};
constexpr int PassingKinds[] = {7, 14, 21, 40, 36};  // breaking, cracking, vanishing, blasting
constexpr int LiftKinds[] = {214, 215, 216, 220};
constexpr int FigureRecords[] = {300, 303, 306, 309, 320, 323, 326, 329, 75};
constexpr int MonsterRecords[] = {150, 156, 162, 168};
constexpr int FixedPictures[] = {2, 72, 77, 202, 205, 340, 312, 313, 314, 315, 316, 317, 332, 333, 334, 335, 336};
constexpr int MenuPictures[] = {180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 195, 196, 197, 198, 199};

constexpr int CellSize = 40;
constexpr int StepsPerCell = 20;  // a lift carries its load one cell in 20 steps of 20 ms
constexpr int StepMs = 20;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads the real table once, with the game's screen format, and keeps what it printed.
struct GamePictures : ::testing::Test {
    static inline std::string printed;
    static inline std::string complained;
    static inline int result = 0;

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        game.screen = SDL_SetVideoMode(800, 600, 16, SDL_SWSURFACE);
        ASSERT_EQ(chdir(GameDir.c_str()), 0);  // sheet names are relative to the game folder
        const fs::path out = fs::temp_directory_path() / "qz_art_stdout.txt";
        const fs::path err = fs::temp_directory_path() / "qz_art_stderr.txt";
        std::fflush(stdout), std::fflush(stderr);
        int savedOut = dup(1), savedErr = dup(2);
        ASSERT_NE(std::freopen(out.c_str(), "w", stdout), nullptr);
        ASSERT_NE(std::freopen(err.c_str(), "w", stderr), nullptr);
        result = loadCellTable(CellTableFile);
        std::fflush(stdout), std::fflush(stderr);
        dup2(savedOut, 1), dup2(savedErr, 2);
        close(savedOut), close(savedErr);
        printed = readFile(out);
        complained = readFile(err);
    }
    static void TearDownTestSuite() {
        freeCellBitmaps();
        SDL_Quit();
        game.screen = nullptr;
    }

    static SDL_Surface* sheetOf(int record) { return sheetBitmaps[animations[record].bitmap].surface; }

    // Whether pixel (x, y) of the record's cell is the transparent key.
    static bool transparentAt(int record, int x, int y) {
        const Animation& a = animations[record];
        SDL_Surface* s = sheetOf(record);
        SDL_LockSurface(s);
        auto* row = static_cast<Uint8*>(s->pixels) + (a.srcY + y) * s->pitch;
        Uint32 v = reinterpret_cast<Uint16*>(row)[a.srcX + x];
        SDL_UnlockSurface(s);
        return v == s->format->colorkey;
    }
    static int transparentPixels(int record) {
        int n = 0;
        for (int y = 0; y < animations[record].height; ++y)
            for (int x = 0; x < animations[record].width; ++x) n += transparentAt(record, x, y);
        return n;
    }

    // Every cell an animation shows: its own and those of its frames.
    static std::vector<int> cellsShownBy(int record) {
        std::vector<int> cells{record};
        const Animation& a = animations[record];
        for (int i = 0; i < a.frameCount; ++i)
            if (a.frames[i] != 0) cells.push_back(a.frames[i]);
        return cells;
    }

    static void expectPicture(int record, int w, int h) {
        for (int cell : cellsShownBy(record)) {
            SCOPED_TRACE("record " + std::to_string(record) + ", cell " + std::to_string(cell));
            ASSERT_TRUE(isAnimationNumber(cell));
            const Animation& a = animations[cell];
            ASSERT_GT(a.bitmap, NoPicture) << "no picture";
            ASSERT_NE(sheetOf(cell), nullptr) << "the sheet did not load";
            if (w > 0) {
                EXPECT_EQ(a.width, w);
                EXPECT_EQ(a.height, h);
            }
        }
    }

    // Records the menu files place as backgrounds or graphic buttons.
    static std::set<int> menuRecords() {
        std::set<int> used;
        for (const auto& entry : fs::directory_iterator(GameDir / "data/menu")) {
            std::istringstream lines(readFile(entry.path()));
            for (std::string line; std::getline(lines, line);) {
                int a = 0, b = 0, c = 0, d = 0;
                if (std::sscanf(line.c_str(), "BACKGROUND %d", &a) == 1) used.insert(a);
                if (std::sscanf(line.c_str(), "BUTTON %d %d %d %d", &a, &b, &c, &d) == 4 && d > 0 && d != 200)
                    used.insert(d);
            }
        }
        return used;
    }

    static Rgb pixel(int record, int x, int y) {
        const Animation& a = animations[record];
        SDL_Surface* s = sheetOf(record);
        Uint8 r, g, b;
        SDL_LockSurface(s);
        auto* row = static_cast<Uint8*>(s->pixels) + (a.srcY + y) * s->pitch;
        SDL_GetRGB(reinterpret_cast<Uint16*>(row)[a.srcX + x], s->format, &r, &g, &b);
        SDL_UnlockSurface(s);
        return {r, g, b};
    }

    static Rgb meanColour(int record) {
        const Animation& a = animations[record];
        SDL_Surface* s = sheetOf(record);
        long r = 0, g = 0, b = 0, n = 0;
        SDL_LockSurface(s);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                Uint8 pr, pg, pb;
                auto* row = static_cast<Uint8*>(s->pixels) + (a.srcY + y) * s->pitch;
                SDL_GetRGB(reinterpret_cast<Uint16*>(row)[a.srcX + x], s->format, &pr, &pg, &pb);
                r += pr, g += pg, b += pb, ++n;
            }
        SDL_UnlockSurface(s);
        return {uint8_t(r / n), uint8_t(g / n), uint8_t(b / n)};
    }
};

TEST_F(GamePictures, TheTableLoadsWithoutAnErrorLine) {
    EXPECT_EQ(result, 0);
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    EXPECT_EQ(complained, "") << "a sheet failed to load";
    for (int i = 0; i < sheetCount; ++i) EXPECT_NE(sheetBitmaps[i].surface, nullptr) << sheetBitmaps[i].name.data();
    EXPECT_EQ(animations[0].bitmap, NoPicture) << "record 0, the lift's placeholder, draws nothing";
}

TEST_F(GamePictures, EveryCaveKindFigureAndMonsterHasACellPicture) {
    for (const auto& group : {std::vector<int>(std::begin(WallKinds), std::end(WallKinds)),
                              std::vector<int>(std::begin(RoundedWallKinds), std::end(RoundedWallKinds)),
                              std::vector<int>(std::begin(EarthKinds), std::end(EarthKinds)),
                              std::vector<int>(std::begin(LooseKinds), std::end(LooseKinds)),
                              std::vector<int>(std::begin(PassingKinds), std::end(PassingKinds)),
                              std::vector<int>(std::begin(FigureRecords), std::end(FigureRecords)),
                              std::vector<int>(std::begin(MonsterRecords), std::end(MonsterRecords))})
        for (int record : group) expectPicture(record, CellSize, CellSize);
    for (int record : LiftKinds) expectPicture(record, CellSize, 2 * CellSize);  // two cells tall
}

TEST_F(GamePictures, EveryFixedAndMenuPictureExists) {
    for (int record : FixedPictures) expectPicture(record, 0, 0);
    for (int record : MenuPictures) expectPicture(record, 0, 0);
    for (int record : menuRecords()) expectPicture(record, 0, 0);
    expectPicture(340, 800, 600);
    EXPECT_LE(animations[202].width, 800 - 2 * 160) << "the title stays centred where it is drawn";
}

// What the level files of the game can put on screen: the kinds of their grid characters in
// every tile set they may pick, their decorations and their help icons.
TEST_F(GamePictures, EveryLevelFileShowsOnlyRecordsThatHavePictures) {
    int levels = 0;
    for (const auto& entry : fs::directory_iterator(GameDir / "data/level")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::istringstream lines(readFile(entry.path()));
        std::string line;
        std::getline(lines, line);  // title
        std::vector<std::string> grid;
        for (int row = 0; row < 15 && std::getline(lines, line); ++row) grid.push_back(line.substr(0, 20));
        std::set<int> sets{0}, shown;
        for (int n = 0, a = 0, b = 0, anim = 0; std::getline(lines, line);) {
            if (std::sscanf(line.c_str(), "GRAPHIC %d", &n) == 1) sets.insert(n);
            if (std::sscanf(line.c_str(), "RANDOM_GRAPHIC %d", &n) == 1)
                for (int k = 0; k < n; ++k) sets.insert(k);
            if (std::sscanf(line.c_str(), "DECO %d %d %d", &a, &b, &anim) == 3) shown.insert(anim);
            if (std::sscanf(line.c_str(), "DECOXY %d %d %d", &a, &b, &anim) == 3) shown.insert(anim);
            if (std::sscanf(line.c_str(), "HELPICON %d", &n) == 1) shown.insert(n);
        }
        for (const std::string& row : grid)
            for (unsigned char byte : row) {
                GridEntry e = gridEntryFor(byte);
                if (e.role == GridRole::Object && e.value != 0)
                    for (int set : sets) shown.insert(remapKindForGraphicSet(e.value, set));
            }
        for (int record : shown) expectPicture(record, 0, 0);
        ++levels;
    }
    EXPECT_GT(levels, 1);
}

TEST_F(GamePictures, FiguresAnimateAndStandOnTheirSecondFrame) {
    for (int record : {300, 303, 306, 309, 320, 323, 326, 329}) {
        SCOPED_TRACE(record);
        const Animation& a = animations[record];
        ASSERT_GE(a.frameCount, 3);
        EXPECT_NE(a.frames[0], a.frames[1]) << "walking shows more than the standing pose";
        EXPECT_NE(a.frames[2], a.frames[1]);
    }
    for (int record : MonsterRecords) EXPECT_GE(animations[record].frameCount, 2) << record;
    EXPECT_GE(animations[28].frameCount, 2) << "the rolling boulder turns";
}

// Breaking, cracking, shattering and puffing objects are removed when their animation's
// last frame is due; the lift's rising and lowering take as long as one cell's ride.
TEST_F(GamePictures, PassingAnimationsHaveFramesToShowAndLiftsMatchTheRide) {
    for (int record : {7, 14, 21, 40}) {
        const Animation& a = animations[record];
        EXPECT_GE((a.frameCount - 1) * a.frameDelay, 200) << record << " would vanish before it is seen";
    }
    for (int record : {215, 216}) {
        const Animation& a = animations[record];
        EXPECT_EQ((a.frameCount - 1) * a.frameDelay, StepsPerCell * StepMs) << record;
    }
}

TEST_F(GamePictures, WallsAndEarthAreSolidAndLooseThingsSeeThrough) {
    for (int record : WallKinds) EXPECT_EQ(transparentPixels(record), 0) << "hole in wall " << record;
    for (int record : EarthKinds) EXPECT_EQ(transparentPixels(record), 0) << "hole in earth " << record;
    for (int record : {70, 71, 72, 88, 89, 68, 28, 84, 69, 80, 150, 156, 162, 168, 300, 320, 75, 77, 2}) {
        EXPECT_TRUE(transparentAt(record, 0, 0)) << record;
        EXPECT_LT(transparentPixels(record), animations[record].width * animations[record].height) << record;
    }
    EXPECT_TRUE(transparentAt(214, 20, 10)) << "a lowered lift leaves the cell above it to its load";
}

TEST_F(GamePictures, TheThreeTileSetsLookDifferent) {
    for (int piece : {101, 104, 113, 118}) {
        Rgb a = meanColour(piece), b = meanColour(piece + 150), c = meanColour(piece + 172);
        auto apart = [](Rgb x, Rgb y) { return std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b); };
        EXPECT_GT(apart(a, b), 60) << piece;
        EXPECT_GT(apart(a, c), 60) << piece;
        EXPECT_GT(apart(b, c), 60) << piece;
    }
}

// Tiles that join: where two cells meet, the two lines of pixels either side of the border
// differ no more than neighbouring lines inside a cell do. A line's difference is the mean
// over its 40 pixels of |dr| + |dg| + |db|; the cell's own variation is the 90th percentile
// of the 39 + 39 differences between its neighbouring columns and rows (so the few joints
// and bevels a texture draws on purpose do not count), taken 1.2 times over both cells.
struct TileJoins : GamePictures {
    static int lineDifference(int a, int ax, int ay, int b, int bx, int by, bool column) {
        long sum = 0;
        for (int k = 0; k < CellSize; ++k) {
            Rgb p = column ? pixel(a, ax, k) : pixel(a, k, ay);
            Rgb q = column ? pixel(b, bx, k) : pixel(b, k, by);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
        return int(sum / CellSize);
    }
    static int ownVariation(int a, int b) {
        std::vector<int> steps;
        for (int record : {a, b})
            for (int k = 0; k + 1 < CellSize; ++k) {
                steps.push_back(lineDifference(record, k, 0, record, k + 1, 0, true));
                steps.push_back(lineDifference(record, 0, k, record, 0, k + 1, false));
            }
        std::sort(steps.begin(), steps.end());
        return steps[steps.size() * 9 / 10] * 6 / 5;
    }
    // `left` beside `right` (or `upper` above `lower` when `vertical`); true when they join.
    static bool joins(int first, int second, bool vertical, std::string& why) {
        int seam = vertical ? lineDifference(first, 0, CellSize - 1, second, 0, 0, false)
                            : lineDifference(first, CellSize - 1, 0, second, 0, 0, true);
        int limit = ownVariation(first, second);
        if (seam <= limit) return true;
        why += " " + std::to_string(first) + (vertical ? "/" : "|") + std::to_string(second) + ": " +
               std::to_string(seam) + " > " + std::to_string(limit) + ";";
        return false;
    }
};

// A tile piece and which parts of its four sides the slab's bevel runs along.
struct Piece {
    int record;
    bool top, left, right, bottom;
    int innerCorner;  // -1, or 0..3 top-left, top-right, bottom-left, bottom-right
};

// What one side of a piece looks like to its neighbour: the slab ends there, or the bevel
// reaches that side's two ends (first: top or left end, second: bottom or right end).
struct SideProfile {
    bool outside, first, second;
    bool operator==(const SideProfile&) const = default;
};
SideProfile rightSide(const Piece& p) { return {p.right, p.top || p.innerCorner == 1, p.bottom || p.innerCorner == 3}; }
SideProfile leftSide(const Piece& p) { return {p.left, p.top || p.innerCorner == 0, p.bottom || p.innerCorner == 2}; }
SideProfile bottomSide(const Piece& p) { return {p.bottom, p.left || p.innerCorner == 2, p.right || p.innerCorner == 3}; }
SideProfile topSide(const Piece& p) { return {p.top, p.left || p.innerCorner == 0, p.right || p.innerCorner == 1}; }

// The thirteen pieces of a set starting at `first` (frame, middle, inner corners as the
// level characters e..l, q, v..y name them), and the middle's other looks.
std::vector<Piece> tileSet(int first) {
    std::vector<Piece> set = {{first, true, true, false, false, -1},      {first + 1, true, false, false, false, -1},
                              {first + 2, true, false, true, false, -1},  {first + 3, false, true, false, false, -1},
                              {first + 4, false, false, true, false, -1}, {first + 5, false, true, false, true, -1},
                              {first + 6, false, false, false, true, -1}, {first + 7, false, false, true, true, -1},
                              {first + 12, false, false, false, false, -1}};
    for (int corner = 0; corner < 4; ++corner) set.push_back({first + 17 + corner, false, false, false, false, corner});
    for (const TileVariants& v : TileVariantTable)
        if (v.kind == first + 12)
            for (int look = 1; look < TileLooks; ++look) set.push_back({v.firstExtra + look - 1, false, false, false, false, -1});
    return set;
}

TEST_F(TileJoins, EveryTwoPiecesOfATileSetThatCanMeetJoinWithoutASeam) {
    for (int first : {101, 251, 273}) {
        std::string why;
        for (const Piece& a : tileSet(first))
            for (const Piece& b : tileSet(first)) {
                if (!rightSide(a).outside && rightSide(a) == leftSide(b)) joins(a.record, b.record, false, why);
                if (!bottomSide(a).outside && bottomSide(a) == topSide(b)) joins(a.record, b.record, true, why);
            }
        EXPECT_EQ(why, "") << "tile set from record " << first << ":" << why;
    }
}

TEST_F(TileJoins, EarthAndRockWallJoinInEveryLookAndEveryEarthWithItself) {
    std::string why;
    for (const TileVariants& v : TileVariantTable) {
        if (v.kind != 73 && v.kind != 1) continue;
        std::vector<int> looks{v.kind};
        for (int look = 1; look < TileLooks; ++look) looks.push_back(v.firstExtra + look - 1);
        for (int a : looks)
            for (int b : looks) joins(a, b, false, why), joins(a, b, true, why);
    }
    for (int earth : EarthKinds) joins(earth, earth, false, why), joins(earth, earth, true, why);
    EXPECT_EQ(why, "");
}

TEST_F(TileJoins, EveryLookIsUsedAndNeighboursMostlyDiffer) {
    std::set<int> looks;
    int sameAsRight = 0;
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 20; ++col) {
            looks.insert(tileLook(col, row));
            sameAsRight += col < 19 && tileLook(col, row) == tileLook(col + 1, row);
        }
    EXPECT_EQ(looks.size(), size_t(TileLooks));
    EXPECT_LT(sameAsRight, 15 * 19 / 2) << "neighbours mostly repeat a look";
    for (const TileVariants& v : TileVariantTable)
        for (int look = 1; look < TileLooks; ++look) expectPicture(v.firstExtra + look - 1, CellSize, CellSize);
}

}  // namespace
