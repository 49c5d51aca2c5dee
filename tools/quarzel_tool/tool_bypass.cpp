// SPDX-License-Identifier: GPL-3.0-or-later
// quarzel-tool bypass LEVEL [--drops] [--route OUT]: tries to finish a level without its puzzle. The
// planner walks the real cave step by step and takes only what moves nothing loose: earth
// and crystals whose removal lets no boulder, bomb or crystal fall or roll, never a push,
// never a cell whose leaving releases something. Monsters are left out of the cave, so a
// route a monster would cut still counts as a way round. It prints "solved N" (exit 0) when
// the free crystals complete the level, else "unsolved N free F of C" (exit 1).
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/animation.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/monsters.h"
#include "level/player.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/keys.h"
#include "sim/cave.h"
#include "sim/solution_file.h"
#include "sim/world_step.h"
#include "tools/quarzel_tool/tool_commands.h"
#include "tools/quarzel_tool/tool_support.h"

namespace {
constexpr int ExitSolved = 0;
constexpr int ExitNotSolved = 1;
constexpr int ExitBadInput = 2;
constexpr int SettleSteps = 150;      // the cave comes to rest before the route starts
constexpr int MaxMoves = 4000;        // far more cells than any route walks
constexpr int MaxStepsPerMove = 100;  // a move of one cell takes 20
constexpr int Unreached = -1;

struct Move {
    int dc, dr;
    uint8_t key;
};
constexpr std::array<Move, 4> Moves{{
    {0, +1, HeldKey::Down},
    {0, -1, HeldKey::Up},
    {-1, 0, HeldKey::Left},
    {+1, 0, HeldKey::Right},
}};

bool isLoose(int category) {
    return category == Category::Boulder || category == Category::Reactive || category == Category::Crystal;
}
bool isRound(int category) { return category == Category::Boulder || category == Category::Crystal; }

// The cave as the planner imagines it after one move: a few cells read differently from
// the live grid (the cell entered is emptied, a boulder that drops has come down).
struct Imagined {
    struct Override {
        int col, row, category;
    };
    std::array<Override, 3> cells{};
    int count = 0;
    void set(int col, int row, int category) { cells[count++] = {col, row, category}; }
    const Override* find(int col, int row) const {
        for (int i = count - 1; i >= 0; --i)
            if (cells[i].col == col && cells[i].row == row) return &cells[i];
        return nullptr;
    }
    int category(int col, int row) const {
        const Override* o = find(col, row);
        return o ? o->category : categoryAt(col, row);
    }
    bool free(int col, int row) const {
        if (!insideGrid(col, row)) return false;
        const Override* o = find(col, row);
        return o ? o->category == Category::None : isCellFree(col, row) != 0;
    }
};

// The world step's own tests for a resting loose object, on the imagined cave. The player's
// presence holds an object up only while it stays, so it is not counted as support.
bool wouldFall(const Imagined& cave, int col, int row) { return cave.free(col, row + 1); }
bool wouldRollOff(const Imagined& cave, int col, int row, int dc) {
    int side = col + dc;
    return cave.free(side, row) && cave.free(side, row + 1) && isRound(cave.category(col, row + 1)) &&
           !isLoose(cave.category(side, row - 1));
}
bool wouldMove(const Imagined& cave, int col, int row) {
    return isLoose(cave.category(col, row)) &&
           (wouldFall(cave, col, row) || wouldRollOff(cave, col, row, -1) || wouldRollOff(cave, col, row, +1));
}

// The loose objects near (col, row) that would start to move in the imagined cave: none (0),
// only the one straight above (1), or others (2).
int releasedNear(const Imagined& cave, int col, int row) {
    int released = 0;
    for (int r = row - 2; r <= row + 1; ++r) {
        for (int c = col - 2; c <= col + 2; ++c) {
            if (!insideGrid(c, r) || !wouldMove(cave, c, r)) continue;
            bool above = c == col && r == row - 1 && !wouldRollOff(cave, c, r, -1) && !wouldRollOff(cave, c, r, +1);
            released = above && released == 0 ? 1 : 2;
            if (released == 2) return released;
        }
    }
    return released;
}

// Landing on these does something: a blast, a crack, a break, a journey or a ride.
bool landingMatters(int kind) {
    return kind == Kind::Bomb || kind == Kind::CrystalEgg || kind == Kind::FragileBlock || kind == Kind::Teleporter ||
           kind == Kind::LiftLowered || kind == Kind::ErasableWall;
}

// With drops allowed, taking a cell may let the boulder or crystal straight above fall one
// cell into it, as long as it lands on nothing that reacts and nothing else stirs before
// or after: that is taking what lies loose, not solving anything.
bool harmlessDrop(int col, int row) {
    int aboveCategory = categoryAt(col, row - 1);
    if (aboveCategory != Category::Boulder && aboveCategory != Category::Crystal) return false;
    if (kindAt(col, row - 1) == Kind::RollingBoulder) return false;
    if (!insideGrid(col, row + 1) || isCellFree(col, row + 1) || landingMatters(kindAt(col, row + 1))) return false;
    if (objectAt(col, row + 1) == nullptr) return false;  // a cell still being left
    Imagined after;
    after.set(col, row, aboveCategory);
    after.set(col, row - 1, Category::None);
    return releasedNear(after, col, row) == 0 && releasedNear(after, col, row - 1) == 0;
}

bool allowDrops = false;
// The cell the player stands in with a dropping boulder waiting above, or -1.
int pendingDrop = -1;

// Whether stepping into (col, row) sets nothing loose moving, beyond an allowed drop.
bool takesSafely(int col, int row, int fromCol, int fromRow) {
    Imagined cave;
    if (pendingDrop >= 0) {
        // The boulder waiting over the player's cell comes down as soon as the player leaves.
        if (pendingDrop == fromCol + GridColumns * fromRow && row > fromRow) return false;
        int dropCol = pendingDrop % GridColumns, dropRow = pendingDrop / GridColumns;
        cave.set(dropCol, dropRow, categoryAt(dropCol, dropRow - 1));
        cave.set(dropCol, dropRow - 1, Category::None);
    }
    cave.set(col, row, Category::None);
    int released = releasedNear(cave, col, row);
    if (released == 0) return true;
    return released == 1 && allowDrops && pendingDrop < 0 && harmlessDrop(col, row);
}

// A cell the player may step into without pushing anything or setting anything loose.
bool enterable(int col, int row, int fromCol, int fromRow) {
    if (!insideGrid(col, row)) return false;
    int category = categoryAt(col, row);
    if (category == Category::None) return isCellFree(col, row) != 0 && takesSafely(col, row, fromCol, fromRow);
    if (category == Category::Earth) return takesSafely(col, row, fromCol, fromRow);
    if (category == Category::Crystal) {
        const CaveObject* o = objectAt(col, row);
        return o && !o->isMoving() && takesSafely(col, row, fromCol, fromRow);
    }
    return false;
}

bool anythingLooseMoving() {
    for (int row = 0; row < GridRows; ++row)
        for (int col = 0; col < GridColumns; ++col) {
            const CaveObject* o = objectAt(col, row);
            if (o && isLoose(o->category) && o->isMoving()) return true;
        }
    return false;
}

// Breadth-first from the player over enterable cells to the nearest free crystal; the
// answer is the first move of the way there, or -1 when no crystal can be reached.
int firstMoveToNearestCrystal() {
    std::array<int, CellCount> firstMove;
    firstMove.fill(Unreached);
    std::vector<int> queue;
    int start = game.player()->col + GridColumns * game.player()->row;
    queue.push_back(start);
    firstMove[start] = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        int cell = queue[head];
        int col = cell % GridColumns, row = cell / GridColumns;
        if (cell != start && categoryAt(col, row) == Category::Crystal) return firstMove[cell];
        for (int m = 0; m < static_cast<int>(Moves.size()); ++m) {
            int c = col + Moves[m].dc, r = row + Moves[m].dr;
            if (!insideGrid(c, r)) continue;
            int next = c + GridColumns * r;
            if (firstMove[next] != Unreached || !enterable(c, r, col, row)) continue;
            firstMove[next] = cell == start ? m : firstMove[cell];
            queue.push_back(next);
        }
    }
    return Unreached;
}

struct Route {
    std::vector<uint8_t> keys;  // one entry per step
    bool moved = false;         // something loose moved all the same: a fault of the planner
    void step(uint8_t key) {
        replayStep(key);
        keys.push_back(key);
    }
};

bool playerAtRest() { return game.player()->dx == 0 && game.player()->dy == 0; }

void walkOneCell(Route& route, const Move& m) {
    route.step(m.key);
    for (int i = 0; i < MaxStepsPerMove && !playerAtRest(); ++i) route.step(HeldKey::None);
    for (int i = 0; i < MaxStepsPerMove && anythingLooseMoving(); ++i) route.step(HeldKey::None);
}

// Where the loose objects stand, by kind; 0 for a cell without one.
using LooseMap = std::array<int, CellCount>;
LooseMap looseObjects() {
    LooseMap map{};
    for (int cell = 0; cell < CellCount; ++cell) {
        const CaveObject* o = objectAt(cell % GridColumns, cell / GridColumns);
        if (o && isLoose(o->category)) map[cell] = o->kind;
    }
    return map;
}

// After one move only the crystal taken may be gone and only an allowed drop have moved.
bool onlyExpectedChanges(LooseMap before, const LooseMap& after, int entered, int droppedInto) {
    before[entered] = 0;
    if (droppedInto >= 0) {
        before[droppedInto] = before[droppedInto - GridColumns];
        before[droppedInto - GridColumns] = 0;
    }
    return before == after;
}

int waitingDropAt(int col, int row) {
    const CaveObject* above = objectAt(col, row - 1);
    if (!above || !isLoose(above->category) || above->isMoving() || !isCellFree(col, row)) return -1;
    return col + GridColumns * row;
}

// Without monsters: a way round that only a monster's timing closes is still a way round.
void removeMonsters() {
    if (!game.monsters()) return;
    for (Monster& m : game.monsters()->slots) m.alive = 0;
}

Route planRoute() {
    Route route;
    beginReplay();
    removeMonsters();
    for (int i = 0; i < SettleSteps; ++i) {
        replayStep(HeldKey::None);
        route.keys.push_back(HeldKey::None);
    }
    pendingDrop = -1;
    for (int moves = 0; moves < MaxMoves && currentOutcome() == PlayOutcome::Running && !route.moved; ++moves) {
        int m = firstMoveToNearestCrystal();
        if (m == Unreached) break;
        LooseMap before = looseObjects();
        int dropped = pendingDrop;
        walkOneCell(route, Moves[m]);
        int entered = game.player()->col + GridColumns * game.player()->row;
        if (!onlyExpectedChanges(before, looseObjects(), entered, dropped)) route.moved = true;
        pendingDrop = waitingDropAt(game.player()->col, game.player()->row);
    }
    return route;
}

bool writeRoute(const char* path, const Route& route) {
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fprintf(f, "# Route of quarzel-tool bypass: free crystals only.\n");
    static const char* const Names[] = {"-", "U", "D", "", "L", "", "", "", "R"};
    size_t i = 0;
    while (i < route.keys.size()) {
        size_t j = i;
        while (j < route.keys.size() && route.keys[j] == route.keys[i]) ++j;
        uint8_t k = route.keys[i];
        std::fprintf(f, "%zu %s\n", j - i, k < sizeof Names / sizeof Names[0] ? Names[k] : "-");
        i = j;
    }
    bool ok = std::fclose(f) == 0;
    return ok;
}

int runBypass(const char* levelPath, const char* routePath) {
    game.givePlayer();
    game.openLevel();
    {
        QuietOutput quiet;
        loadGameLevel(levelPath);
    }
    int needed = game.level()->crystalsNeeded;
    Route route = planRoute();
    bool solved = currentOutcome() == PlayOutcome::Solved;
    int status = solved ? ExitSolved : ExitNotSolved;
    if (route.moved) std::printf("moved %zu\n", route.keys.size());
    else if (solved) std::printf("solved %zu\n", route.keys.size());
    else std::printf("unsolved %zu free %d of %d\n", route.keys.size(), game.cave->crystalsCollected, needed);
    if (routePath && !writeRoute(routePath, route)) status = ExitBadInput;
    releaseCurrentLevel();
    game.dropPlayer();
    return status;
}
}  // namespace

int toolBypass(int argc, char** argv) {
    const char* level = nullptr;
    const char* routePath = nullptr;
    bool bad = false;
    for (int i = 0; i < argc && !bad; ++i) {
        if (std::strcmp(argv[i], "--drops") == 0) allowDrops = true;
        else if (std::strcmp(argv[i], "--route") == 0 && i + 1 < argc && !routePath) routePath = argv[++i];
        else if (!level) level = argv[i];
        else bad = true;
    }
    if (!level || bad) {
        std::printf("usage: quarzel-tool bypass LEVEL [--drops] [--route OUT]\n");
        return ExitBadInput;
    }
    int status = ExitBadInput;
    if (openGameData() != 0) std::printf("%s: cannot read cell table\n", CellTableFile);
    else if (!levelReadable(level)) std::printf("%s: cannot read level\n", level);
    else status = runBypass(level, routePath);
    closeGameData();
    return status;
}
