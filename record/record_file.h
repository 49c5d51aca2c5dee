// SPDX-License-Identifier: GPL-3.0-or-later
// Best-run files: where each level's best recording is kept on the disk, what its comment
// lines say about it, reading one back as outside data, and writing one safely.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct Recording;
struct Solution;

constexpr const char* RecordsFolder = "data/records";
constexpr long MaxRecordBytes = 256 * 1024;  // a full table of runs fits with room to spare
constexpr long MaxLevelBytes = 64 * 1024;    // level files and saved games are a few kilobytes
constexpr int RecordPathSize = 192;
constexpr int RecordLevelNameSize = 96;
constexpr int RecordDateSize = 32;
constexpr int64_t StepCentiseconds = 2;  // one 20 ms step

enum class RecordState {
    Missing,     // no best run kept for the level
    Kept,        // a readable best run of the level as it is now
    Outdated,    // readable, but the level file has changed since
    Unreadable,  // damaged, cut short or not a record at all
};

// What the comment lines of a record say.
struct RecordHeader {
    std::array<char, RecordLevelNameSize> level{};  // the level file as the level list names it
    uint64_t hash = 0;                              // of the level file's bytes and the rule timings
    int64_t steps = -1;
    std::array<char, RecordDateSize> date{};
    bool hinted = false;  // the play asked for a hint ("# hint used")
};

// data/records/<pack>/<level path as the list names it, without its extension>.txt, the
// pack named by its level list (data/levels_easy.txt is "easy"): two levels of one name in
// different folders keep a record each. False when a part is empty, climbs or is too long.
bool recordPathFor(const char* listFile, const char* levelFile, char* out, std::size_t capacity);
// Where records were kept before: data/records/<pack>/<level file name without extension>.txt.
// Read when the record of the level's own path is missing; its "# level" line tells whose it is.
bool legacyRecordPathFor(const char* listFile, const char* levelFile, char* out, std::size_t capacity);

// 64-bit FNV-1a: small, well spread, and the same on every machine.
uint64_t hashBytes(const uint8_t* bytes, std::size_t size);
// The hash of a level file's bytes (archive member or disk file); false when unreadable.
bool hashLevelFile(const char* path, uint64_t& hash);
// A level's hash with the rules' reaction times of the loaded cell table mixed in: what a
// record is written with, so a record made under other timings reads as outdated.
uint64_t withRuleTimings(uint64_t levelHash);
// Whether a record's hash belongs to the level as it is now: the hash with the timings, or
// the bytes' hash alone that records were written with before the timings were hashed.
bool recordHashMatches(uint64_t recorded, const char* levelFile);

// Reads the comment lines and the runs of a record's text. Unreadable unless it names a
// level, a hash and a step count that the runs add up to.
RecordState parseRecord(const char* text, std::size_t size, RecordHeader& header, Solution& runs);
// A record file checked against the level file it belongs to.
RecordState readRecord(const char* recordPath, const char* levelFile, RecordHeader& header, Solution& runs);

// The comment lines a best run is written with; a play that asked for a hint says so.
void recordComments(const char* levelFile, uint64_t hash, int64_t steps, const char* date, char* out,
                    std::size_t capacity, bool hinted = false);
// Writes the recording to a new file beside the player's `path` and renames it over the old
// one, making the folders on the way; a failure leaves any old record as it was.
bool writeRecordFile(const char* path, const Recording& recording, const char* comments);

// Steps of 20 ms as m:ss.cc.
void formatRunTime(int64_t steps, char* out, std::size_t capacity);
