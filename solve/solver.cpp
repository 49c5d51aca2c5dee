// SPDX-License-Identifier: GPL-3.0-or-later
// Best-first search over moves. A cave waiting to be expanded is kept packed against the
// start; the way to it is a chain of moves back to the start, so a found route costs
// nothing to keep until it is found.
#include "solve/solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <queue>
#include <memory>
#include <unordered_map>

#include "sim/solution_file.h"
#include "solve/packed_cave.h"

namespace {
constexpr int StepsPerCell = CellSize / MoveSpeed;
constexpr int MaxStepsPerMove = 2 * StepsPerCell;  // a move ends in one cell's time; this bounds a fault
constexpr int NoCrystalInReach = 80;
constexpr int ProgressEvery = 4096;  // expansions between progress reports
constexpr uint32_t NoParent = 0xffffffffu;

struct Action {
    uint8_t keys;
    int dc, dr;
};
constexpr std::array<Action, 5> Actions{{
    {HeldKey::Down, 0, 1},
    {HeldKey::Up, 0, -1},
    {HeldKey::Left, -1, 0},
    {HeldKey::Right, 1, 0},
    {HeldKey::None, 0, 0},  // wait
}};

// One move of a route: its keys held for the first step, then nothing for the rest.
struct TrailEntry {
    uint32_t parent;
    uint8_t keys;
    uint16_t steps;
};

struct OpenNode {
    int64_t priority;
    int64_t order;  // later first among equals: deeper caves
    uint32_t trail;
    uint32_t slot;
    int32_t steps;
    uint64_t layout;        // the objects as they lie, and the crystals taken (layoutOf)
    uint64_t parentLayout;  // the same of the cave it was reached from
    bool operator<(const OpenNode& o) const {
        return priority != o.priority ? priority > o.priority : order < o.order;
    }
};

// What stands where in the grid, dug and undug earth alike, the player and all motion
// left out: the objects as they lie.
uint64_t objectsAsTheyLie(const CellView& view) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int cell = 0; cell < CellCount; ++cell) {
        int kind = view.category[cell] == Category::Earth ? NoKind : view.kind[cell];
        h = (h ^ static_cast<uint64_t>(kind + 2)) * 0x100000001b3ull;
    }
    return h;
}

uint64_t layoutOf(uint64_t objects, const CaveBench& bench) {
    return objects ^ static_cast<uint64_t>(bench.collected()) << 48;
}

// What bumping can change: a brittle block shatters, a lever turns the cave.
bool bumpMatters(int kind) {
    return kind == Kind::BrittleBlock || kind == Kind::GravityLever || kind == Kind::GravityLeverFlipped;
}

// Whether holding the move's key can do anything but bump a wall.
bool worthTrying(const CaveBench& bench, const Action& a) {
    if (a.keys == HeldKey::None) return true;
    const Player& p = bench.player();
    int col = p.col + a.dc, row = p.row + a.dr;
    if (!insideGrid(col, row)) return false;
    int category = bench.categoryAt(col, row);
    if (category == Category::Fixed) return bench.kindAt(col, row) == Kind::Crate || bumpMatters(bench.kindAt(col, row));
    if (category == Category::Boulder || category == Category::Reactive)
        return a.dr == 0 || bumpMatters(bench.kindAt(col, row));
    return true;
}

// The cost of the player's way through a cell, for the estimate; 0 = no way.
int wayCost(const CellView& view, int cell) {
    int category = view.category[cell];
    switch (category) {
    case Category::None:
    case Category::Earth:
    case Category::Crystal: return 1;
    case Category::Boulder:
    case Category::Reactive: return 3;
    default: break;
    }
    switch (view.kind[cell]) {
    case Kind::Crate: return 3;
    case Kind::FragileBlock:
    case Kind::ErasableWall:
    case Kind::CrystalEgg: return 6;
    default: return 0;
    }
}

bool isCrystalTarget(const CellView& view, int cell) {
    return view.category[cell] == Category::Crystal || view.kind[cell] == Kind::CrystalEgg;
}

// The cheapest way, in cells, from the player to a crystal (or an egg that may hatch one):
// Dijkstra over cells with a ring of buckets, one per cost still ahead.
int nearestCrystal(const CaveBench& bench, const CellView& view) {
    constexpr int MaxCost = 8;
    constexpr int Buckets = MaxCost + 1;
    struct Bucket {
        std::array<int16_t, 4 * CellCount> cells;  // a cell enters once per cheaper way found
        int size = 0;
    };
    std::array<Bucket, Buckets> ring;
    std::array<int, CellCount> best;
    best.fill(1 << 30);
    std::array<bool, CellCount> done{};
    const Player& p = bench.player();
    int start = cellIndex(p.col, p.row);
    ring[0].cells[ring[0].size++] = static_cast<int16_t>(start);
    best[start] = 0;
    int pending = 1;
    for (int d = 0; pending > 0; ++d) {
        Bucket& bucket = ring[d % Buckets];
        while (bucket.size > 0) {
            int cell = bucket.cells[--bucket.size];
            --pending;
            if (done[cell] || best[cell] != d) continue;
            done[cell] = true;
            int col = cell % GridColumns, row = cell / GridColumns;
            if (cell != start && isCrystalTarget(view, cell)) return d;
            constexpr std::array<std::array<int, 2>, 4> Steps{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};
            for (const auto& [dc, dr] : Steps) {
                int c = col + dc, r = row + dr;
                if (!insideGrid(c, r)) continue;
                int next = cellIndex(c, r);
                int cost = wayCost(view, next);
                if (cost == 0 || done[next] || d + cost >= best[next]) continue;
                Bucket& into = ring[(d + cost) % Buckets];
                if (into.size >= static_cast<int>(into.cells.size())) continue;
                best[next] = d + cost;
                into.cells[into.size++] = static_cast<int16_t>(next);
                ++pending;
            }
        }
    }
    return NoCrystalInReach;
}

// Which facts about a cave some cave reached before already showed: what a cell holds and
// how far along its move or reaction is, where the player stands, where each monster is.
// The facts are kept apart by the cave's progress (crystals taken, and the eggs, bombs,
// blocks, monsters and lever turns still as they were), so a cave that has set off a
// mechanism starts a fresh table. A cave that shows a new fact is tried before those that
// only recombine old ones; next come caves that show the player somewhere new beside an
// object moved from where the cave began (a pushed bomb, a raised boulder), as the player
// must often come back to what was moved to move it on; then caves that show the player
// somewhere new among the objects as they now lie (dug earth aside), so that what was
// done first in another arrangement can be done again in this one.
enum class Novelty { NewFact, NewPair, NewPlace, Old };

class NoveltyTable {
public:
    // A cave against the clock is searched with the first tier alone: the wider tiers find
    // roundabout routes, which its time limit rules out.
    explicit NoveltyTable(const CaveBench& bench) : wide(bench.timeLeft() == 0) {
        for (int cell = 0; cell < CellCount; ++cell) startKinds[cell] = bench.kindAt(cell % GridColumns, cell / GridColumns);
        pairs = std::make_unique<uint64_t[]>(PairWords);
    }
    Novelty markNew(const CaveBench& bench, const CellView& view, uint64_t objects) {
        Progress progress;
        for (int cell = 0; cell < CellCount; ++cell) progress.count(view.kind[cell]);
        for (int i = 0; i < MonsterSlots; ++i) progress.monsters += bench.monsterCell(i) >= 0;
        progress.collected = bench.collected();
        const uint64_t key = progress.key();
        uint64_t* table = tableFor(key);
        bool fresh = false;
        for (int cell = 0; cell < CellCount; ++cell) {
            int kindClass = (view.kind[cell] + 1) % KindClasses;
            fresh |= mark(table, (cell * KindClasses + kindClass) * PhasesPerKind + view.phase[cell]);
        }
        const Player& p = bench.player();
        const int playerCell = cellIndex(p.col, p.row);
        fresh |= mark(table, PlayerBase + playerCell);
        for (int i = 0; i < MonsterSlots; ++i) {
            int at = bench.monsterCell(i);
            if (at >= 0) fresh |= mark(table, MonsterBase + i * CellCount + at);
        }
        bool freshPair = false;
        for (int cell = 0; cell < CellCount; ++cell) {
            if (!movedHere(cell, view)) continue;
            uint64_t h = key * 0x9e3779b97f4a7c15ull ^ static_cast<uint64_t>(playerCell) << 40 ^
                         static_cast<uint64_t>(cell) << 20 ^ static_cast<uint64_t>(view.kind[cell] + 1);
            freshPair |= mark(pairs.get(), bitOf(h));
        }
        uint64_t place = (key * 0x9e3779b97f4a7c15ull ^ objects) * 0xff51afd7ed558ccdull ^
                         static_cast<uint64_t>(playerCell);
        bool freshPlace = mark(pairs.get(), bitOf(place * 0xc4ceb9fe1a85ec53ull));
        if (fresh) return Novelty::NewFact;
        if (!wide) return Novelty::Old;
        return freshPair ? Novelty::NewPair : freshPlace ? Novelty::NewPlace : Novelty::Old;
    }

private:
    struct Progress {
        int collected = 0, eggs = 0, bombs = 0, blocks = 0, monsters = 0, levers = 0;
        void count(int kind) {
            eggs += kind == Kind::CrystalEgg;
            bombs += kind == Kind::Bomb;
            blocks += kind == Kind::FragileBlock || kind == Kind::BrittleBlock || kind == Kind::ErasableWall;
            levers += kind == Kind::GravityLeverFlipped;
        }
        uint64_t key() const {
            auto field = [](int v, int shift) { return static_cast<uint64_t>(v & 0x3ff) << shift; };
            return field(collected, 0) | field(eggs, 10) | field(bombs, 20) | field(blocks, 30) | field(monsters, 40) |
                   field(levers, 50);
        }
    };
    static constexpr int KindClasses = 61;  // kinds fold onto a prime number of classes
    static constexpr int PhasesPerKind = 8;
    static constexpr int PlayerBase = CellCount * KindClasses * PhasesPerKind;
    static constexpr int MonsterBase = PlayerBase + CellCount;
    static constexpr int Atoms = MonsterBase + MonsterSlots * CellCount;
    static constexpr size_t WordsPerTable = (Atoms + 63) / 64;
    static constexpr int PairBits = 1 << 26;  // hashed: a rare collision only hides a pair
    static constexpr size_t PairWords = PairBits / 64;

    static int bitOf(uint64_t h) {
        h *= 0xff51afd7ed558ccdull;
        return static_cast<int>((h >> 33) % PairBits);
    }
    // Something stands in the cell that did not at the start, other than dug earth.
    bool movedHere(int cell, const CellView& view) const {
        int kind = view.kind[cell];
        return kind != startKinds[cell] && kind != NoKind && view.category[cell] != Category::Earth;
    }

    uint64_t* tableFor(uint64_t key) {
        std::unique_ptr<uint64_t[]>& t = tables[key];
        if (!t) t = std::make_unique<uint64_t[]>(WordsPerTable);
        return t.get();
    }
    static bool mark(uint64_t* table, int atom) {
        uint64_t bit = 1ull << (atom & 63);
        uint64_t& word = table[atom >> 6];
        bool fresh = (word & bit) == 0;
        word |= bit;
        return fresh;
    }
    std::unordered_map<uint64_t, std::unique_ptr<uint64_t[]>> tables;
    bool wide;
    std::array<int, CellCount> startKinds{};
    std::unique_ptr<uint64_t[]> pairs;
};

// Two orders, each best on other caves: caves that show something new first, then fewer
// crystals missing, then (for the first order) the nearer crystal, then the shorter way.
enum class Ordering { NearerCrystal, ShorterWay };

int64_t priorityOf(const CaveBench& bench, const CellView& view, Novelty novelty, int32_t steps, Ordering ordering) {
    constexpr int64_t PerDistance = 1 << 20;
    constexpr int64_t PerCrystal = PerDistance * 128;
    constexpr int64_t PerNovelty = PerCrystal * 1024;
    int missing = std::max(0, bench.needed() - bench.collected());
    int distance = ordering == Ordering::NearerCrystal ? std::min(NoCrystalInReach, nearestCrystal(bench, view)) : 0;
    return missing * PerCrystal + static_cast<int>(novelty) * PerNovelty + distance * PerDistance + steps;
}

std::vector<uint8_t> routeTo(const std::vector<TrailEntry>& trail, uint32_t last) {
    std::vector<uint32_t> chain;
    for (uint32_t t = last; t != NoParent; t = trail[t].parent) chain.push_back(t);
    std::vector<uint8_t> keys;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TrailEntry& e = trail[*it];
        if (e.steps == 0) continue;  // the start
        keys.push_back(e.keys);
        keys.insert(keys.end(), e.steps - 1, HeldKey::None);
    }
    return keys;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Adds the time until it goes out of scope to `total`, when profiling.
class ProfileSpan {
public:
    ProfileSpan(bool on, double& total) : total(on ? &total : nullptr) {
        if (on) began = std::chrono::steady_clock::now();
    }
    ~ProfileSpan() {
        if (total) *total += secondsSince(began);
    }
    ProfileSpan(const ProfileSpan&) = delete;
    ProfileSpan& operator=(const ProfileSpan&) = delete;

private:
    double* total;
    std::chrono::steady_clock::time_point began;
};

// The caves waiting to be expanded, best first, within a memory budget.
class OpenList {
public:
    explicit OpenList(int64_t budget) : budgetBytes(budget) {}
    bool empty() const { return heap.empty(); }
    void push(OpenNode node, PackedCave&& cave) {
        uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
            caves[slot] = std::move(cave);
        } else {
            slot = static_cast<uint32_t>(caves.size());
            caves.push_back(std::move(cave));
        }
        bytes += bytesOf(caves[slot]);
        node.slot = slot;
        heap.push(node);
        if (bytes > budgetBytes) dropWorseHalf();
    }
    OpenNode pop(PackedCave& cave) {
        OpenNode node = heap.top();
        heap.pop();
        bytes -= bytesOf(caves[node.slot]);
        cave.swap(caves[node.slot]);
        PackedCave().swap(caves[node.slot]);
        freeSlots.push_back(node.slot);
        return node;
    }

private:
    static int64_t bytesOf(const PackedCave& c) { return static_cast<int64_t>(c.capacity() * sizeof(uint32_t)) + 64; }
    void dropWorseHalf() {
        std::vector<OpenNode> nodes;
        nodes.reserve(heap.size());
        while (!heap.empty()) {
            nodes.push_back(heap.top());
            heap.pop();
        }
        size_t keep = nodes.size() / 2;
        for (size_t i = keep; i < nodes.size(); ++i) {
            bytes -= bytesOf(caves[nodes[i].slot]);
            PackedCave().swap(caves[nodes[i].slot]);
            freeSlots.push_back(nodes[i].slot);
        }
        nodes.resize(keep);
        heap = std::priority_queue<OpenNode>(nodes.begin(), nodes.end());
    }

    int64_t budgetBytes;
    int64_t bytes = 0;
    std::priority_queue<OpenNode> heap;
    std::vector<PackedCave> caves;
    std::vector<uint32_t> freeSlots;
};

// Plays one move from the cave on the bench; false when it is not to be kept.
struct MoveOutcome {
    bool keep = false;
    bool solved = false;
    int steps = 0;
};

MoveOutcome playMove(CaveBench& bench, const Action& a, const SolveLimits& limits, int64_t& worldSteps) {
    MoveOutcome out;
    const int before = cellIndex(bench.player().col, bench.player().row);
    const int targetKind = bench.kindAt(bench.player().col + a.dc, bench.player().row + a.dr);
    MechanismSet seen = Mechanism::None;
    int total = a.keys == HeldKey::None ? limits.waitSteps : MaxStepsPerMove;
    for (int s = 0; s < total; ++s) {
        seen |= bench.step(s == 0 ? a.keys : HeldKey::None, limits.forbid);
        ++worldSteps;
        ++out.steps;
        if ((seen & limits.forbid) != 0) return out;
        CaveResult r = bench.result();
        if (r == CaveResult::Solved) {
            out.keep = out.solved = true;
            return out;
        }
        if (r == CaveResult::Dead) return out;
        if (s == 0 && a.keys != HeldKey::None && cellIndex(bench.player().col, bench.player().row) == before &&
            !bumpMatters(targetKind))
            return out;  // a bump that changes nothing
        if (a.keys != HeldKey::None && bench.readsKeysNextStep()) break;
    }
    out.keep = true;
    return out;
}

// One best-first search in one order, until a route, the limits, or no cave left.
SolveResult searchOnce(CaveBench& bench, const SearchCave& start, const SolveLimits& limits, Ordering ordering,
                       SolveProgressFn progress, void* user) {
    const auto began = std::chrono::steady_clock::now();
    SolveResult result;
    std::vector<TrailEntry> trail;
    // Caves reached, by hash, with the most time they had left (0 in an untimed cave): the
    // hash leaves the time out, and a cave reached again with more time may yet finish.
    std::unordered_map<uint64_t, int32_t> seen;
    OpenList open(limits.memoryBytes);
    SearchCave cave = start;
    SearchCave child = start;
    PackedCave packed;

    bench.enter(start);
    NoveltyTable novelty(bench);
    result.needed = bench.needed();
    result.bestCrystals = bench.collected();
    if (bench.result() == CaveResult::Solved) {
        result.solved = true;
        return result;
    }
    seen.emplace(bench.hash(), bench.timeLeft());
    trail.push_back({NoParent, HeldKey::None, 0});
    packCave(start, start, packed);
    CellView view;
    bench.viewCells(view);
    uint64_t objects = objectsAsTheyLie(view);
    uint64_t startLayout = layoutOf(objects, bench);
    open.push({priorityOf(bench, view, novelty.markNew(bench, view, objects), 0, ordering), 0, 0, 0, 0, startLayout,
               startLayout},
              std::move(packed));
    int64_t order = 1;

    while (!open.empty()) {
        if (result.expansions >= limits.expansions) break;
        if ((result.expansions & 63) == 0) {
            if (limits.stopFlag && limits.stopFlag->load(std::memory_order_relaxed)) {
                result.stopped = true;
                break;
            }
            if (secondsSince(began) >= limits.seconds) break;
        }
        if (progress && result.expansions % ProgressEvery == 0 && result.expansions > 0) {
            SolveProgress p{result.expansions, result.bestCrystals, result.needed, secondsSince(began)};
            if (!progress(p, user)) {
                result.stopped = true;
                break;
            }
        }
        PackedCave node;
        OpenNode current = open.pop(node);
        ++result.expansions;
        {
            ProfileSpan span(limits.profile, result.copySeconds);
            unpackCave(start, node, cave);
            bench.enter(cave);
        }
        // Judged here rather than when the cave was reached: most caves reached are never
        // expanded. A cave whose objects lie as its parent's did, the player having only
        // walked or dug, is judged as its parent was (a cave that was lost would not have
        // been kept): digging only widens the player's way, and what a dig sets falling is
        // judged once it has moved.
        bool asParent = current.layout == current.parentLayout;
        if (limits.pruneLost && current.steps > 0 && !asParent && bench.lost()) continue;
        std::array<bool, Actions.size()> tryIt{};
        for (size_t i = 0; i < Actions.size(); ++i) tryIt[i] = worthTrying(bench, Actions[i]);
        bool entered = true;
        for (size_t i = 0; i < Actions.size(); ++i) {
            if (!tryIt[i]) continue;
            if (!entered) {
                ProfileSpan span(limits.profile, result.copySeconds);
                bench.enter(cave);
            }
            entered = false;
            MoveOutcome move = playMove(bench, Actions[i], limits, result.worldSteps);
            if (!move.keep) continue;
            trail.push_back({current.trail, Actions[i].keys, static_cast<uint16_t>(move.steps)});
            uint32_t here = static_cast<uint32_t>(trail.size() - 1);
            result.bestCrystals = std::max(result.bestCrystals, bench.collected());
            if (move.solved) {
                result.solved = true;
                result.keys = routeTo(trail, here);
                result.seconds = secondsSince(began);
                return result;
            }
            uint64_t hash;
            {
                ProfileSpan span(limits.profile, result.hashSeconds);
                hash = bench.hash();
            }
            auto [reached, first] = seen.emplace(hash, bench.timeLeft());
            if (!first) {
                if (reached->second >= bench.timeLeft()) {
                    ++result.duplicates;
                    continue;
                }
                reached->second = bench.timeLeft();
            }
            ++result.generated;
            int32_t steps = current.steps + move.steps;
            bench.viewCells(view);
            objects = objectsAsTheyLie(view);
            int64_t priority = priorityOf(bench, view, novelty.markNew(bench, view, objects), steps, ordering);
            PackedCave packedChild;
            {
                ProfileSpan span(limits.profile, result.copySeconds);
                bench.capture(child);
                packCave(start, child, packed);
                packedChild.assign(packed.begin(), packed.end());  // no room to spare: the budget counts what is held
            }
            open.push({priority, order++, here, 0, steps, layoutOf(objects, bench), current.layout}, std::move(packedChild));
        }
    }
    result.exhausted = open.empty() && !result.stopped;
    result.seconds = secondsSince(began);
    return result;
}

void addCounts(SolveResult& into, const SolveResult& r) {
    into.expansions += r.expansions;
    into.duplicates += r.duplicates;
    into.generated += r.generated;
    into.worldSteps += r.worldSteps;
    into.seconds += r.seconds;
    into.copySeconds += r.copySeconds;
    into.hashSeconds += r.hashSeconds;
    into.bestCrystals = std::max(into.bestCrystals, r.bestCrystals);
}
}  // namespace

// Most caves fall to one order or the other within a second, a few only after long: each
// order first gets a short turn, then a long one. The caves that take long fall to the
// nearer crystal's order, so its long turn is the longest. A turn that settles the
// question (a route, a stop, every cave tried) ends the search.
SolveResult solveCave(CaveBench& bench, const SearchCave& start, const SolveLimits& limits, SolveProgressFn progress,
                      void* user) {
    struct Turn {
        Ordering ordering;
        int share;  // sixteenths of the budget
    };
    constexpr std::array<Turn, 4> Turns{{{Ordering::NearerCrystal, 1},
                                         {Ordering::ShorterWay, 1},
                                         {Ordering::NearerCrystal, 11},
                                         {Ordering::ShorterWay, 3}}};
    constexpr int Sixteenths = 16;
    SolveResult total;
    for (const Turn& turn : Turns) {
        SolveLimits slice = limits;
        slice.seconds = std::min(limits.seconds * turn.share / Sixteenths, limits.seconds - total.seconds);
        slice.expansions = std::min(std::max<int64_t>(1, limits.expansions * turn.share / Sixteenths),
                                    limits.expansions - total.expansions);
        if (slice.seconds <= 0 || slice.expansions <= 0) break;
        SolveResult r = searchOnce(bench, start, slice, turn.ordering, progress, user);
        SolveResult counts = total;
        total = r;
        total.expansions = total.duplicates = total.generated = total.worldSteps = 0;
        total.seconds = total.copySeconds = total.hashSeconds = 0;
        total.bestCrystals = 0;
        addCounts(total, counts);
        addCounts(total, r);
        if (r.solved || r.stopped || r.exhausted) break;
    }
    return total;
}

RouteCheck checkRoute(CaveBench& bench, const SearchCave& start, const std::vector<uint8_t>& keys) {
    constexpr MechanismSet Every = (1 << Mechanism::Count) - 1;
    RouteCheck check;
    bench.enter(start);
    for (uint8_t k : keys) {
        check.used |= bench.step(k, Every);
        ++check.steps;
        check.result = bench.result();
        if (check.result != CaveResult::Running) break;
    }
    return check;
}
