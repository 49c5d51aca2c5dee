// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo for the editor: whole copies of the cave, so every change (a stroke of
// the brush, a shape, a setting) goes back exactly as it was.
#pragma once
#include <array>
#include <memory>

#include "editor/editor_cave.h"

constexpr int HistoryDepth = 128;  // undo steps kept; the oldest goes first

// A fixed ring of cave copies; pushing onto a full ring forgets its oldest entry.
struct CaveRing {
    std::array<EditorCave, HistoryDepth> slots{};
    int newest = -1;
    int count = 0;

    void push(const EditorCave& cave);
    bool pop(EditorCave& cave);
    void clear() { count = 0; }
};

struct EditHistory {
    CaveRing undoRing;
    CaveRing redoRing;

    // Call before changing `cave`: its state now becomes the next undo step.
    void record(const EditorCave& cave);
    bool undo(EditorCave& cave);
    bool redo(EditorCave& cave);
    int undoSteps() const { return undoRing.count; }
    int redoSteps() const { return redoRing.count; }
};

// The rings are large; the editor keeps its history on the heap.
inline std::unique_ptr<EditHistory> makeEditHistory() { return std::make_unique<EditHistory>(); }
