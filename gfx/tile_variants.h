// SPDX-License-Identifier: GPL-3.0-or-later
// Earth and plain walls come in four looks each; the cave picks one by the cell's position,
// so a field of them shows no grid. The pick is a hash of the cell, the same every frame
// and every run, and nothing of it is stored: the level format stays as it is.
#pragma once
#include <array>

constexpr int TileLooks = 4;  // the kind's own picture and three more

struct TileVariants {
    int kind;
    int firstExtra;  // records firstExtra .. firstExtra + TileLooks - 2 hold looks 1, 2, 3
};

// Brown earth, the rock wall and the middles of the three tile sets.
constexpr std::array<TileVariants, 5> TileVariantTable{{{73, 172}, {1, 4}, {113, 247}, {263, 259}, {285, 281}}};

// Which look (0 .. TileLooks - 1) the cell at (col, row) shows.
int tileLook(int col, int row);
// The record that shows `kind` at (col, row): the kind itself unless it has looks.
int tileVariantRecord(int kind, int col, int row);
