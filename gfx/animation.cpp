// SPDX-License-Identifier: GPL-3.0-or-later
// The cell table data/cells.txt: picture lines cut sheets into numbered cells,
// ANIMATION and ANIM lines turn cells into frame lists; drawing and stepping them.
#include "gfx/animation.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "archive/file_functions.h"
#include "gfx/diagnostics.h"
#include "gfx/display.h"

std::array<Animation, AnimationCount> animations;
std::array<SheetBitmap, SheetCapacity> sheetBitmaps;
int32_t sheetCount = 0;

namespace {
constexpr int LineBufferSize = 80;   // a table line holds at most 79 characters
constexpr int FrameBufferSize = 16;  // an ANIM frame line holds at most 15
constexpr int LastRecord = AnimationCount - 1;

// Where the table's lines come from: the file, or text in memory read the same way.
struct LineSource {
    PackFile file;
    const char* text = nullptr;
    size_t size = 0;
    size_t pos = 0;

    // Like fgets: up to n - 1 characters, stopping after a line feed; false at the end.
    bool gets(char* dst, int n) {
        if (!text) return packGets(dst, n, file) != nullptr;
        if (pos >= size || n < 2) return false;
        int used = 0;
        while (used < n - 1 && pos < size) {
            char c = text[pos++];
            dst[used++] = c;
            if (c == '\n') break;
        }
        dst[used] = '\0';
        return true;
    }
};

void copyName(std::array<char, SheetNameSize>& dst, const char* src) {
    std::snprintf(dst.data(), dst.size(), "%s", src);
}

void resetRecords() {
    for (int i = 0; i < AnimationCount; ++i) {
        animations[i] = Animation{};
        animations[i].number = i;
    }
    resetFrameTimings();
}

SheetPictures pictures;

bool startsWithNumber(const char* word) {
    if (*word == '-' || *word == '+') ++word;
    return *word >= '0' && *word <= '9';
}

void giveCell(int record, int sheet, int x, int y, int w, int h) {
    Animation& a = animations[record];
    a.bitmap = sheet;
    a.srcX = x;
    a.srcY = y;
    a.width = w;
    a.height = h;
}

// Cells row by row from the top, left to right, to records n, n+1, ... Cells that would
// fall beyond the last record are dropped rather than written outside the table.
void cutSheet(int n, int sheet, int cellW, int cellH, int count) {
    const SheetBitmap& s = sheetBitmaps[sheet];
    int cols = s.width / cellW;
    int rows = s.height / cellH;
    int given = 0;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            if (count > 0 && given == count) return;
            int record = n + given;
            if (record > LastRecord) {
                std::printf("ERROR: cells of %s beyond record %d dropped!\n", s.name.data(), LastRecord);
                return;
            }
            giveCell(record, sheet, col * cellW, row * cellH, cellW, cellH);
            diagnostic("... added cell %d\n", record);
            ++given;
        }
    }
}

void readPictureLine(const char* line) {
    int n = 0, cellW = 0, cellH = 0, count = 0;
    char name[LineBufferSize] = "";
    int fields = std::sscanf(line, "%d %79s %d %d %d", &n, name, &cellW, &cellH, &count);
    if (fields < 2) return;  // a number alone names no sheet
    if (n < 0 || n > LastRecord) {
        std::printf("ERROR: cell number %d outside 0..%d!\n", n, LastRecord);
        return;
    }
    // A line without a cell size means the whole sheet, as a size of 0 does.
    if (fields < 4) cellW = cellH = 0;
    if (fields < 5) count = 0;
    Animation& a = animations[n];
    copyName(a.sheetName, name);
    a.bitmap = findOrLoadSheet(name);
    diagnostic("New bitmap loaded %d ( %s )\n", n, name);
    if (cellW == 0 || cellH == 0) {
        giveCell(n, a.bitmap, 0, 0, sheetBitmaps[a.bitmap].width, sheetBitmaps[a.bitmap].height);
        return;
    }
    if (cellW < 0 || cellH < 0) return;  // no cell of negative size
    cutSheet(n, a.bitmap, cellW, cellH, count);
}

int capFrameCount(int a, int f) {
    diagnostic("Readed animation %d with %d frames\n", a, f);
    if (f > MaxFrames) {
        std::printf("ERROR: more animation frames than you can get in cell %d (%d frames)!\n", a, f);
        return MaxFrames;
    }
    return f < 0 ? 0 : f;
}

bool readAnimationHeader(const char* args, int& a, int& f, int& d) {
    if (std::sscanf(args, "%d %d %d", &a, &f, &d) != 3) return false;
    f = capFrameCount(a, f);
    if (a < 0 || a > LastRecord) std::printf("ERROR: cell number %d outside 0..%d!\n", a, LastRecord);
    return true;
}

void setFrames(int a, const std::array<int32_t, MaxFrames>& frames, int f, int d) {
    if (a < 0 || a > LastRecord) return;
    Animation& r = animations[a];
    r.frames = frames;
    r.frameCount = f;
    r.frameDelay = d;
    setFrameTiming(a, f, d);  // the rules' copy, which time reactions by it
}

// "ANIMATION a f d": the frames are the consecutive records a .. a+f-1.
void readConsecutiveAnimation(const char* args, LineSource&) {
    int a = 0, f = 0, d = 0;
    if (!readAnimationHeader(args, a, f, d) || a < 0 || a > LastRecord) return;
    std::array<int32_t, MaxFrames> frames{};
    for (int i = 0; i < f; ++i) frames[i] = a + i;
    setFrames(a, frames, f, d);
}

// "ANIM a f d" and then f lines of one record number each. The frame lines are
// consumed even for a record outside the table, so they are not read as picture lines.
void readListedAnimation(const char* args, LineSource& src) {
    int a = 0, f = 0, d = 0;
    if (!readAnimationHeader(args, a, f, d)) return;
    std::array<int32_t, MaxFrames> frames{};
    int read = 0;
    char line[FrameBufferSize];
    while (read < f && src.gets(line, sizeof line)) {
        int c = 0;
        if (std::sscanf(line, "%d", &c) != 1) c = 0;
        frames[read++] = c;
    }
    setFrames(a, frames, read, d);
}

// The keyword lines of the table; a new kind of line is one more row here.
struct KeywordLine {
    const char* keyword;
    void (*read)(const char* args, LineSource& src);
};
constexpr std::array<KeywordLine, 2> KeywordLines{{
    {"ANIMATION", readConsecutiveAnimation},
    {"ANIM", readListedAnimation},
}};

// Handles one line; false when it ends the table. Lines of no known kind are skipped.
bool readLine(const char* line, LineSource& src) {
    char word[LineBufferSize] = "";
    if (std::sscanf(line, "%79s", word) != 1) return true;
    if (std::strcmp(word, "END") == 0) return false;
    if (startsWithNumber(word)) {
        readPictureLine(line);
        return true;
    }
    const char* args = std::strstr(line, word) + std::strlen(word);
    for (const KeywordLine& k : KeywordLines) {
        if (std::strcmp(word, k.keyword) == 0) {
            k.read(args, src);
            break;
        }
    }
    return true;
}

void readTable(LineSource& src) {
    resetRecords();
    char line[LineBufferSize];
    while (src.gets(line, sizeof line)) {
        if (!readLine(line, src)) break;
    }
}

const SheetBitmap* sheetOf(const Animation& a) {
    if (a.bitmap <= NoPicture || a.bitmap >= sheetCount) return nullptr;
    return &sheetBitmaps[a.bitmap];
}
}  // namespace

void setSheetPictures(const SheetPictures& p) { pictures = p; }

int loadCellTable(const char* path) {
    LineSource src;
    src.file = packOpen(path, "r");
    if (!src.file) {
        resetRecords();
        std::printf("ERROR: No such file %s!\n", path);
        return -1;
    }
    readTable(src);
    packClose(src.file);
    return 0;
}

void loadCellTableFromText(const char* text, size_t size) {
    LineSource src;
    src.text = text ? text : "";
    src.size = text ? size : 0;
    readTable(src);
}

int findOrLoadSheet(const char* name) {
    for (int i = 0; i < sheetCount; ++i) {
        if (std::strcmp(sheetBitmaps[i].name.data(), name) == 0) return i;
    }
    if (sheetCount >= SheetCapacity) return NoPicture;
    SheetBitmap& s = sheetBitmaps[sheetCount];
    // A directory opens like a file on this system but is no picture; don't hand it to the loader.
    std::error_code error;
    if (pictures.load && !std::filesystem::is_directory(name, error)) s.surface = pictures.load(name);
    s.width = s.surface ? pictures.width(s.surface) : 0;
    s.height = s.surface ? pictures.height(s.surface) : 0;
    copyName(s.name, name);
    return sheetCount++;
}

void freeCellBitmaps() {
    for (int i = 0; i < sheetCount; ++i) {
        if (sheetBitmaps[i].surface) pictures.free(sheetBitmaps[i].surface);
        sheetBitmaps[i] = SheetBitmap{};
    }
    sheetCount = 0;
}

void Animation::drawCell(int x, int y) const {
    const SheetBitmap* s = sheetOf(*this);
    if (!s || !s->surface) return;
    pictures.draw(s->surface, srcX, srcY, width, height, x, y);
}

void Animation::drawAnimation(int x, int y, int frameIndex) const {
    if (bitmap <= NoPicture) return;  // the test is on the animation record, not the frame's
    int i = frameIndex == CurrentFrame ? frame : frameIndex;
    if (i < 0 || i >= MaxFrames) return;
    int c = frames[i];
    if (c == 0) {
        drawCell(x, y);
    } else if (isAnimationNumber(c)) {
        animations[c].drawCell(x, y);
    }
}

void Animation::advanceAnimation() {
    // Clock times compare as signed 32-bit values; the sums are taken wide so no delay overflows them.
    int64_t t = static_cast<int32_t>(display().now);
    int64_t due = static_cast<int32_t>(nextFrameTime);
    // The clock moves back when a menu closes; a deadline left far ahead is caught here.
    if (due > t + frameDelay) due = t;
    nextFrameTime = static_cast<uint32_t>(due);
    if (frameCount == 0 || due > t) return;
    nextFrameTime = static_cast<uint32_t>(t + frameDelay);
    ++frame;
    if (frame >= frameCount) frame = 0;
}

bool isAnimationNumber(int number) { return number >= 0 && number < AnimationCount; }

void drawCell(int number, int x, int y) {
    if (isAnimationNumber(number)) animations[number].drawCell(x, y);
}

void drawAnimation(int number, int x, int y, int frameIndex) {
    if (isAnimationNumber(number)) animations[number].drawAnimation(x, y, frameIndex);
}

void advanceAnimation(int number) {
    if (isAnimationNumber(number)) animations[number].advanceAnimation();
}

int animationWidth(int number) { return isAnimationNumber(number) ? animations[number].width : 0; }
int animationHeight(int number) { return isAnimationNumber(number) ? animations[number].height : 0; }
