// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo rings of whole cave copies.
#include "editor/edit_history.h"

void CaveRing::push(const EditorCave& cave) {
    // newest starts at -1, so the first push lands in slot 0; on a full ring the step wraps onto
    // the oldest entry.
    newest = (newest + 1) % HistoryDepth;
    slots[newest] = cave;
    if (count < HistoryDepth) ++count;
}

bool CaveRing::pop(EditorCave& cave) {
    if (count == 0) return false;
    cave = slots[newest];
    // Adding HistoryDepth - 1 steps back one slot without going negative: from 0 to 127.
    newest = (newest + HistoryDepth - 1) % HistoryDepth;
    --count;
    return true;
}

void EditHistory::record(const EditorCave& cave) {
    undoRing.push(cave);
    redoRing.clear();
}

bool EditHistory::undo(EditorCave& cave) {
    // Copied first, since pop overwrites cave.
    EditorCave before = cave;
    if (!undoRing.pop(cave)) return false;
    redoRing.push(before);
    return true;
}

bool EditHistory::redo(EditorCave& cave) {
    EditorCave after = cave;
    if (!redoRing.pop(cave)) return false;
    undoRing.push(after);
    return true;
}
