// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the sample list: numbering by position, and staying inside its 32 slots and
// 80-byte lines whatever the file says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/sample_list.h"
#include "tests/sound/sound_fixture.h"

namespace {
// Runs readSampleList on small list files written to the test folder and compares the outcome with
// the expected paths. The first test walks a table: each case's text is written, read into a new
// SampleList, and flattened by pathsOf into strings that compare in one step. The other two tests
// cover a count far above the capacity and a file that is absent. The reader's result tells only
// whether the file could be opened, so an empty or headerless file still counts as read and gives
// zero samples.
struct ListCase {
    const char* what;
    std::string text;
    std::vector<std::string> paths;
};

std::vector<std::string> pathsOf(const SampleList& list) {
    std::vector<std::string> paths;
    for (int i = 0; i < list.count; ++i) paths.emplace_back(list.path(i));
    return paths;
}

TEST(SampleList, ReadsOneSamplePerLineInOrderAndStaysInBounds) {
    const std::string longPath(120, 'x');
    // A slot keeps 79 characters and a terminator. The "0 " prefix uses two of them, so the
    // 120-character path is expected cut to 80 - 3 = 77, and the next line must still be sample 1.
    const ListCase cases[] = {
        {"two samples", "SAMPLES 2\n0 a.wav 0\n1 b.wav 0\n", {"a.wav", "b.wav"}},
        {"number and flag ignored", "SAMPLES 2\n7 a.wav 1\n7 b.wav 1\n", {"a.wav", "b.wav"}},
        {"CR LF line ends", "SAMPLES 2\r\n0 a.wav 0\r\n1 b.wav 0\r\n", {"a.wav", "b.wav"}},
        {"lines after the count are not read", "SAMPLES 1\n0 a.wav 0\n1 b.wav 0\n", {"a.wav"}},
        {"list ends early", "SAMPLES 5\n0 a.wav 0\n1 b.wav 0", {"a.wav", "b.wav"}},
        {"zero samples", "SAMPLES 0\n0 a.wav 0\n", {}},
        {"negative count", "SAMPLES -4\n0 a.wav 0\n", {}},
        {"no header", "0 a.wav 0\n", {}},
        {"empty file", "", {}},
        {"a line without a path keeps its number", "SAMPLES 3\n0 a.wav 0\n\n2 c.wav 0\n", {"a.wav", "", "c.wav"}},
        {"an overlong line is one sample", "SAMPLES 2\n0 " + longPath + " 0\n1 b.wav 0\n",
         {longPath.substr(0, SampleLineLength - 3), "b.wav"}},
        {"a line of exactly 79 characters", "SAMPLES 2\n0 " + std::string(77, 'y') + "\n1 b.wav 0\n",
         {std::string(77, 'y'), "b.wav"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = soundTestFolder() / "list.txt";
        writeText(file, c.text);
        SampleList list;
        ASSERT_TRUE(readSampleList(file.c_str(), list));
        EXPECT_EQ(pathsOf(list), c.paths);
    }
}

TEST(SampleList, AHugeCountReadsNoMoreThanThirtyTwoLines) {
    std::string text = "SAMPLES 2000000000\n";
    // Writes 50 lines, more than the 32 slots, so that the capacity and not the end of the file
    // stops the reading.
    for (int i = 0; i < 50; ++i) text += std::to_string(i) + " s" + std::to_string(i) + ".wav 0\n";
    fs::path file = soundTestFolder() / "huge.txt";
    writeText(file, text);
    SampleList list;
    ASSERT_TRUE(readSampleList(file.c_str(), list));
    ASSERT_EQ(list.count, SampleCapacity);
    EXPECT_STREQ(list.path(SampleCapacity - 1), "s31.wav");
}

TEST(SampleList, AMissingFileIsReportedAndGivesAnEmptyList) {
    SampleList list;
    // A stale count, so the zero expected below proves that a failed read clears the list.
    list.count = 3;
    EXPECT_FALSE(readSampleList((soundTestFolder() / "absent.txt").c_str(), list));
    EXPECT_EQ(list.count, 0);
}
}  // namespace
