// SPDX-License-Identifier: GPL-3.0-or-later
// Record files are outside data: every reader here is bounded by the text it was given,
// and a record that does not add up is unreadable rather than half believed.
#include "record/record_file.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archive/file_functions.h"
#include "archive/player_files.h"
#include "level/cave_object.h"
#include "level/frame_timing.h"
#include "record/recording.h"
#include "sim/solution_file.h"

namespace {
// Maps levels to record paths, hashes level files, and reads, checks and writes record texts.
// readRecord loads a file and hands it to parseRecord, which takes the header from the comment
// lines and the runs from the solution reader and demands that their step counts agree; only then
// are the level name and hash compared with the level as it is now. For writing, recordComments
// makes the header text that readHeaderLine understands, and writeRecordFile puts it before the
// runs, so the two sides of that format must change together.
constexpr uint64_t FnvOffset = 14695981039346656037ull;
constexpr uint64_t FnvPrime = 1099511628211ull;
constexpr const char* ListPrefix = "levels_";
constexpr int MaxPackNameSize = 40;

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The part of a file name before its last dot, as a name safe to use as a path part.
bool stemOf(const char* name, const char* prefix, char* out, std::size_t capacity) {
    std::size_t prefixLength = std::strlen(prefix);
    // Only a leading prefix goes, and only the last dot ends the name: "levels_easy.txt" gives
    // "easy", "my.cave.dat" gives "my_cave".
    if (std::strncmp(name, prefix, prefixLength) == 0) name += prefixLength;
    const char* dot = std::strrchr(name, '.');
    std::size_t length = dot ? static_cast<std::size_t>(dot - name) : std::strlen(name);
    // A name such as ".txt" has nothing before its dot and is refused; a length equal to the
    // capacity would leave no byte for the zero.
    if (length == 0 || length >= capacity) return false;
    for (std::size_t i = 0; i < length; ++i) {
        char c = name[i];
        bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-';
        out[i] = safe ? c : '_';
    }
    out[length] = '\0';
    return true;
}

// A stretch of the record text without a terminating zero, so nothing may be read past `length`.
struct Line {
    const char* at;
    std::size_t length;
};

// "# word value": the value of a comment line that starts with `word`, or nothing.
bool commentValue(Line line, const char* word, char* out, std::size_t capacity) {
    std::size_t wordLength = std::strlen(word);
    // The shortest match is "# ", the word, a space and one character, 8 bytes for "# date x";
    // testing that first keeps the reads below inside the line. The space demanded after the word
    // stops "# levels" from passing as "level".
    if (line.length < 2 + wordLength + 2 || line.at[0] != '#' || line.at[1] != ' ') return false;
    if (std::strncmp(line.at + 2, word, wordLength) != 0 || line.at[2 + wordLength] != ' ') return false;
    const char* value = line.at + 3 + wordLength;
    std::size_t length = line.length - 3 - wordLength;
    while (length > 0 && (value[length - 1] == '\r' || value[length - 1] == ' ')) --length;
    if (length == 0 || length >= capacity) return false;
    // Paths, hashes, counts and dates are printable: a control byte inside (a zero that would
    // cut the value short, a carriage return) makes a value the record could not write back.
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(value[i]) < ' ' || value[i] == '\x7f') return false;
    std::memcpy(out, value, length);
    out[length] = '\0';
    return true;
}

// recordComments writes exactly 16 lowercase hex digits, so a shorter or longer hash, or one with
// capital letters, is refused.
bool parseHash(const char* text, uint64_t& hash) {
    if (std::strlen(text) != 16) return false;
    hash = 0;
    for (const char* c = text; *c; ++c) {
        int digit = (*c >= '0' && *c <= '9') ? *c - '0' : (*c >= 'a' && *c <= 'f') ? *c - 'a' + 10 : -1;
        if (digit < 0) return false;
        hash = hash * 16 + static_cast<uint64_t>(digit);
    }
    return true;
}

bool parseSteps(const char* text, int64_t& steps) {
    constexpr int64_t MaxSteps = static_cast<int64_t>(MaxSolutionLines) * MaxStepsPerLine;
    steps = 0;
    if (*text == '\0') return false;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        steps = steps * 10 + (*c - '0');
        // Checked after each digit, so the number is at most MaxSteps before the next
        // multiplication by ten, however many digits follow.
        if (steps > MaxSteps) return false;
    }
    return true;
}

// A later line with the same word replaces an earlier one, and a malformed hash or step count
// undoes a good one. Each copy takes as many bytes as the header field holds, and commentValue
// gets that same limit, so the terminating zero is among them.
void readHeaderLine(Line line, RecordHeader& header, bool& hasHash) {
    char value[RecordLevelNameSize];
    if (commentValue(line, "level", value, sizeof value)) std::memcpy(header.level.data(), value, sizeof value);
    else if (commentValue(line, "hash", value, sizeof value)) hasHash = parseHash(value, header.hash);
    else if (commentValue(line, "steps", value, sizeof value) && !parseSteps(value, header.steps)) header.steps = -1;
    else if (commentValue(line, "date", value, RecordDateSize)) std::memcpy(header.date.data(), value, RecordDateSize);
    else if (commentValue(line, "hint", value, sizeof value)) header.hinted = std::strcmp(value, "used") == 0;
}

}  // namespace

namespace {
// Unlike stemOf this keeps dots, since a folder name has no extension to cut; keyOfLevelPath
// refuses a ".." part before its characters get here.
bool isSafePathChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// The level's path as the list names it, part by part made safe for a path, the last part
// without its extension: "data/level/easy01.dat" is "data/level/easy01". False for a path
// that climbs (a ".." part) or does not fit.
bool keyOfLevelPath(const char* levelFile, char* out, std::size_t capacity) {
    std::size_t used = 0;
    for (const char* part = levelFile; *part;) {
        const char* slash = std::strchr(part, '/');
        std::string piece(part, slash ? static_cast<std::size_t>(slash - part) : std::strlen(part));
        part += piece.size() + (slash ? 1 : 0);
        // Empty and "." parts add nothing, so "data//./a.dat" and "data/a.dat" share one key.
        if (piece.empty() || piece == ".") continue;
        if (piece == "..") return false;
        char last[RecordLevelNameSize];
        if (!slash && !stemOf(piece.c_str(), "", last, sizeof last)) return false;
        if (slash)
            for (char& c : piece) c = isSafePathChar(c) ? c : '_';
        int n = std::snprintf(out + used, capacity - used, "%s%s", used ? "/" : "", slash ? piece.c_str() : last);
        if (n < 0 || used + static_cast<std::size_t>(n) >= capacity) return false;
        used += static_cast<std::size_t>(n);
    }
    return used > 0;
}
}  // namespace

// For "data/levels_easy.txt" and "data/level/easy01.dat" the result is
// "data/records/easy/data/level/easy01.txt": the list's folders are dropped, the level's are kept.
bool recordPathFor(const char* listFile, const char* levelFile, char* out, std::size_t capacity) {
    char pack[MaxPackNameSize], level[RecordPathSize];
    if (!listFile || !levelFile) return false;
    if (!stemOf(baseName(listFile), ListPrefix, pack, sizeof pack)) return false;
    if (!keyOfLevelPath(levelFile, level, sizeof level)) return false;
    int n = std::snprintf(out, capacity, "%s/%s/%s.txt", RecordsFolder, pack, level);
    return n > 0 && static_cast<std::size_t>(n) < capacity;
}

// The same two names give "data/records/easy/easy01.txt" here, a path that levels of different
// folders can share.
bool legacyRecordPathFor(const char* listFile, const char* levelFile, char* out, std::size_t capacity) {
    char pack[MaxPackNameSize], level[RecordLevelNameSize];
    if (!listFile || !levelFile) return false;
    if (!stemOf(baseName(listFile), ListPrefix, pack, sizeof pack)) return false;
    if (!stemOf(baseName(levelFile), "", level, sizeof level)) return false;
    int n = std::snprintf(out, capacity, "%s/%s/%s.txt", RecordsFolder, pack, level);
    return n > 0 && static_cast<std::size_t>(n) < capacity;
}

uint64_t withRuleTimings(uint64_t levelHash) {
    // The records whose animation times are the rules' reaction times: they come from the
    // cell table, not the level file, and a change there changes how a run plays.
    constexpr std::array<int, 6> TimedKinds{Kind::BreakAnim,  Kind::CrackAnim,  Kind::ShatterAnim,
                                            Kind::Puff,       Kind::LiftRising, Kind::LiftLowering};
    // Carries the FNV-1a on from the level's hash over 48 more bytes: six kinds, two values each,
    // four bytes per value, lowest first. The order of the kinds is part of the result, so
    // changing it outdates records written with the timings.
    uint64_t hash = levelHash;
    for (int kind : TimedKinds)
        for (int value : {animationFrameCount(kind), animationFrameDelay(kind)})
            for (int b = 0; b < 4; ++b) hash = (hash ^ ((static_cast<uint32_t>(value) >> (8 * b)) & 0xFF)) * FnvPrime;
    return hash;
}

bool recordHashMatches(uint64_t recorded, const char* levelFile) {
    uint64_t bytes = 0;
    // A level file that cannot be read matches nothing, so readRecord calls its record outdated.
    if (!hashLevelFile(levelFile, bytes)) return false;
    // A record written before the timings were hashed holds the hash of the bytes alone.
    return recorded == withRuleTimings(bytes) || recorded == bytes;
}

uint64_t hashBytes(const uint8_t* bytes, std::size_t size) {
    uint64_t hash = FnvOffset;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * FnvPrime;
    return hash;
}

bool hashLevelFile(const char* path, uint64_t& hash) {
    std::vector<uint8_t> bytes = readWholeFile(path, MaxLevelBytes);
    if (bytes.empty()) return false;
    hash = hashBytes(bytes.data(), bytes.size());
    return true;
}

RecordState parseRecord(const char* text, std::size_t size, RecordHeader& header, Solution& runs) {
    header = RecordHeader{};
    bool hasHash = false;
    const char* end = text + size;
    for (const char* start = text; start < end;) {
        const char* stop = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
        if (!stop) stop = end;
        readHeaderLine(Line{start, static_cast<std::size_t>(stop - start)}, header, hasHash);
        start = stop + 1;
    }
    int badLine = 0;
    if (!parseSolution(text, size, runs, badLine)) return RecordState::Unreadable;
    // The step count starts at -1, so a missing, malformed or zero count ends here.
    if (header.level[0] == '\0' || !hasHash || header.steps < 1) return RecordState::Unreadable;
    // Catches a file cut between two runs, which can still parse: "# steps 100" over runs of 60
    // and 39 is unreadable.
    if (runs.totalSteps() != header.steps) return RecordState::Unreadable;
    return RecordState::Kept;
}

RecordState readRecord(const char* recordPath, const char* levelFile, RecordHeader& header, Solution& runs) {
    // Clears what an earlier read left in the caller's objects. An outdated record still fills
    // both; a missing one leaves the defaults and no runs.
    header = RecordHeader{};
    runs.lineCount = 0;
    PackFile probe = packOpen(recordPath, "rb");
    bool exists = static_cast<bool>(probe);
    packClose(probe);
    if (!exists) {
        // Something that stat finds but that could not be opened, such as a file without read
        // permission, is unreadable rather than missing.
        struct stat info{};
        std::string place = playerFilePath(recordPath, PlayerFileUse::Read);
        return stat(place.c_str(), &info) == 0 ? RecordState::Unreadable : RecordState::Missing;
    }
    std::vector<uint8_t> bytes = readWholeFile(recordPath, MaxRecordBytes);
    if (bytes.empty()) return RecordState::Unreadable;
    RecordState state = parseRecord(reinterpret_cast<const char*>(bytes.data()), bytes.size(), header, runs);
    if (state != RecordState::Kept) return state;
    // A record from the legacy path may belong to a level of the same file name in another folder.
    bool sameLevel = std::strcmp(header.level.data(), levelFile) == 0;
    if (!sameLevel || !recordHashMatches(header.hash, levelFile)) return RecordState::Outdated;
    return RecordState::Kept;
}

void recordComments(const char* levelFile, uint64_t hash, int64_t steps, const char* date, char* out,
                    std::size_t capacity, bool hinted) {
    // Each line ends in a line feed because the runs follow directly. The zero padding and
    // lowercase hex are what parseHash demands.
    std::snprintf(out, capacity, "# level %s\n# hash %016" PRIx64 "\n# steps %" PRId64 "\n# date %s\n%s", levelFile,
                  hash, steps, date, hinted ? "# hint used\n" : "");
}

bool writeRecordFile(const char* path, const Recording& recording, const char* comments) {
    auto text = std::make_unique<char[]>(MaxRecordBytes);
    long length = recording.write(text.get(), MaxRecordBytes, comments);
    // The text is finished before the disk is touched, so a recording too long for MaxRecordBytes
    // creates neither folder nor file.
    if (length < 0 || !makeFoldersFor(playerFilePath(path, PlayerFileUse::Write))) return false;
    ReplacingFile file(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.get(), 1, static_cast<std::size_t>(length), file.file) == static_cast<std::size_t>(length);
    return file.commit() && ok;
}

void formatRunTime(int64_t steps, char* out, std::size_t capacity) {
    constexpr int64_t PerSecond = 100, PerMinute = 60 * PerSecond;
    // 3725 steps are 7450 centiseconds, shown as 1:14.50. Minutes do not wrap into hours.
    int64_t cs = steps * StepCentiseconds;
    std::snprintf(out, capacity, "%" PRId64 ":%02" PRId64 ".%02" PRId64, cs / PerMinute, (cs / PerSecond) % 60,
                  cs % PerSecond);
}
