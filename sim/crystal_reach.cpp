// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/crystal_reach.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "level/cave_context.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/monsters.h"
#include "level/player.h"

// The cave is split into cells that are settled (a wall or a wedged object: nothing can
// ever open or move it, as long as every other settled cell stays as it is) and open ones.
// It starts with every wall and every resting object settled and unsettles, round by round,
// whatever the open cells could still reach: a blast, an eraser, a weight falling onto an
// egg, a push, a fall. What stays settled at the end settles itself, so it never changes;
// every reach is taken generously, so the judgement can only err towards "collectable".
//
// A bomb blasts once. So each blast, and each cell only blasts open, carries the bombs that
// every way to it known so far has set off (a fuse's last blast carries the whole fuse): a
// bomb never walks through a cell its own blast opens, nor is it set off by a blast that
// had to come before it got there. Those sets only ever shrink towards what is certain.
namespace {
using CellSet = std::array<uint8_t, CellCount>;
// A bit for each of the cave's first 31 bombs that blasted, and the same bit 32 higher when
// it blasted where it lies now: a bomb beside it was hit then.
using Bombs = uint64_t;
constexpr Bombs NoBombs = 0;
constexpr Bombs NotYet = ~Bombs{0};  // no way known yet
constexpr int TrackedBombs = 31;     // bombs past these count as no bomb in a set; bits 31
                                     // and 63 are never one, so no set of them is NotYet
constexpr int UntrackedBomb = TrackedBombs;
constexpr int AtHome = 32;
using CellBombs = std::array<Bombs, CellCount>;

// The judgement asks the grid some hundred thousand times: it reads a table of the grid's
// objects taken once, rather than the cave in force at every question.
thread_local std::array<const CaveObject*, CellCount> gridObjects{};
thread_local std::array<int8_t, CellCount> bombNumbers{};  // UntrackedBomb for any other cell
thread_local int bombsTracked = 0;
thread_local std::array<Bombs, CellCount> hitFromHome{};  // the tracked bombs whose blast where they lie hits a cell

// The bit of the bomb in grid cell `cell`; none for an untracked one or any other object.
Bombs bombBit(int cell) { return bombNumbers[cell] == UntrackedBomb ? NoBombs : Bombs{1} << bombNumbers[cell]; }

// The cells a blast at (col, row) hits: the four neighbours, all but column 0 and row 0.
template <typename Hit>
void forEachHitBy(int col, int row, Hit hit) {
    if (col > 1) hit(col - 1, row);
    if (col < GridColumns - 1) hit(col + 1, row);
    if (row > 1) hit(col, row - 1);
    if (row < GridRows - 1) hit(col, row + 1);
}

void takeGrid(const Level* level) {
    bombsTracked = 0;
    hitFromHome.fill(NoBombs);
    for (int i = 0; i < CellCount; ++i) {
        const Cell* cell = level ? level->cellAt(i % GridColumns, i / GridColumns) : nullptr;
        gridObjects[i] = cell ? level->objectIn(*cell) : nullptr;
        bool tracked = gridObjects[i] && gridObjects[i]->kind == Kind::Bomb && bombsTracked < TrackedBombs;
        bombNumbers[i] = static_cast<int8_t>(tracked ? bombsTracked++ : UntrackedBomb);
        if (tracked)
            forEachHitBy(i % GridColumns, i / GridColumns, [&](int c, int r) { hitFromHome[cellIndex(c, r)] |= bombBit(i); });
    }
}

const CaveObject* objectIn(int col, int row) { return insideGrid(col, row) ? gridObjects[cellIndex(col, row)] : nullptr; }
int kindIn(int col, int row) {
    const CaveObject* o = objectIn(col, row);
    return o ? o->kind : 0;
}
int categoryIn(int col, int row) {
    const CaveObject* o = objectIn(col, row);
    return o ? o->category : Category::None;
}

struct Step {
    int dc, dr;
};
constexpr std::array<Step, 4> Neighbours{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

// Tiles that are gone or changed by themselves soon, or that the player opens or shifts
// at will, are never settled.
constexpr std::array<int, 5> NeverSettledTiles{
    Kind::Placeholder, Kind::BreakAnim, Kind::CrackAnim, Kind::ShatterAnim, Kind::Puff,
};

bool isOneOf(int kind, const int* kinds, int count) {
    for (int i = 0; i < count; ++i)
        if (kinds[i] == kind) return true;
    return false;
}

bool isLift(int kind) {
    return kind == Kind::LiftLowered || kind == Kind::LiftRising || kind == Kind::LiftRaised || kind == Kind::LiftLowering;
}

bool isLever(int kind) { return kind == Kind::GravityLever || kind == Kind::GravityLeverFlipped; }

// What falls, rolls and rides: the objects a closure follows, and the weights that crack eggs
// and set off bombs (a pushed crate sets off a bomb too).
bool isLoose(const CaveObject& o) {
    return o.category == Category::Boulder || o.category == Category::Reactive || o.category == Category::Crystal;
}

bool isEggOrHatching(const CaveObject& o) { return o.kind == Kind::CrystalEgg || o.kind == Kind::CrackAnim; }

// How an object that can come to other cells moves: the player pushes boulders and reactive
// objects sideways and a crate any way; a crystal, and the crystal an egg holds, only falls
// and rolls.
struct Walker {
    bool pushable = false;
    bool crate = false;
    bool rollsOn = false;  // a rolling boulder goes on by itself
    bool falling = false;  // already on its way down: its cell is a landing
};

Walker walkerOf(const CaveObject& o) {
    Walker w;
    w.crate = o.kind == Kind::Crate;
    w.pushable = w.crate || o.category == Category::Boulder || o.category == Category::Reactive;
    w.rollsOn = o.kind == Kind::RollingBoulder;
    w.falling = o.dy > 0;
    return w;
}

constexpr Walker CrystalWalker{};

// The cells one walk reached, as a set and in the order reached; cleared through that order,
// so a walk of a few cells costs a few cells.
struct Walk {
    CellSet places{};
    CellSet landed{};  // reached by a move down: a subset of places
    CellSet armed{};   // a bomb's last place: set off before it moved, it blasts there
    std::array<int16_t, CellCount> order;
    int count = 0;
    void clear() {
        for (int k = 0; k < count; ++k) places[order[k]] = landed[order[k]] = armed[order[k]] = 0;
        count = 0;
    }
};

// For each bomb that blasts (and one row for the untracked ones), the bombs each cell's
// hit by it takes, where `hitters` has its bit (bit 31 for the untracked ones). Kept out of
// `Reach`, which is copied.
thread_local std::array<CellBombs, TrackedBombs + 1> blastsBy;
thread_local std::array<Bombs, CellCount> hitters;
thread_local std::array<Bombs, CellCount> walkersAt;  // the tracked bombs that can come to a cell
thread_local Bombs bombsToAsk = NoBombs;  // tracked bombs a new hit may set off somewhere new

// One bomb's places, taken once for all the blasts of a round.
struct BombWalk {
    int cell = 0;
    Walk walk;
    CellBombs wayNeeds;
};
constexpr int MaxBombWalks = 64;  // more bombs than that in one cave are walked afresh in every pass
thread_local std::array<BombWalk, MaxBombWalks> bombWalks;

struct Reach {
    CellSet settled{};
    CellBombs needs{};  // an open cell: the bombs every known way of opening it sets off
    CellSet player{};   // where the player can ever stand
    CellSet weights{};  // where a loose object (or crate) can ever be
    CellSet landers{};  // how many of them (0, 1, 2 or more) can land in a cell by a move down
    CellSet rollers{};  // where a rolling boulder can ever be
    CellSet erasers{};
    CellSet blasters{};  // where a monster whose death blows away fragile blocks can ever walk
    CellSet blasted{};  // cells a bomb that can be set off may ever hit, and the bomb's own
    CellBombs blastNeeds{};  // for a blasted cell: the bombs every blast that hits it takes
    bool wallsDecided = false;  // chalk walls open or settled from the start, never erased in play

    bool open(int col, int row) const { return insideGrid(col, row) && !settled[cellIndex(col, row)]; }
    bool playerAt(int col, int row) const { return insideGrid(col, row) && player[cellIndex(col, row)]; }
    bool weightAt(int col, int row) const { return insideGrid(col, row) && weights[cellIndex(col, row)]; }

    // Something a loose object rolls off: a boulder or crystal below it now, or any loose
    // object that can come there (one still falling may stop there first).
    bool rollBase(int col, int row) const {
        int category = categoryIn(col, row);
        return category == Category::Boulder || category == Category::Crystal || weightAt(col, row);
    }

    // A sideways move by `dc`: pushed by the player standing on the far side (a crate from
    // wherever), rolled off what is below, or a rolling boulder going on by itself (a slide
    // floor only carries on a move one of these started). It answers the bombs the move
    // takes besides its cell's: the player's place for a push, the cell below for a roll off
    // (the fewest when both may move it), NotYet when it cannot go; and in `unpushed` what
    // it takes with no push (NotYet when only a push moves it).
    Bombs sidewaysTakes(int col, int row, int dc, const Walker& w, Bombs& unpushed) const {
        unpushed = NotYet;
        if (!open(col + dc, row)) return NotYet;
        if (w.rollsOn || w.crate) return unpushed = NoBombs;
        if (rollBase(col, row + 1) && open(col + dc, row + 1)) unpushed = needs[cellIndex(col + dc, row + 1)];
        if (w.pushable && playerAt(col - dc, row)) return unpushed & needs[cellIndex(col - dc, row)];
        return unpushed;
    }

    // Every cell an object moving as `w` from (col, row) can still come to: falls, sideways
    // moves, pushes, lifts and teleporters, into `walk.places` in the order reached; the
    // cells it can come to by a move down (where it lands on what is below) into `walk.landed`.
    void follow(int col, int row, const Walker& w, Walk& walk) const {
        walk.clear();
        auto add = [&](int c, int r, bool landing, Bombs = NoBombs, Bombs = NoBombs) {
            int i = cellIndex(c, r);
            if (landing) walk.landed[i] = 1;
            if (walk.places[i]) return;
            walk.places[i] = 1;
            walk.order[walk.count++] = static_cast<int16_t>(i);
        };
        add(col, row, w.falling);
        for (int head = 0; head < walk.count; ++head)
            movesFrom(walk.order[head] % GridColumns, walk.order[head] / GridColumns, w, add);
    }

    // The moves of one step from (c, r) that `follow` takes, each to `add(col, row, landing,
    // takes, unpushed)`, `takes` the bombs the move needs besides the cell's own, `unpushed`
    // what it needs when the player cannot push (NotYet when only a push makes it).
    template <typename Add>
    void movesFrom(int c, int r, const Walker& w, Add add) const {
        if (open(c, r + 1)) add(c, r + 1, true, NoBombs, NoBombs);
        for (int dc : {-1, 1}) {
            Bombs unpushed;
            if (Bombs takes = sidewaysTakes(c, r, dc, w, unpushed); takes != NotYet) add(c + dc, r, false, takes, unpushed);
        }
        if (w.crate && open(c, r - 1)) add(c, r - 1, false, NoBombs, NotYet);
        int below = kindIn(c, r + 1);
        const CaveObject* under = objectIn(c, r + 1);
        if (!w.crate && under && isLift(below) && open(c, r - 1)) add(c, r - 1, false, NoBombs, NoBombs);
        if (under && below == Kind::Teleporter && open(under->targetCol, under->targetRow))
            add(under->targetCol, under->targetRow, false, NoBombs, NoBombs);
    }

    // As `follow`, for the bomb `own`: it keeps out of cells only its own blast opens, and
    // `wayNeeds` takes for each cell reached the bombs every way there found sets off. A
    // move away that needs the blast of a bomb beside it where it lies is its last: that
    // blast set it off, and it goes off where that move takes it.
    void followBomb(int col, int row, const Walker& w, Bombs own, Walk& walk, CellBombs& wayNeeds) const {
        walk.clear();
        int start = cellIndex(col, row);
        wayNeeds[start] = NoBombs;
        walk.places[start] = 1;
        walk.landed[start] = w.falling ? 1 : 0;
        walk.order[walk.count++] = static_cast<int16_t>(start);
        // Passes until no way shrinks: a way found later may set off fewer bombs.
        for (bool shrunk = true; shrunk;) {
            shrunk = false;
            for (int head = 0; head < walk.count; ++head) {
                int from = walk.order[head];
                if (walk.armed[from]) continue;
                movesFrom(from % GridColumns, from / GridColumns, w, [&](int c, int r, bool landing, Bombs move, Bombs unpushed) {
                    int i = cellIndex(c, r);
                    Bombs way = wayNeeds[from] | needs[i] | move;
                    if (way & own) return;
                    // The bombs beside its place whose blast there the move needs: they set it off.
                    Bombs setters = from == start ? (way >> AtHome) & hitFromHome[start] : NoBombs;
                    // Its fuse is too short for the player to come to push it after that blast.
                    if (setters && move != unpushed && (move & setters)) {
                        if (unpushed == NotYet) return;
                        way = wayNeeds[from] | needs[i] | unpushed;
                        if (way & own) return;
                        setters = (way >> AtHome) & hitFromHome[start];
                    }
                    bool last = setters != NoBombs;
                    if (landing) walk.landed[i] = 1;
                    if (!walk.places[i]) {
                        walk.places[i] = 1;
                        walk.armed[i] = last ? 1 : 0;
                        walk.order[walk.count++] = static_cast<int16_t>(i);
                        wayNeeds[i] = way;
                        shrunk = true;
                    } else if ((wayNeeds[i] & way) != wayNeeds[i] || (walk.armed[i] && !last)) {
                        wayNeeds[i] &= way;
                        walk.armed[i] = walk.armed[i] && last;
                        shrunk = true;
                    }
                });
            }
        }
    }

    void follow(int col, int row, const Walker& w, CellSet& places) const {
        Walk walk;
        follow(col, row, w, walk);
        for (int k = 0; k < walk.count; ++k) places[walk.order[k]] = 1;
    }

    bool anyIn(const CellSet& set) const {
        for (int i = 0; i < CellCount; ++i)
            if (set[i] && player[i]) return true;
        return false;
    }

    // Floods the open cells four ways from (col, row), which is marked first, into `into`;
    // true as soon as `stopAt(col, row)` holds for a cell reached.
    template <typename StopAt>
    bool floodOpen(int col, int row, CellSet& into, StopAt stopAt) const {
        std::array<int, CellCount> queue;  // filled before it is read
        int head = 0, tail = 0;
        into[cellIndex(col, row)] = 1;
        queue[tail++] = cellIndex(col, row);
        while (head < tail) {
            int c = queue[head] % GridColumns, r = queue[head] / GridColumns;
            ++head;
            if (stopAt(c, r)) return true;
            for (Step s : Neighbours) {
                int nc = c + s.dc, nr = r + s.dr;
                if (!open(nc, nr) || into[cellIndex(nc, nr)]) continue;
                into[cellIndex(nc, nr)] = 1;
                queue[tail++] = cellIndex(nc, nr);
            }
        }
        return false;
    }

    void findPlayerRegion() {
        player.fill(0);
        if (!open(caveContext().player->col, caveContext().player->row)) return;
        floodOpen(caveContext().player->col, caveContext().player->row, player, [](int, int) { return false; });
    }

    // Loose objects, crates, and the crystals of eggs that can crack.
    bool walks(const CaveObject& o) const {
        if (!open(o.col, o.row)) return false;
        return isLoose(o) || o.kind == Kind::Crate || isEggOrHatching(o);
    }

    static Walker walkerFor(const CaveObject& o) { return isEggOrHatching(o) ? CrystalWalker : walkerOf(o); }

    // One pass over every walker, each rolling off where the last pass put loose objects.
    // A walker that starts where an earlier one of the same kind came reaches only what that
    // one reached: it is not walked again, and every landing of that walk counts as shared
    // (two landers at most are told apart, and more is never fewer).
    void followOnce(const CellSet& rolledOff) {
        constexpr int NotCovered = -1;
        constexpr int KindsOfWalker = 16;
        CellSet reached{};
        landers.fill(0);
        rollers.fill(0);
        erasers.fill(0);
        Reach before = *this;
        before.weights = rolledOff;
        std::array<std::array<int16_t, CellCount>, KindsOfWalker> coveredBy;
        for (auto& covered : coveredBy) covered.fill(NotCovered);
        std::array<int16_t, CellCount> firstLanding;  // where each walk's landings start in `landings`
        std::vector<int16_t> landings;
        int walks = 0;
        Walk walk;
        CellBombs wayNeeds;
        for (int i = 0; i < CellCount; ++i) {
            const CaveObject* o = objectIn(i % GridColumns, i / GridColumns);
            if (!o || !this->walks(*o)) continue;
            Walker w = walkerFor(*o);
            bool eraser = o->kind == Kind::Eraser;
            // A tracked bomb has ways of its own, so it shares no walk.
            Bombs bomb = o->kind == Kind::Bomb ? bombBit(i) : NoBombs;
            int kind = (w.pushable ? 1 : 0) | (w.crate ? 2 : 0) | (w.rollsOn ? 4 : 0) | (eraser ? 8 : 0);
            int start = cellIndex(o->col, o->row);
            if (w.falling && landers[start] < 2) ++landers[start];
            if (int covering = bomb ? NotCovered : coveredBy[kind][start]; covering != NotCovered) {
                size_t end = covering + 1 < walks ? static_cast<size_t>(firstLanding[covering + 1]) : landings.size();
                for (size_t k = static_cast<size_t>(firstLanding[covering]); k < end; ++k) landers[landings[k]] = 2;
                continue;
            }
            if (bomb) before.followBomb(o->col, o->row, w, bomb, walk, wayNeeds);
            else before.follow(o->col, o->row, w, walk);
            firstLanding[walks] = static_cast<int16_t>(landings.size());
            for (int k = 0; k < walk.count; ++k) {
                int p = walk.order[k];
                reached[p] = 1;
                if (!bomb && coveredBy[kind][p] == NotCovered) coveredBy[kind][p] = static_cast<int16_t>(walks);
                if (walk.landed[p]) {
                    landings.push_back(static_cast<int16_t>(p));
                    if (!(p == start && w.falling) && landers[p] < 2) ++landers[p];  // counted above
                }
                if (o->kind == Kind::RollingBoulder) rollers[p] = 1;
                if (eraser) erasers[p] = 1;
            }
            ++walks;
        }
        weights = reached;
    }

    // Until the places stop growing: a loose object that can come somewhere can be rolled off.
    void followLooseObjects() {
        weights.fill(0);
        for (CellSet last{};;) {
            followOnce(last);
            if (weights == last) return;
            last = weights;
        }
    }

    // A blast of bomb number `bomb` at (col, row), which takes the bombs `takes`, empties
    // the bomb's cell and hits the four neighbours, all but column 0 and row 0 (only a hit
    // sets off another bomb: none lies in the cell the blasting one leaves); true when a
    // cell is reached that was not, or by a way that takes fewer bombs.
    bool markBlastAt(int col, int row, int bomb, Bombs takes) {
        bool added = false;
        auto mark = [&](int c, int r, bool hit) {
            int i = cellIndex(c, r);
            // A bomb hit goes off, and only its own blast empties its cell.
            Bombs opens = takes | (hit ? bombBit(i) : NoBombs);
            added = added || (blastNeeds[i] & opens) != blastNeeds[i];
            blastNeeds[i] &= opens;
            blasted[i] = 1;
            if (!hit) return;
            Bombs& by = blastsBy[bomb][i];
            const Bombs bit = Bombs{1} << bomb;
            if (!(hitters[i] & bit)) {
                hitters[i] |= bit;
                by = takes;
            } else if ((by & takes) != by) {
                by &= takes;
            } else {
                return;
            }
            added = true;
            bombsToAsk |= walkersAt[i];
        };
        mark(col, row, false);
        forEachHitBy(col, row, [&](int c, int r) { mark(c, r, true); });
        return added;
    }

    // Something other than the bomb itself can land on it at `place`.
    bool otherLandsOn(int place, const CellSet& ownLandings) const {
        int above = place - GridColumns;
        return above >= 0 && landers[above] > (ownLandings[above] ? 1 : 0);
    }

    // What setting off the bomb of bit `own` at `place` takes, reached by a way that
    // takes `way`: nothing when it is armed, what opens the cell above when something else
    // can land on it there, and the bombs of another bomb's blast there that need not come
    // before it arrives; the fewest of these, NotYet when nothing can set it off there.
    Bombs setOffTakes(const CaveObject& bomb, Bombs own, int place, Bombs way, const Walk& walk) const {
        if (bomb.triggerTime != 0 || walk.armed[place]) return NoBombs;
        Bombs takes = NotYet;
        // What lands on it comes through the cell above, which must be open before it blasts.
        if (otherLandsOn(place, walk.landed) && !(needs[place - GridColumns] & own)) takes = needs[place - GridColumns];
        const Bombs untracked = Bombs{1} << UntrackedBomb;
        // Not its own blast, nor one that went off before it came, nor one its own set off.
        const Bombs lowHalf = (Bombs{1} << AtHome) - 1;
        for (Bombs by = hitters[place] & ~untracked & ~(way & lowHalf) & ~own; by; by &= by - 1) {
            Bombs hit = blastsBy[std::countr_zero(by)][place];
            if (!(hit & own)) takes &= hit;
        }
        // Untracked bombs are told apart from none: any of their blasts may set any off.
        if ((hitters[place] & untracked) && !(blastsBy[UntrackedBomb][place] & own)) takes &= blastsBy[UntrackedBomb][place];
        return takes;
    }

    // A bomb goes off where something else can land on it or a blast can hit it, and blasts
    // there (or a cell further, pushed while its fuse burns): one armed already may blast
    // anywhere it can still be moved to. Its own cell is left empty.
    void findBlasts() {
        blasted.fill(0);
        blastNeeds.fill(NotYet);
        hitters.fill(NoBombs);
        walkersAt.fill(NoBombs);
        // Where each bomb can go does not hang on the blasts: each is walked once.
        int bombs = 0;
        bool tooMany = false;
        for (int i = 0; i < CellCount; ++i) {
            const CaveObject* o = objectIn(i % GridColumns, i / GridColumns);
            if (!o || o->kind != Kind::Bomb) continue;
            if (bombs == MaxBombWalks) {
                tooMany = true;
                continue;
            }
            BombWalk& b = bombWalks[bombs++];
            b.cell = i;
            followBomb(o->col, o->row, walkerOf(*o), bombBit(i), b.walk, b.wayNeeds);
            for (int k = 0; k < b.walk.count; ++k) walkersAt[b.walk.order[k]] |= bombBit(i);
        }
        // Until no blast reaches a new cell, or one by fewer bombs: a bomb set off in one
        // place may later be reached in another, and blast there too. Only the bombs a new
        // hit can reach are asked again; the passes go both ways, so a fuse burning either
        // way takes few of them.
        bombsToAsk = NotYet;
        for (bool more = true, forward = true; more; forward = !forward) {
            more = false;
            for (int k = 0; k < bombs; ++k) {
                const BombWalk& b = bombWalks[forward ? k : bombs - 1 - k];
                const Bombs bit = bombBit(b.cell);
                if (bit && !(bombsToAsk & bit)) continue;
                bombsToAsk &= ~bit;
                more = blastsOf(b) || more;
            }
            more = (tooMany && blastsOfTheUnwalked(bombs)) || more;
        }
    }

    // The bombs past the first `walked`, each walked afresh (a cave seldom holds that many).
    bool blastsOfTheUnwalked(int walked) {
        bool more = false;
        int seen = 0;
        BombWalk b;
        for (int i = 0; i < CellCount; ++i) {
            const CaveObject* o = objectIn(i % GridColumns, i / GridColumns);
            if (!o || o->kind != Kind::Bomb || seen++ < walked) continue;
            b.cell = i;
            followBomb(o->col, o->row, walkerOf(*o), bombBit(i), b.walk, b.wayNeeds);
            more = blastsOf(b) || more;
        }
        return more;
    }

    // The blasts of one bomb wherever it can be set off; true when one reached a new cell.
    bool blastsOf(const BombWalk& b) {
        const int i = b.cell;
        const CaveObject& o = *objectIn(i % GridColumns, i / GridColumns);
        const int number = bombNumbers[i];
        const Bombs own = bombBit(i);
        const Walk& walk = b.walk;
        bool more = false;
        for (int k = 0; k < walk.count; ++k) {
            int p = walk.order[k];
            int col = p % GridColumns, row = p / GridColumns;
            const Bombs setOffHere = setOffTakes(o, own, p, b.wayNeeds[p], walk);
            for (int dc : {0, -1, 1}) {
                // Pushed a cell further while its fuse burns: the player must stand ready
                // before the blast that sets it off, so that blast cannot be one his place needs.
                Bombs move = NoBombs, pushOnly = NoBombs;
                if (dc != 0) {
                    Bombs unpushed;
                    move = sidewaysTakes(col, row, dc, walkerOf(o), unpushed);
                    if (move == NotYet) continue;
                    if (unpushed == NotYet) pushOnly = move;
                    move |= needs[cellIndex(col + dc, row)];
                    if (move & own) continue;
                }
                Bombs setOff = pushOnly ? setOffTakes(o, own, p, b.wayNeeds[p] | pushOnly, walk) : setOffHere;
                if (setOff == NotYet) continue;
                if (dc == 0 && p == i) move = own << AtHome;
                more = markBlastAt(col + dc, row, number, own | b.wayNeeds[p] | setOff | move) || more;
            }
        }
        return more;
    }

    bool erasable(int col, int row) const {
        auto eraserAt = [&](int c, int r) { return insideGrid(c, r) && erasers[cellIndex(c, r)]; };
        return eraserAt(col - 1, row) || eraserAt(col + 1, row) || eraserAt(col, row - 1);
    }

    bool landedOn(int col, int row) const { return insideGrid(col, row - 1) && landers[cellIndex(col, row - 1)] > 0; }

    void findBlasterWalks() {
        blasters.fill(0);
        const MonsterSet* monsters = caveContext().monsters;
        if (!monsters) return;
        for (int i = 0; i < monsters->count && i < MonsterSlots; ++i) {
            const Monster& m = monsters->slots[i];
            if (m.alive && m.type == MonsterType::Blaster && open(m.col, m.row))
                floodOpen(m.col, m.row, blasters, [](int, int) { return false; });
        }
    }

    // A fragile block breaks under a landing weight and before a rolling boulder, and is
    // blown away by a blaster dying beside it.
    bool breakable(int col, int row) const {
        auto in = [](const CellSet& set, int c, int r) { return insideGrid(c, r) && set[cellIndex(c, r)]; };
        if (landedOn(col, row) || in(rollers, col - 1, row) || in(rollers, col + 1, row)) return true;
        for (Step s : Neighbours)
            if (in(blasters, col + s.dc, row + s.dr)) return true;
        return false;
    }

    // A blast or an armed lift raises it, and its upper block takes the cell above, which
    // is left empty when the lift lowers again.
    bool liftCanRaiseInto(int col, int row) const {
        const CaveObject* lift = objectIn(col, row + 1);
        if (!lift || !isLift(lift->kind)) return false;
        return blasted[cellIndex(col, row + 1)] || lift->triggerTime != 0 || lift->kind == Kind::LiftRising;
    }

    // A crate never falls or rolls: it moves only when pushed, by the player standing on the
    // side opposite a cell it can go into (a crate wedged at the foot of a shaft stays).
    bool crateCanBePushed(int c, int r) const {
        for (Step s : Neighbours)
            if (open(c + s.dc, r + s.dr) && playerAt(c - s.dc, r - s.dr)) return true;
        return false;
    }

    // Earth is taken away only by the player digging into it or by a blast: a loose object
    // resting on earth that neither can ever reach stays where it is.
    bool canFallInto(int col, int row) const {
        if (!open(col, row)) return false;
        return categoryIn(col, row) != Category::Earth || playerAt(col, row) || blasted[cellIndex(col, row)];
    }

    // The bombs that moving `o` out of its cell takes (the fewest of any way out, a bomb
    // keeping out of its own blasts' cells); NotYet when it cannot be moved.
    Bombs moveTakes(const CaveObject& o, Bombs own) const {
        int c = o.col, r = o.row;
        Walker w = walkerOf(o);
        Bombs takes = NotYet;
        const Bombs setBy = own ? hitFromHome[cellIndex(c, r)] : NoBombs;
        // A move into a cell opening `cell` bombs, by what takes `move` bombs (`unpushed`
        // without the player's push).
        auto way = [&](Bombs cell, Bombs move, Bombs unpushed) {
            Bombs cells = cell | move;
            if (cells & own) return;  // through its own blast's cells: it is gone by then
            // Moved away by what the blast of a bomb beside it opens, it was set off by that
            // blast: no push comes in time, and it goes off where it went.
            Bombs setters = (cells >> AtHome) & setBy;
            if (setters && move != unpushed && (move & setters)) {
                if (unpushed == NotYet || ((cell | unpushed) & own)) return;
                cells = cell | unpushed;
                setters = (cells >> AtHome) & setBy;
            }
            takes &= cells | (setters ? own : NoBombs);
        };
        auto at = [&](int col, int row) { return needs[cellIndex(col, row)]; };
        if (canFallInto(c, r + 1)) way(at(c, r + 1), NoBombs, NoBombs);
        for (int dc : {-1, 1}) {
            Bombs unpushed;
            if (Bombs move = sidewaysTakes(c, r, dc, w, unpushed); move != NotYet) way(at(c + dc, r), move, unpushed);
        }
        if (o.kind == Kind::RollingBoulder && o.lastDx != 0 && open(c + (o.lastDx > 0 ? 1 : -1), r))
            way(at(c + (o.lastDx > 0 ? 1 : -1), r), NoBombs, NoBombs);
        if (isLift(kindIn(c, r + 1)) && open(c, r - 1)) way(at(c, r - 1), NoBombs, NoBombs);
        if (o.category != Category::Crystal) return takes;
        for (Step s : Neighbours)
            if (playerAt(c + s.dc, r + s.dr)) return NoBombs;  // the player collects it
        return takes;
    }

    // The bombs that opening the object at (col, row) other than by a blast takes: nothing
    // for a lift, an eraser, a weight or a blaster (taken generously), a move for a loose
    // object; NotYet when nothing but a blast opens it.
    Bombs opensWithoutBlast(const CaveObject& o, int col, int row) const {
        if (liftCanRaiseInto(col, row)) return NoBombs;
        bool opens = false;
        if (o.kind == Kind::Crate) opens = crateCanBePushed(col, row) || (isLift(kindIn(col, row + 1)) && open(col, row - 1));
        else if (o.kind == Kind::ErasableWall) opens = !wallsDecided && erasable(col, row);
        else if (o.kind == Kind::CrystalEgg) opens = landedOn(col, row);
        else if (o.kind == Kind::FragileBlock) opens = breakable(col, row);
        else if (isLoose(o)) return moveTakes(o, o.kind == Kind::Bomb ? bombBit(cellIndex(col, row)) : NoBombs);
        return opens ? NoBombs : NotYet;
    }

    // What this round opens, or opens by a way that takes fewer bombs; false when nothing changed.
    bool unsettleRound() {
        findPlayerRegion();
        followLooseObjects();
        findBlasts();
        findBlasterWalks();
        CellSet next = settled;
        CellBombs nextNeeds = needs;
        bool changed = false;
        for (int row = 0; row < GridRows; ++row)
            for (int col = 0; col < GridColumns; ++col) {
                int i = cellIndex(col, row);
                if (!settled[i] && needs[i] == NoBombs) continue;  // open for good
                const CaveObject& o = *objectIn(col, row);
                Bombs takes = opensWithoutBlast(o, col, row) & (blasted[i] ? blastNeeds[i] : NotYet);
                if (!settled[i]) takes &= needs[i];
                if (takes == NotYet || (!settled[i] && takes == needs[i])) continue;
                next[i] = 0;
                nextNeeds[i] = takes;
                changed = true;
            }
        settled = next;
        needs = nextNeeds;
        return changed;
    }

    bool collectable(int col, int row) const {
        if (player[cellIndex(col, row)]) return true;  // the player can walk in and take it
        Walk walk;
        follow(col, row, CrystalWalker, walk);
        for (int k = 0; k < walk.count; ++k)
            if (player[walk.order[k]]) return true;
        return false;
    }
};

bool settlesAtFirst(const CaveObject& o) {
    if (o.isMoving() || o.triggerTime != 0 || o.frozenUntil != 0) return false;
    if (o.category == Category::Earth) return false;
    // A bomb stays where it is until moved or set off; the player breaks a brittle block at will.
    if (o.category == Category::Reactive) return o.kind != Kind::BrittleBlock;
    if (o.category != Category::Fixed) return true;
    return !isOneOf(o.kind, NeverSettledTiles.data(), static_cast<int>(NeverSettledTiles.size()));
}

bool beyondThisJudgement() {
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* o = objectIn(i % GridColumns, i / GridColumns);
        if (o && isLever(o->kind)) return true;
    }
    return caveContext().monsters && caveContext().monsters->livingOf(MonsterType::Burster) > 0;
}

int jellies() { return caveContext().monsters ? caveContext().monsters->livingOf(MonsterType::Crystal) : 0; }

// A jelly leaves its crystal where a falling object crushes it: somewhere it can walk, under
// a cell a loose object can come to, and the crystal must then be collectable.
bool jellyCanGiveACrystal(const Reach& reach, const Monster& jelly) {
    if (!insideGrid(jelly.col, jelly.row)) return false;
    CellSet walked{};
    return reach.floodOpen(jelly.col, jelly.row, walked, [&](int c, int r) {
        return insideGrid(c, r - 1) && reach.weights[cellIndex(c, r - 1)] && reach.collectable(c, r);
    });
}

int jelliesThatCanGiveCrystals(const Reach& reach) {
    if (!caveContext().monsters) return 0;
    int count = 0;
    for (int i = 0; i < caveContext().monsters->count && i < MonsterSlots; ++i) {
        const Monster& m = caveContext().monsters->slots[i];
        if (m.alive && m.type == MonsterType::Crystal && jellyCanGiveACrystal(reach, m)) ++count;
    }
    return count;
}

// Starts from every wall and resting object settled (chalk walls as `openWalls` says, when
// `decided`), unsettles until nothing changes, and counts what the player can still collect.
int countReachable(bool decided, const CellSet& openWalls, Reach& reach) {
    reach.wallsDecided = decided;
    for (int row = 0; row < GridRows; ++row)
        for (int col = 0; col < GridColumns; ++col) {
            int i = cellIndex(col, row);
            const CaveObject* o = objectIn(col, row);
            reach.settled[i] = o && settlesAtFirst(*o) && !(decided && openWalls[i]);
        }
    // A crystal teleported onto the player lies in its cell; the player walks out and back in.
    reach.settled[cellIndex(caveContext().player->col, caveContext().player->row)] = 0;
    while (reach.unsettleRound()) {
    }
    reach.findPlayerRegion();
    reach.followLooseObjects();
    int count = jelliesThatCanGiveCrystals(reach);
    for (int row = 0; row < GridRows; ++row)
        for (int col = 0; col < GridColumns; ++col) {
            const CaveObject* o = objectIn(col, row);
            if (!o) continue;
            bool source = o->category == Category::Crystal || o->kind == Kind::CrackAnim ||
                          (o->kind == Kind::CrystalEgg && reach.open(col, row));
            if (source && reach.collectable(col, row)) ++count;
        }
    return count;
}

// Each eraser wipes out one chalk wall and itself, so with fewer erasers than walls only some
// of the walls can ever open. Without bombs (whose blasts open walls too) the player can
// collect no more than the best choice of that many walls opened would give. Tried only
// while the choices are few.
constexpr int MaxWallChoices = 24;
constexpr int MaxChalkWalls = 16;

struct ChalkWalls {
    std::array<int, MaxChalkWalls> cells{};
    int count = 0;
    int erasers = 0;  // erasers that can ever come beside a wall
};

bool findChalkWalls(const Reach& permissive, ChalkWalls& walls) {
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* o = objectIn(i % GridColumns, i / GridColumns);
        if (!o) continue;
        if (o->kind == Kind::Bomb) return false;
        if (o->kind != Kind::ErasableWall) continue;
        if (walls.count == MaxChalkWalls) return false;
        walls.cells[walls.count++] = i;
    }
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* o = objectIn(i % GridColumns, i / GridColumns);
        if (!o || o->kind != Kind::Eraser || !permissive.open(o->col, o->row)) continue;
        CellSet places{};
        permissive.follow(o->col, o->row, walkerOf(*o), places);
        Reach one = permissive;
        one.erasers = places;
        for (int w = 0; w < walls.count; ++w)
            if (one.erasable(walls.cells[w] % GridColumns, walls.cells[w] / GridColumns)) {
                ++walls.erasers;
                break;
            }
    }
    return true;
}

long long choices(int n, int k) {
    long long c = 1;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

// The most the player can collect with only `walls.erasers` of the walls ever opened.
int bestWithTooFewErasers(const ChalkWalls& walls) {
    int best = 0;
    const uint32_t all = (1u << walls.count) - 1;
    for (uint32_t chosen = 0; chosen <= all; ++chosen) {
        if (std::popcount(chosen) != walls.erasers) continue;
        CellSet openWalls{};
        for (int w = 0; w < walls.count; ++w)
            if (chosen & (1u << w)) openWalls[walls.cells[w]] = 1;
        Reach reach;
        int count = countReachable(true, openWalls, reach);
        if (count > best) best = count;
    }
    return best;
}

int judgeReachableCrystals() {
    if (!caveContext().level || !caveContext().player || beyondThisJudgement()) return ReachUnknown;
    Reach permissive;
    int count = countReachable(false, CellSet{}, permissive);
    ChalkWalls walls;
    if (!findChalkWalls(permissive, walls) || walls.erasers >= walls.count) return count;
    if (choices(walls.count, walls.erasers) > MaxWallChoices) return count;
    int best = bestWithTooFewErasers(walls);
    return best < count ? best : count;
}

// The judgement runs in the frame loop, so it is made again only when the cave has changed.
uint64_t caveFingerprint() {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](int64_t value) { hash = (hash ^ static_cast<uint64_t>(value)) * 1099511628211ull; };
    for (int i = 0; i < CellCount; ++i) {
        const CaveObject* o = objectIn(i % GridColumns, i / GridColumns);
        if (!o) {
            mix(-1);
            continue;
        }
        mix(o->kind);
        mix((o->isMoving() ? 1 : 0) | (o->triggerTime != 0 ? 2 : 0) | (o->frozenUntil != 0 ? 4 : 0) |
            (o->lastDx != 0 ? 8 : 0));
        if (o->kind == Kind::Teleporter) mix(cellIndex(o->targetCol, o->targetRow));
    }
    if (caveContext().player) mix(cellIndex(caveContext().player->col, caveContext().player->row));
    mix(jellies());
    mix(reinterpret_cast<intptr_t>(caveContext().level));
    return hash;
}
}  // namespace

int crystalsStillReachable() {
    takeGrid(caveContext().level);
    thread_local uint64_t judgedCave = 0;
    thread_local int judged = ReachUnknown;
    uint64_t fingerprint = caveFingerprint();
    if (fingerprint != judgedCave) {
        judged = judgeReachableCrystals();
        judgedCave = fingerprint;
    }
    return judged;
}

bool lostCrystalCells(std::array<LostCrystal, CellCount>& out) {
    out.fill(LostCrystal::No);
    takeGrid(caveContext().level);
    if (!caveContext().level || !caveContext().player || beyondThisJudgement()) return false;
    Reach reach;
    countReachable(false, CellSet{}, reach);
    for (int i = 0; i < CellCount; ++i) {
        int col = i % GridColumns, row = i / GridColumns;
        const CaveObject* o = objectIn(col, row);
        if (!o || !(o->category == Category::Crystal || isEggOrHatching(*o))) continue;
        if (o->kind == Kind::CrystalEgg && !reach.open(col, row)) out[i] = LostCrystal::EggNeverCracks;
        else if (!reach.collectable(col, row)) out[i] = LostCrystal::OutOfReach;
    }
    return true;
}
