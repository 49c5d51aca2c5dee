// SPDX-License-Identifier: GPL-3.0-or-later
// The search itself on fixture caves: caves met again are not expanded again, and a cave
// kept packed comes back byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "sim/solution_file.h"
#include "solve/cave_verdict.h"
#include "solve/packed_cave.h"
#include "solve/search_cave.h"
#include "solve/solver.h"

namespace {
std::string fixture(const char* name) { return std::string(QZ_TEST_DATA) + "/solve/" + name; }

struct Loaded {
    std::unique_ptr<CaveBench> bench = std::make_unique<CaveBench>();
    std::unique_ptr<SearchCave> start = std::make_unique<SearchCave>();
};
}  // namespace

// A room with nothing to take: the whole of it is searched, every cave reached a second
// way is counted and dropped, so each distinct cave is expanded exactly once.
TEST(Search, EqualCavesAreExpandedOnce) {
    Loaded l;
    ASSERT_TRUE(l.bench->load(fixture("room.dat").c_str(), *l.start));
    SolveLimits limits;
    limits.pruneLost = false;  // the room holds no crystal: every cave of it is lost
    limits.expansions = 100000;
    SolveResult r = solveCave(*l.bench, *l.start, limits);
    EXPECT_FALSE(r.solved);
    EXPECT_LT(r.expansions, limits.expansions) << "the room's caves are few";
    EXPECT_EQ(r.expansions, r.generated + 1) << "the start and every new cave, once each";
    EXPECT_GT(r.duplicates, r.generated) << "a room of nine cells is reached many ways";
    // Nine cells, each at rest or arriving from one of its open sides, waited on or not:
    // far fewer caves than the moves that lead to them.
    EXPECT_LE(r.expansions, 9 * 5 * 2);
}

TEST(Search, NoRouteEndsUnsolvedWithinItsBudget) {
    Loaded l;
    ASSERT_TRUE(l.bench->load(fixture("no_route.dat").c_str(), *l.start));
    SolveLimits limits;
    limits.expansions = 500;
    SolveResult r = solveCave(*l.bench, *l.start, limits);
    EXPECT_FALSE(r.solved);
    EXPECT_LE(r.expansions, limits.expansions);
    EXPECT_EQ(r.bestCrystals, 0);
    EXPECT_EQ(r.needed, 1);
}

// A route found plays to the same end on the bench, with the mechanisms it was allowed.
TEST(Search, RouteFoundCompletesTheCaveAndUsesWhatItNeeds) {
    struct Case {
        const char* cave;
        MechanismSet needs;
    };
    const Case cases[] = {{"push.dat", Mechanism::Push},
                          {"teleport.dat", Mechanism::Teleport | Mechanism::Push},
                          {"bomb.dat", Mechanism::Bomb | Mechanism::Fall},
                          {"lift.dat", Mechanism::Lift}};
    for (const Case& c : cases) {
        Loaded l;
        ASSERT_TRUE(l.bench->load(fixture(c.cave).c_str(), *l.start)) << c.cave;
        SolveResult r = solveCave(*l.bench, *l.start, SolveLimits{});
        ASSERT_TRUE(r.solved) << c.cave;
        RouteCheck check = checkRoute(*l.bench, *l.start, r.keys);
        EXPECT_EQ(check.result, CaveResult::Solved) << c.cave;
        EXPECT_EQ(check.steps, static_cast<int64_t>(r.keys.size())) << c.cave;
        EXPECT_EQ(check.used & c.needs, c.needs) << c.cave << " used " << check.used;
    }
}

// A cave that has moved on from the start packs to less than itself and unpacks to the
// same bytes, whatever changed: a single word, the first, the last, long runs, or an
// object's slot zeroed (as a dug cell leaves it), which packs to a word or two.
TEST(Search, PackedCaveComesBackByteForByte) {
    Loaded l;
    ASSERT_TRUE(l.bench->load(fixture("bomb.dat").c_str(), *l.start));
    const SearchCave& start = *l.start;
    auto changed = std::make_unique<SearchCave>(start);
    auto back = std::make_unique<SearchCave>();
    PackedCave packed;
    packCave(start, *changed, packed);
    EXPECT_TRUE(packed.empty());
    for (int step = 0; step < 400; ++step) l.bench->step(step < 20 ? HeldKey::Right : HeldKey::None, Mechanism::None);
    l.bench->capture(*changed);
    changed->level.cells[0].used ^= 1;
    changed->now ^= 0x5a5a;
    changed->level.objects.slots[150].x ^= 1;
    changed->level.objects.slots[151].y ^= 1;
    changed->steps ^= 1;  // the last words of the record
    packCave(start, *changed, packed);
    EXPECT_LT(packed.size() * sizeof(uint32_t), sizeof(SearchCave) / 4);
    unpackCave(start, packed, *back);
    EXPECT_EQ(std::memcmp(back.get(), changed.get(), sizeof(SearchCave)), 0);

    const size_t before = packed.size();
    const int slot = start.level.cells[cellIndex(0, 0)].slot;  // a wall nothing plays on
    ASSERT_GE(slot, 0);
    std::memset(static_cast<void*>(&changed->level.objects.slots[slot]), 0, sizeof(CaveObject));
    changed->level.objects.slots[slot + 1].kind ^= 1;  // a changed word right after the zeros
    packCave(start, *changed, packed);
    EXPECT_LE(packed.size(), before + 4) << "the zeroed slot packs as a run of zeros";
    unpackCave(start, packed, *back);
    EXPECT_EQ(std::memcmp(back.get(), changed.get(), sizeof(SearchCave)), 0);
}

// The editor's verdict: solvable with the mechanisms the cave's only route needs, and
// a mechanism the cave holds but a route does without named as such.
TEST(Verdict, NamesWhatACaveCanDoWithout) {
    auto text = [](const char* name) {
        std::ifstream in(fixture(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    struct Case {
        const char* cave;
        VerdictOutcome outcome;
        MechanismSet needed;    // held and not bypassed
        MechanismSet bypassed;  // held, and a route exists without it
    };
    const Case cases[] = {
        {"push.dat", VerdictOutcome::Solvable, Mechanism::Push, Mechanism::Fall},
        {"detour.dat", VerdictOutcome::Solvable, Mechanism::None, Mechanism::Push},
        {"bomb.dat", VerdictOutcome::Solvable, Mechanism::Bomb | Mechanism::Fall, Mechanism::Push},
        {"no_route.dat", VerdictOutcome::NotSolved, Mechanism::None, Mechanism::None},
    };
    for (const Case& c : cases) {
        std::string t = text(c.cave);
        CaveVerdict v = judgeCave(t.data(), t.size(), 5.0, 2.0);
        EXPECT_EQ(v.outcome, c.outcome) << c.cave;
        EXPECT_EQ(v.present & c.needed & v.bypassed, 0) << c.cave << " bypassed " << v.bypassed;
        EXPECT_EQ(v.bypassed & c.bypassed, c.bypassed) << c.cave << " bypassed " << v.bypassed;
        EXPECT_EQ(v.keys.empty(), c.outcome != VerdictOutcome::Solvable) << c.cave;
    }
}
