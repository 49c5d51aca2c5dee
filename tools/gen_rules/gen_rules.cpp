// SPDX-License-Identifier: GPL-3.0-or-later
// Writes doc/rules.html into the game folder: the rules text of this folder with every
// picture it names cut from the game's own sheets, so the player sees what the cave shows.
// Usage: gen_rules GAME_DIR SOURCE_DIR. A picture that cannot be found is left out.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/common/bmp_writer.h"

namespace {
// Fills a page template with pictures and writes the result as one HTML file that needs no image
// files beside it. The cell table is read first and maps record numbers to rectangles on sheets.
// The template is then scanned for marks; each is looked up as a record or a font glyph, cut from
// its sheet, passed through a scratch bitmap file and embedded as base64. Sheets are kept once
// loaded. A lookup that fails yields an empty string, so the page is still written.
constexpr int RecordCount = 350;
constexpr int GlyphCellSize = 32;
// Only the left half of each 32-pixel font cell is cut out.
constexpr int GlyphWidth = 16;
constexpr int GlyphsPerRow = 16;
constexpr Rgb PageBackground{28, 30, 42};  // the page's colour shows where the picture is transparent
constexpr const char* PicturePrefix = "@PIC:";
constexpr const char* GlyphPrefix = "@GLYPH:";

struct CellRect {
    std::string sheet;
    int x = 0, y = 0, w = 0, h = 0;
};

// Binary mode keeps picture bytes and offsets unchanged. A file that cannot be opened gives an
// empty string, which readBmp and main test for.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads past the end give 0. The cast to uint8_t comes first because a plain char of 0x80 or more
// could be negative and fill the upper bits.
uint32_t le32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// The uncompressed bottom-up 24-bit pictures our generators write; anything else is refused.
std::optional<Picture> readBmp(const std::string& path) {
    std::string b = readText(path);
    // 54 bytes are the file header of 14 and the info header of 40, so the fixed positions read
    // below exist.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    uint32_t offset = le32(b, 10);
    int32_t w = int32_t(le32(b, 18)), h = int32_t(le32(b, 22));
    uint16_t bits = uint16_t(uint8_t(b[28]) | uint8_t(b[29]) << 8);
    // A top-down bitmap stores a negative height and is refused by `h <= 0`.
    if (bits != 24 || le32(b, 30) != 0 || w <= 0 || h <= 0 || w > 4096 || h > 4096) return std::nullopt;
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16.
    size_t rowBytes = (size_t(w) * 3 + 3) & ~size_t(3);
    // Checks the whole pixel area once, since the loop below indexes the bytes directly.
    if (offset + rowBytes * size_t(h) > b.size()) return std::nullopt;
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        // The file starts with the bottom row, so y = 0 is read from the last one; within a pixel
        // the order is blue, green, red.
        size_t row = offset + rowBytes * size_t(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            size_t i = row + size_t(x) * 3;
            p.set(x, y, {uint8_t(b[i + 2]), uint8_t(b[i + 1]), uint8_t(b[i])});
        }
    }
    return p;
}

// The picture lines of the cell table, cut the way the game cuts them.
std::map<int, CellRect> readCellTable(const std::string& gameDir) {
    std::map<int, CellRect> cells;
    std::istringstream table(readText(gameDir + "/data/cells.txt"));
    std::string line;
    while (std::getline(table, line)) {
        int n = 0, cw = 0, ch = 0, count = 0;
        char sheet[80] = {};
        if (line.rfind("END", 0) == 0) break;
        // Number, sheet, cell width and height are required; a missing count stays 0 and means no
        // limit. The 79 leaves room for the terminator in `sheet`.
        if (std::sscanf(line.c_str(), "%d %79s %d %d %d", &n, sheet, &cw, &ch, &count) < 4) continue;
        // Loaded here for its size alone; Pictures loads it again when one of its cells is drawn.
        std::optional<Picture> p = readBmp(gameDir + "/" + sheet);
        if (!p || n < 0 || n >= RecordCount) continue;
        // Without a cell size the whole sheet is one record.
        if (cw <= 0 || ch <= 0) {
            cells[n] = {sheet, 0, 0, p->width, p->height};
            continue;
        }
        int k = 0;
        for (int row = 0; row < p->height / ch; ++row)
            for (int col = 0; col < p->width / cw; ++col) {
                // Cells are numbered row by row from n: a 64 x 64 sheet of 32 x 32 cells at n =
                // 100 gives 100 and 101 on top, 102 and 103 below. A later table line replaces
                // records with the same number.
                if ((count && k >= count) || n + k >= RecordCount) continue;
                cells[n + k++] = {sheet, col * cw, row * ch, cw, ch};
            }
    }
    return cells;
}

// Turns three bytes into four digits of six bits and pads a short last group with '=': the single
// byte "M" becomes "TQ==".
std::string base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 2]));
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

struct Pictures {
    std::string gameDir;
    std::string scratch;
    std::map<int, CellRect> cells;
    std::map<std::string, Picture> sheets;

    // The pointer stays valid as more sheets are loaded, because a std::map does not move its
    // elements. A sheet that fails to load is not remembered and is tried again next time.
    const Picture* sheet(const std::string& name) {
        auto it = sheets.find(name);
        if (it != sheets.end()) return &it->second;
        std::optional<Picture> p = readBmp(gameDir + "/" + name);
        if (!p) return nullptr;
        return &sheets.emplace(name, *p).first->second;
    }

    // An <img> of the rectangle, magenta shown as the page; empty when there is no picture.
    std::string image(const Picture* from, int x0, int y0, int w, int h) {
        if (!from || w <= 0 || h <= 0) return "";
        Picture cut(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // A 24-bit bitmap has no transparency, so the key colour is painted over with the
                // page's own.
                Rgb c = from->get(x0 + x, y0 + y);
                cut.set(x, y, c == Magenta ? PageBackground : c);
            }
        // The encoded bytes come from a file, so each picture uses the same scratch path in turn
        // and removes it after reading. Its folder must exist by then.
        if (!writeBmp(scratch.c_str(), cut)) return "";
        std::string bytes = readText(scratch);
        std::remove(scratch.c_str());
        return "<img alt=\"\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
               "\" src=\"data:image/bmp;base64," + base64(bytes) + "\">";
    }

    std::string record(int n) {
        auto it = cells.find(n);
        if (it == cells.end()) return "";
        const CellRect& r = it->second;
        return image(sheet(r.sheet), r.x, r.y, r.w, r.h);
    }

    std::string glyph(unsigned char c) {
        // The sheet starts at the space character: 'A' is 65 - 32 = 33, column 1 of row 2, so the
        // cut starts at (32, 64).
        int g = (c - 32) & 0xFF;
        return image(sheet("data/font/font.bmp"), GlyphCellSize * (g % GlyphsPerRow),
                     GlyphCellSize * (g / GlyphsPerRow), GlyphWidth, GlyphCellSize);
    }
};

// Replaces every @PIC:n@ by record n's picture and every @GLYPH:c@ by the font's glyph c.
std::string fillPictures(const std::string& text, Pictures& pictures) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t pic = text.find(PicturePrefix, at), glyph = text.find(GlyphPrefix, at);
        // A prefix not found gives npos, the largest value, so min picks the nearer mark and is
        // npos only when neither is left.
        size_t next = std::min(pic, glyph);
        if (next == std::string::npos) break;
        bool isPicture = next == pic;
        size_t start = next + std::strlen(isPicture ? PicturePrefix : GlyphPrefix);
        // For a glyph the search skips one character, so that '@' itself can be shown with
        // "@GLYPH:@@".
        size_t end = text.find('@', start + (isPicture ? 0 : 1));
        // A mark without its closing '@' ends the scan; `at` has not moved, so the mark and the
        // text after it are copied as they stand.
        if (end == std::string::npos) break;
        out += text.substr(at, next - at);
        std::string arg = text.substr(start, end - start);
        // An argument that is not a number counts as record 0.
        out += isPicture ? pictures.record(std::atoi(arg.c_str()))
                         : (arg.empty() ? "" : pictures.glyph(static_cast<unsigned char>(arg[0])));
        at = end + 1;
    }
    return out + text.substr(at);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gen_rules GAME_DIR SOURCE_DIR\n");
        return 2;
    }
    std::string gameDir = argv[1], sourceDir = argv[2];
    std::string text = readText(sourceDir + "/tools/gen_rules/rules.html.in");
    if (text.empty()) {
        std::fprintf(stderr, "gen_rules: no rules text in %s/tools/gen_rules\n", sourceDir.c_str());
        return 1;
    }
    Pictures pictures{gameDir, gameDir + "/doc/rules_picture.tmp.bmp", readCellTable(gameDir), {}};
    std::string out = gameDir + "/doc/rules.html";
    // Has to run before fillPictures, which writes its scratch file into the same doc folder.
    makeParentDirs(out.c_str());
    std::ofstream(out, std::ios::binary) << fillPictures(text, pictures);
    return 0;
}
