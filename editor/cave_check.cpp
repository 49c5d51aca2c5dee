// The editor's checks of a cave: the faults that make a cave unplayable or unfinishable,
// found on the grid as the level reader would build it.
#include "editor/cave_check.h"

#include <cstdio>

#include "level/level_file.h"
#include "sim/cave_object.h"

namespace {
constexpr int MonsterTypeCrystal = 2;  // leaves one crystal when it dies
constexpr int MonsterTypeBurst = 3;    // turns the 3 by 3 block around it to crystals
constexpr int BurstSide = 3;
constexpr int BurstFirst = 1;          // the burst block stays inside the walls
// With 20 columns this is 16: a block starting there covers columns 16 to 18 and leaves border
// column 19 alone.
constexpr int BurstLastCol = GridColumns - 1 - BurstSide;
constexpr int BurstLastRow = GridRows - 1 - BurstSide;

bool isBorder(int col, int row) { return col == 0 || row == 0 || col == GridColumns - 1 || row == GridRows - 1; }

// Answers NoKind for a cell that stands for a monster or anything else that is not an object, so
// callers test for NoKind before asking its category.
int kindAtCell(const EditorCave& cave, int col, int row) {
    GridEntry entry = gridEntryFor(cave.at(col, row));
    return entry.role == GridRole::Object ? entry.value : NoKind;
}

bool givesCrystal(int kind) { return kind != NoKind && (categoryOf(kind) == Category::Crystal || kind == Kind::CrystalEgg); }

bool isFixedTile(const EditorCave& cave, int col, int row) {
    int kind = kindAtCell(cave, col, row);
    return kind != NoKind && categoryOf(kind) == Category::Fixed;
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Counts the cells a burst would newly turn to crystals, on the grid as drawn. Near a wall the
// block is shifted, not cut: a monster in column 1 asks for column 0 and gets 1, so columns 1 to 3
// burst.
int burstCrystals(const EditorCave& cave, int col, int row) {
    int c0 = clamp(col - 1, BurstFirst, BurstLastCol), r0 = clamp(row - 1, BurstFirst, BurstLastRow);
    int made = 0;
    for (int r = r0; r < r0 + BurstSide; ++r) {
        for (int c = c0; c < c0 + BurstSide; ++c) {
            int kind = kindAtCell(cave, c, r);
            // Hard walls are left out as yielding nothing, and cells that already give a crystal
            // are counted by crystalsCaveCanGive, so adding them here would count them twice.
            if (kind == Kind::HardWall || kind == Kind::HardWallAlt || givesCrystal(kind)) continue;
            ++made;
        }
    }
    return made;
}

void checkStarts(const EditorCave& cave, CaveFindings& findings) {
    int starts = 0;
    for (int i = 0; i < CellCount; ++i) {
        if (cave.grid[i] != StartCellChar) continue;
        // Equal to 2 holds once, so a third or later start adds no further finding.
        if (++starts == 2) findings.add(i % GridColumns, i / GridColumns, "A SECOND START CELL S");
    }
    if (starts == 0) findings.add(NoCell, NoCell, "NO START CELL S");
}

void checkBorder(const EditorCave& cave, CaveFindings& findings) {
    for (int row = 0; row < GridRows; ++row) {
        for (int col = 0; col < GridColumns; ++col) {
            if (isBorder(col, row) && !isFixedTile(cave, col, row))
                findings.add(col, row, "GAP IN THE BORDER AT %d %d", col, row);
        }
    }
}

void checkTeleporters(const EditorCave& cave, CaveFindings& findings) {
    for (int i = 0; i < CellCount; ++i) {
        if (kindAtCell(cave, i % GridColumns, i / GridColumns) != Kind::Teleporter) continue;
        const TeleportTarget& t = cave.targets[i];
        // An unset target has column -1, so it must be ruled out before isFixedTile reads the
        // target's cell.
        if (!t.isSet()) findings.add(i % GridColumns, i / GridColumns, "TELEPORTER WITHOUT A TARGET");
        else if (isFixedTile(cave, t.col, t.row))
            findings.add(i % GridColumns, i / GridColumns, "TELEPORT TARGET %d %d IS A WALL", t.col, t.row);
    }
}
}  // namespace

bool CaveFindings::add(int col, int row, const char* format, int a, int b) {
    // A full list drops the finding, so checks that run earlier take the slots first.
    if (count >= MaxFindings) return false;
    Finding& f = items[count++];
    f.col = static_cast<int16_t>(col);
    f.row = static_cast<int16_t>(row);
    // Text past 47 characters is cut; formats without %d ignore a and b.
    std::snprintf(f.text.data(), f.text.size(), format, a, b);
    return true;
}

int crystalsCaveCanGive(const EditorCave& cave) {
    int available = 0;
    for (int i = 0; i < CellCount; ++i) {
        int col = i % GridColumns, row = i / GridColumns;
        GridEntry entry = gridEntryFor(cave.grid[i]);
        if (entry.role == GridRole::Object && givesCrystal(entry.value)) ++available;
        if (entry.role != GridRole::Monster) continue;
        if (entry.value == MonsterTypeCrystal) ++available;
        if (entry.value == MonsterTypeBurst) available += burstCrystals(cave, col, row);
    }
    return available;
}

CaveFindings checkCave(const EditorCave& cave) {
    CaveFindings findings;
    // Found first because the CRYSTALS comparison below needs it.
    findings.crystalsAvailable = crystalsCaveCanGive(cave);
    checkStarts(cave, findings);
    checkBorder(cave, findings);
    if (cave.crystals < 1) findings.add(NoCell, NoCell, "CRYSTALS 0: OVER AT ONCE");
    // Never joins the finding above: the count given is 0 or more, so a cave asking for less than
    // 1 cannot ask too much.
    if (cave.crystals > findings.crystalsAvailable)
        findings.add(NoCell, NoCell, "CRYSTALS %d, CAVE GIVES %d", cave.crystals, findings.crystalsAvailable);
    checkTeleporters(cave, findings);
    return findings;
}
