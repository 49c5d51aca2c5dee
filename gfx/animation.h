// SPDX-License-Identifier: GPL-3.0-or-later
// The cell table: sheet bitmaps cut into 350 numbered cells, some of which are
// animations (a list of other cells shown one after another on the game clock).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "level/frame_timing.h"

struct SDL_Surface;

constexpr int MaxFrames = 24;         // longest frame list a record holds
constexpr int SheetCapacity = 200;    // sheet bitmaps the table can load
constexpr int SheetNameSize = 80;
constexpr int CurrentFrame = -1;        // frame argument: the record's own running frame
constexpr int NoPicture = 0;            // sheet index 0 is never drawn

constexpr const char* CellTableFile = "data/cells.txt";

// Records the code uses by number; everything else is named by the data that uses it.
namespace Anim {
constexpr int MousePointer = 2;
}  // namespace Anim

// One loaded sheet; a failed load keeps its entry with no surface and size 0 x 0.
struct SheetBitmap {
    std::array<char, SheetNameSize> name{};
    SDL_Surface* surface = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

struct Animation {
    int32_t number = 0;
    std::array<char, SheetNameSize> sheetName{};
    int32_t bitmap = NoPicture;  // index into sheetBitmaps; <= 0 is never drawn
    int32_t srcX = 0;
    int32_t srcY = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::array<int32_t, MaxFrames> frames{};  // record numbers per frame; 0 = this record's own cell
    int32_t frameCount = 0;                   // 0 = not animated
    int32_t frame = 0;
    uint32_t nextFrameTime = 0;  // game clock (ms) at which the next frame is due
    int32_t frameDelay = DefaultFrameDelay;

    // The record's own cell with its top-left corner at (x, y) of the screen.
    void drawCell(int x, int y) const;
    // Frame `frameIndex` (CurrentFrame = the running one); frames outside the list draw nothing.
    void drawAnimation(int x, int y, int frameIndex = CurrentFrame) const;
    // Steps the shared running frame once it is due; at most one frame per call.
    void advanceAnimation();
};

extern std::array<Animation, AnimationCount> animations;
extern std::array<SheetBitmap, SheetCapacity> sheetBitmaps;
extern int32_t sheetCount;

// How sheets become pictures and cells reach the screen. The video layer puts its own in
// place as the program starts, so wherever it is linked in the table loads its pictures;
// without it (the headless tools) sheets stay empty, nothing is drawn, and the table holds
// what the rules need of it: the frame counts and delays.
struct SheetPictures {
    SDL_Surface* (*load)(const char* name) = nullptr;
    void (*free)(SDL_Surface* picture) = nullptr;
    int (*width)(const SDL_Surface* picture) = nullptr;
    int (*height)(const SDL_Surface* picture) = nullptr;
    void (*draw)(SDL_Surface* picture, int sx, int sy, int w, int h, int dx, int dy) = nullptr;
};
void setSheetPictures(const SheetPictures& pictures);

// Reads the table (CellTableFile at start-up): 0 when read, -1 when it cannot be opened.
int loadCellTable(const char* path);
// The same from text in memory, line by line as the file would be read (used by the fuzzer).
void loadCellTableFromText(const char* text, size_t size);
// Index of the sheet of that name (case-sensitive), loading it the first time; NoPicture when the table is full.
int findOrLoadSheet(const char* name);
// Frees every sheet surface and empties the sheet table, so a later load starts afresh.
void freeCellBitmaps();

// The same operations by record number; numbers outside 0..349 do nothing.
bool isAnimationNumber(int number);
void drawCell(int number, int x, int y);
void drawAnimation(int number, int x, int y, int frameIndex = CurrentFrame);
void advanceAnimation(int number);
// Size of a record's own cell (0 outside the table).
int animationWidth(int number);
int animationHeight(int number);
