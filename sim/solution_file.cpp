// SPDX-License-Identifier: GPL-3.0-or-later
// Reading solution files: every line is looked at within the text it came in, so no
// length or count in the file can reach past the buffer or the table.
#include "sim/solution_file.h"

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

struct Cursor {
    const char* at;
    const char* end;

    bool done() const { return at == end; }
    void skipBlanks() {
        while (!done() && isBlank(*at)) ++at;
    }
};

uint8_t keyBit(char letter) {
    switch (letter) {
    case 'U': return HeldKey::Up;
    case 'D': return HeldKey::Down;
    case 'L': return HeldKey::Left;
    case 'R': return HeldKey::Right;
    default: return HeldKey::None;
    }
}

bool readCount(Cursor& c, int32_t& count) {
    if (c.done() || *c.at < '0' || *c.at > '9') return false;
    int64_t value = 0;
    while (!c.done() && *c.at >= '0' && *c.at <= '9') {
        value = value * 10 + (*c.at - '0');
        if (value > MaxStepsPerLine) return false;
        ++c.at;
    }
    count = static_cast<int32_t>(value);
    return count >= 1;
}

// "-" for no key, or each of U, D, L, R at most once, in any order.
bool readKeys(Cursor& c, uint8_t& keys) {
    keys = HeldKey::None;
    if (!c.done() && *c.at == '-') {
        ++c.at;
        return true;
    }
    int letters = 0;
    while (!c.done() && !isBlank(*c.at)) {
        uint8_t bit = keyBit(*c.at);
        if (bit == HeldKey::None || (keys & bit) != 0) return false;
        keys |= bit;
        ++letters;
        ++c.at;
    }
    return letters > 0;
}

// One line without its line feed: true when it is valid; `line` is filled for a step line.
bool parseLine(Cursor c, bool& isStep, SolutionLine& line) {
    c.skipBlanks();
    isStep = !(c.done() || *c.at == '#');
    if (!isStep) return true;
    if (!readCount(c, line.count)) return false;
    if (c.done() || !isBlank(*c.at)) return false;
    c.skipBlanks();
    if (!readKeys(c, line.keys)) return false;
    c.skipBlanks();
    return c.done();
}
}  // namespace

int64_t Solution::totalSteps() const {
    int64_t total = 0;
    for (int i = 0; i < lineCount && i < MaxSolutionLines; ++i) total += lines[i].count;
    return total;
}

bool parseSolution(const char* text, std::size_t size, Solution& out, int& badLine) {
    out.lineCount = 0;
    badLine = 0;
    const char* end = text + size;
    int number = 0;
    for (const char* start = text; start < end;) {
        const char* stop = start;
        while (stop < end && *stop != '\n') ++stop;
        ++number;
        bool isStep = false;
        SolutionLine line;
        if (!parseLine(Cursor{start, stop}, isStep, line) || (isStep && out.lineCount == MaxSolutionLines)) {
            badLine = number;
            return false;
        }
        if (isStep) out.lines[out.lineCount++] = line;
        start = stop < end ? stop + 1 : end;
    }
    return true;
}
