// SPDX-License-Identifier: GPL-3.0-or-later
// Our PCM reader (the browser build's) against ALUT's loader on every shipped sample.
#include <AL/alut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sound/wav_image.h"
#include "sound_fixture.h"

namespace {
// Checks readWavPcm in two ways: against ALUT on the WAV files under the game's data folder, and
// on hand-made headers that it must accept or refuse. Each shipped file goes through findWavChunks
// and cleanWavImage first, and both readers get the same cleaned image, so a difference can only
// come from the readers.
std::vector<uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Treats any width but 8 as 16 bits and any channel count but 1 as stereo, so it needs a WavPcm
// that readWavPcm has accepted.
ALenum formatOf(const WavPcm& pcm) {
    if (pcm.channels == 1) return pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

TEST(WavPcm, ReadsEveryShippedSampleLikeAlut) {
    ASSERT_TRUE(alutInit(nullptr, nullptr));  // the wave backend this binary sets up
    int samples = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QZ_GAME_DIR "/data")) {
        if (entry.path().extension() != ".wav") continue;
        std::vector<uint8_t> file = readFile(entry.path());
        WavChunks chunks;
        ASSERT_TRUE(findWavChunks(file.data(), file.size(), chunks)) << entry.path();
        std::vector<uint8_t> image = cleanWavImage(file.data(), chunks);
        WavPcm pcm;
        ASSERT_TRUE(readWavPcm(image, pcm)) << entry.path();
        ALenum format = 0;
        ALsizei size = 0;
        ALfloat rate = 0;
        void* data = alutLoadMemoryFromFileImage(image.data(), static_cast<ALsizei>(image.size()), &format, &size, &rate);
        ASSERT_NE(data, nullptr) << entry.path() << " " << alutGetErrorString(alutGetError());
        EXPECT_EQ(formatOf(pcm), format) << entry.path();
        EXPECT_EQ(static_cast<float>(pcm.rate), rate) << entry.path();
        // Stops the test on a mismatch, because the comparison below reads pcm.bytes from both
        // buffers.
        ASSERT_EQ(pcm.bytes, static_cast<size_t>(size)) << entry.path();
        EXPECT_EQ(std::memcmp(pcm.data, data, pcm.bytes), 0) << entry.path();
        // ALUT hands over a malloc'd buffer that the caller must free.
        std::free(data);
        ++samples;
    }
    alutExit();
    // Keeps the test from passing when the folder holds hardly any samples and the loop checks
    // next to nothing.
    EXPECT_GT(samples, 5);
}

// Formats the browser's audio cannot take are refused rather than played as noise.
TEST(WavPcm, RefusesWhatIsNotPlainPcm) {
    // Chunk names and lengths stay zero, yet the first case must be accepted: the reader goes by
    // fixed offsets and leaves the chunk checks to findWavChunks.
    std::vector<uint8_t> image(48, 0);
    auto put16 = [&](size_t at, int v) { image[at] = static_cast<uint8_t>(v), image[at + 1] = static_cast<uint8_t>(v >> 8); };
    struct Case { int format, channels, bits, rate; bool ok; };
    for (Case c : {Case{1, 1, 16, 22050, true}, Case{3, 1, 32, 22050, false}, Case{1, 3, 16, 22050, false},
                   Case{1, 1, 12, 22050, false}, Case{1, 2, 8, 0, false}}) {
        put16(20, c.format);
        put16(22, c.channels);
        // The rate is 32 bits wide and written as two halves, low one first; 22050 fits in the low
        // half, so the high one is 0.
        put16(24, c.rate & 0xFFFF);
        put16(26, c.rate >> 16);
        put16(34, c.bits);
        WavPcm pcm;
        EXPECT_EQ(readWavPcm(image, pcm), c.ok) << c.format << " " << c.channels << " " << c.bits << " " << c.rate;
    }
}
}  // namespace
