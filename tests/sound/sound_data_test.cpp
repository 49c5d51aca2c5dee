// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own samples as the build writes them: the list names 24 distinct files
// that all load, and their loudness is balanced so that none drowns the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <set>

#include "sound/sample_list.h"
#include "sound/samples.h"
#include "tests/sound/sound_fixture.h"

namespace {
const fs::path GameDir = QZ_GAME_DIR;
constexpr int GameSampleCount = 24;

struct Samples {
    std::vector<int16_t> values;
};

// The data chunk of one of our own 16-bit mono files (the layout the generator writes).
Samples readOurWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Samples s;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        s.values.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return s;
}

double loudestWindowDb(const Samples& s) {
    const size_t window = WavSampleRate / 20;
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < s.values.size(); ++i) {
        double x = s.values[i] / 32768.0;
        sum += x * x;
        if (i >= window) sum -= std::pow(s.values[i - window] / 32768.0, 2);
        loudest = std::max(loudest, sum / window);
    }
    return 10 * std::log10(loudest);
}

SampleList gameList() {
    SampleList list;
    EXPECT_TRUE(readSampleList((GameDir / "data/sound.txt").c_str(), list));
    return list;
}

TEST(GameSamples, TheListNamesTwentyFourDistinctFilesThatAllLoad) {
    SampleList list = gameList();
    ASSERT_EQ(list.count, GameSampleCount);
    std::set<std::vector<int16_t>> distinct;
    for (int i = 0; i < list.count; ++i) distinct.insert(readOurWav(GameDir / list.path(i)).values);
    EXPECT_EQ(distinct.size(), size_t(GameSampleCount)) << "every sample sounds different";

    ASSERT_EQ(chdir(GameDir.c_str()), 0);  // the list's paths are relative to the game folder
    SoundSystem sound;
    sound.loadSampleList("data/sound.txt");
    EXPECT_EQ(sound.sampleCount, GameSampleCount);
    for (int i = 0; i < GameSampleCount; ++i) EXPECT_TRUE(sound.loaded[i]) << "sample " << i;
}

TEST(GameSamples, AreBalancedShortAndStartAndEndInSilence) {
    SampleList list = gameList();
    double quietest = 0, loudest = -100;
    for (int i = 0; i < list.count; ++i) {
        SCOPED_TRACE(list.path(i));
        Samples s = readOurWav(GameDir / list.path(i));
        ASSERT_FALSE(s.values.empty());
        EXPECT_LE(s.values.size(), size_t(2 * WavSampleRate)) << "a sound effect, not a tune";
        int peak = 0;
        for (int16_t v : s.values) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LE(peak, 0.9 * 32767) << "headroom, so eight voices together do not clip at once";
        // No click where a sample starts, ends or restarts (the footsteps loop end to end).
        EXPECT_LE(std::abs(int(s.values.front())), 300);
        EXPECT_LE(std::abs(int(s.values.back())), 300);
        double db = loudestWindowDb(s);
        if (i == Sample::Unused3 || i == Sample::Unused5 || i == Sample::Unused11) continue;  // played by nothing
        quietest = std::min(quietest, db);
        loudest = std::max(loudest, db);
    }
    EXPECT_LT(loudest - quietest, 12.0) << "no event drowns another";
    EXPECT_GT(quietest, -26.0) << "every event can be heard";
}
}  // namespace
