// SPDX-License-Identifier: GPL-3.0-or-later
// Record files are outside data: what reads as a record, what is unreadable or outdated,
// where a level's record lives, and how a recording is written out and read back.
#include <sys/stat.h>

#include <memory>
#include <string>

#include "record/record_file.h"
#include "record/recording.h"
#include "tests/record/record_fixture.h"

using namespace recordtest;

namespace {
// Builds the comment lines of a record without any runs, so each test appends its own. The step
// count is text, not a number, because some cases need values too large for an integer type. The
// default hash is sixteen hex digits and reads as 0xff.
std::string header(const std::string& steps, const std::string& hash = "00000000000000ff") {
    return "# level data/level/a.dat\n# hash " + hash + "\n# steps " + steps + "\n# date 2026-01-01 10:00\n";
}

// Gives back the state and fills `h`. The parsed runs are dropped on return, so a test that needs
// them calls parseRecord itself.
RecordState parse(const std::string& text, RecordHeader& h) {
    auto runs = std::make_unique<Solution>();
    return parseRecord(text.data(), text.size(), h, *runs);
}

struct RecordFileTest : RecordTest {};
}  // namespace

// The first two cases read because 10 + 20 equals the 30 steps the header names, with either line
// ending and with an extra comment line in front. The others each break one rule: a sum that
// differs, a malformed hash, a missing level or hash, unknown keys, or a count out of range. Zero
// steps without runs is refused too, although the sums agree. Texts with zero bytes inside are
// given an explicit length, since a plain literal would end at the first zero.
TEST_F(RecordFileTest, OnlyARecordWhoseRunsAddUpToItsStepsReads) {
    struct Case {
        std::string text;
        RecordState state;
    } cases[] = {
        {header("30") + "10 R\n20 -\n", RecordState::Kept},
        {"# from data/save.dat\n" + header("30") + "10 R\r\n20 -\r\n", RecordState::Kept},
        {header("31") + "10 R\n20 -\n", RecordState::Unreadable},  // cut short
        {header("30") + "10 R\n2", RecordState::Unreadable},
        {header("30", "00ff") + "30 R\n", RecordState::Unreadable},
        {header("30", "00000000000000fg") + "30 R\n", RecordState::Unreadable},
        {"# hash 00000000000000ff\n# steps 30\n30 R\n", RecordState::Unreadable},  // no level
        {"# level data/level/a.dat\n# steps 30\n30 R\n", RecordState::Unreadable},  // no hash
        {header("30") + "30 X\n", RecordState::Unreadable},
        {header("30") + "30 RR\n", RecordState::Unreadable},
        {header("99999999999") + "99999999999 R\n", RecordState::Unreadable},
        {header("123456789012345678901234567890") + "30 R\n", RecordState::Unreadable},
        {header("0"), RecordState::Unreadable},
        {std::string("\0\xff\x01# level\n", 11), RecordState::Unreadable},
        // A level name with a carriage return and a zero inside could not be written back.
        {std::string("# level \r\0\0\0/level/a.dat\n# hash 00000000000000ff\n# steps 30\n30 R\n", 65),
         RecordState::Unreadable},
    };
    // A fresh header for each case keeps fields read from one text out of the next.
    for (const Case& c : cases) {
        RecordHeader h;
        EXPECT_EQ(parse(c.text, h), c.state) << c.text;
    }
    RecordHeader h;
    // Asserted rather than expected, as the fields below mean something only once the record has
    // been read.
    ASSERT_EQ(parse(header("30") + "10 R\n20 -\n", h), RecordState::Kept);
    EXPECT_STREQ(h.level.data(), "data/level/a.dat");
    EXPECT_EQ(h.hash, 0xffu);
    EXPECT_EQ(h.steps, 30);
    EXPECT_STREQ(h.date.data(), "2026-01-01 10:00");
}

TEST_F(RecordFileTest, ARecordOfAChangedLevelIsOutdatedAndOneThatIsNoFileUnreadable) {
    writeFile("data/level/a.dat", smallCave());
    uint64_t hash = 0;
    ASSERT_TRUE(hashLevelFile("data/level/a.dat", hash));
    char comments[256];
    // The 30 steps given here must equal the single run "30 R" appended below, or the file would
    // be unreadable before its level is even compared.
    recordComments("data/level/a.dat", hash, 30, "today", comments, sizeof comments);
    writeFile("r.txt", std::string(comments) + "30 R\n");
    auto runs = std::make_unique<Solution>();
    RecordHeader h;
    EXPECT_EQ(readRecord("r.txt", "data/level/a.dat", h, *runs), RecordState::Kept);
    EXPECT_EQ(readRecord("r.txt", "data/level/b.dat", h, *runs), RecordState::Outdated);  // another level's
    EXPECT_EQ(readRecord("missing.txt", "data/level/a.dat", h, *runs), RecordState::Missing);
    fs::create_directory("folder.txt");
    EXPECT_EQ(readRecord("folder.txt", "data/level/a.dat", h, *runs), RecordState::Unreadable);
    ASSERT_EQ(mkfifo("pipe.txt", 0644), 0);  // nobody writes to it: reading it would block
    EXPECT_EQ(readRecord("pipe.txt", "data/level/a.dat", h, *runs), RecordState::Unreadable);
    // The comments come on top of MaxRecordBytes filler bytes, so the file is over the limit by
    // their length.
    writeFile("big.txt", std::string(comments) + std::string(MaxRecordBytes, '#'));
    EXPECT_EQ(readRecord("big.txt", "data/level/a.dat", h, *runs), RecordState::Unreadable);
    // One added newline is enough: the hash no longer matches the one stored in the record.
    writeFile("data/level/a.dat", smallCave() + "\n");
    EXPECT_EQ(readRecord("r.txt", "data/level/a.dat", h, *runs), RecordState::Outdated);
    EXPECT_EQ(h.steps, 30);  // an outdated record still tells its time
    // With the level gone there is no hash to compare, and the record counts as outdated. Missing
    // is the answer for an absent record file, not for an absent level.
    fs::remove("data/level/a.dat");
    EXPECT_EQ(readRecord("r.txt", "data/level/a.dat", h, *runs), RecordState::Outdated);
}

// The pack is the part of the list's name after "levels_", and the level's path without its ending
// is kept below that folder. Spaces and inner dots turn into underscores, so "My Cave.v2.dat"
// becomes "My_Cave_v2.txt".
TEST_F(RecordFileTest, EachLevelHasItsRecordInAFolderOfItsPack) {
    struct Case {
        const char* list;
        const char* level;
        const char* path;  // null: none
    } cases[] = {
        {"data/levels_easy.txt", "data/level/easy01.dat", "data/records/easy/data/level/easy01.txt"},
        {"data/levels_custom.txt", "data/level/custom/My Cave.v2.dat",
         "data/records/custom/data/level/custom/My_Cave_v2.txt"},
        // Keyed by the path the list names, not the file name alone, which two levels may share.
        {"data/levels_pack1.txt", "data/level/a/cave.dat", "data/records/pack1/data/level/a/cave.txt"},
        {"data/levels_pack1.txt", "data/level/b/cave.dat", "data/records/pack1/data/level/b/cave.txt"},
        {"data/levels_pack1.txt", "../../x", nullptr},  // climbs out of the records folder
        {"data/levels_easy.txt", "data/level/.dat", nullptr},
        {"", "data/level/a.dat", nullptr},
    };
    for (const Case& c : cases) {
        char out[RecordPathSize];
        bool made = recordPathFor(c.list, c.level, out, sizeof out);
        EXPECT_EQ(made, c.path != nullptr) << c.level;
        // The checks above don't stop the test, so the path is compared only where one was made
        // and one was expected.
        if (made && c.path) {
            EXPECT_STREQ(out, c.path);
        }
    }
}

// A step lasts 20 ms: 4291 steps are 85820 ms, which is 1 minute and 25.82 seconds.
TEST_F(RecordFileTest, RunTimesReadAsMinutesSecondsAndHundredths) {
    struct Case {
        int64_t steps;
        const char* text;
    } cases[] = {{0, "0:00.00"}, {1, "0:00.02"}, {4291, "1:25.82"}, {30000, "10:00.00"}};
    for (const Case& c : cases) {
        char text[24];
        formatRunTime(c.steps, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(RecordFileTest, ARecordingWritesItsRunsAndReadsBackTheSame) {
    auto recording = std::make_unique<Recording>();
    recording->begin("data/level/a.dat", false);
    for (int64_t step = 0; step < 500; ++step) recording->addStep(keysAt(step));
    char comments[256];
    recordComments("data/level/a.dat", 0xabcdef, recording->steps, "today", comments, sizeof comments);
    ASSERT_TRUE(writeRecordFile("data/records/p/a.txt", *recording, comments));
    // The ".new" name is used while writing, and nothing may be left under it after a success.
    EXPECT_FALSE(fs::exists("data/records/p/a.txt.new"));
    std::string text = readFile("data/records/p/a.txt");
    RecordHeader h;
    auto runs = std::make_unique<Solution>();
    ASSERT_EQ(parseRecord(text.data(), text.size(), h, *runs), RecordState::Kept);
    EXPECT_EQ(h.steps, 500);
    // Counts on across the runs, so every step of the expanded list is compared with the key that
    // was recorded for it. The total afterwards catches a list that ends early.
    int64_t step = 0;
    for (int i = 0; i < runs->lineCount; ++i)
        for (int32_t n = 0; n < runs->lines[i].count; ++n, ++step) ASSERT_EQ(runs->lines[i].keys, keysAt(step)) << step;
    EXPECT_EQ(step, 500);

    // Truncating inside a run keeps that run's first steps.
    recording->truncate(20);
    EXPECT_EQ(recording->steps, 20);
    EXPECT_EQ(recording->totalSteps(), 20);
    recording->addStep(HeldKey::Up);
    EXPECT_EQ(recording->totalSteps(), 21);

    // Where the folder cannot be made, the write fails and the old record stays.
    writeFile("data/records/q", "a file where a folder should be");
    EXPECT_FALSE(writeRecordFile("data/records/q/a.txt", *recording, comments));
    // A folder under the temporary name blocks the second way to fail. The recording now has 21
    // steps instead of 500, so the final comparison would show if the old record had been
    // overwritten.
    fs::create_directory("data/records/p/a.txt.new");
    EXPECT_FALSE(writeRecordFile("data/records/p/a.txt", *recording, comments));
    EXPECT_EQ(readFile("data/records/p/a.txt"), text);
}

TEST_F(RecordFileTest, ARecordingOfMoreKeyChangesThanAFileHoldsSaysItIsFull) {
    auto recording = std::make_unique<Recording>();
    recording->begin("data/level/a.dat", false);
    // The keys alternate, so each step opens a new run, and the inclusive bound makes one run more
    // than a file can hold.
    for (int i = 0; i <= MaxSolutionLines; ++i) recording->addStep(i % 2 ? HeldKey::Up : HeldKey::Down);
    EXPECT_TRUE(recording->full);
    EXPECT_EQ(recording->steps, MaxSolutionLines + 1);
    EXPECT_EQ(recording->lineCount(), MaxSolutionLines + 1) << "kept all the same, so the play still rewinds";
    EXPECT_FALSE(recording->capped);
    EXPECT_EQ(recording->totalSteps(), recording->steps);
    // Dropping the last step drops its whole run, which brings the recording back to exactly the
    // limit, where it is no longer full.
    recording->truncate(MaxSolutionLines);
    EXPECT_FALSE(recording->full);
}
