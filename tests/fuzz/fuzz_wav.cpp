// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes through the WAV check and, when it passes, through the decoder
// the sound system uses: nothing may be read outside the file image. Each input is
// tried as it is, as the chunks after a RIFF WAVE header, and as the format fields and
// samples of a well-formed file, so the fuzzer reaches the decoder without seed files.
#include <AL/alut.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sound/wav_image.h"
#include "tools/gen_sounds/wav_writer.h"
#include "tests/support/fuzz_scratch_file.h"

namespace {
// The decoder needs a context; the wave-file backend gives one without a sound card.
bool openAudio() {
    const char* config = makeScratchPath(".conf");
    if (!config) return false;
    if (FILE* f = std::fopen(config, "w")) {
        std::fputs("drivers=wave\n[wave]\nfile=/dev/null\n", f);
        std::fclose(f);
    }
    setenv("ALSOFT_CONF", config, 1);
    return alutInit(nullptr, nullptr) == AL_TRUE;
}

void checkAndDecode(const uint8_t* data, size_t size, bool audio) {
    WavChunks chunks;
    if (!findWavChunks(data, size, chunks)) return;
    if (chunks.dataAt + chunks.dataBytes > size || chunks.formatAt + WavFormatBytes > size) std::abort();
    std::vector<uint8_t> image = cleanWavImage(data, chunks);
    if (!audio) return;
    ALenum format = 0;
    ALsizei bytes = 0;
    ALfloat frequency = 0;
    std::free(alutLoadMemoryFromFileImage(image.data(), static_cast<ALsizei>(image.size()), &format, &bytes,
                                          &frequency));
}

std::vector<uint8_t> afterRiffHeader(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    image.insert(image.end(), data, data + size);
    return image;
}

// The first 16 bytes become the "fmt " fields of an otherwise plain file.
std::vector<uint8_t> withFormatFields(const uint8_t* data, size_t size) {
    if (size <= WavFormatBytes) return {};
    std::vector<uint8_t> image = wavImage(std::vector<int16_t>((size - WavFormatBytes + 1) / 2));
    std::memcpy(image.data() + 20, data, WavFormatBytes);
    std::memcpy(image.data() + 44, data + WavFormatBytes, size - WavFormatBytes);
    return image;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool audio = openAudio();
    checkAndDecode(data, size, audio);
    std::vector<uint8_t> wrapped = afterRiffHeader(data, size);
    checkAndDecode(wrapped.data(), wrapped.size(), audio);
    std::vector<uint8_t> formatted = withFormatFields(data, size);
    checkAndDecode(formatted.data(), formatted.size(), audio);
    return 0;
}
