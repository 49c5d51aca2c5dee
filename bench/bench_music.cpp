// SPDX-License-Identifier: GPL-3.0-or-later
// Music benchmarks: how closely the playback thread keeps time on the silent output, and
// how long the reader takes over a large file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "music/midi_output.h"
#include "music/midi_stream.h"
#include "music/midi_writer.h"
#include "music/music_player.h"

namespace {
// Records how late each message was handed over, and otherwise stays silent.
struct LatenessLog {
    std::mutex mutex;
    std::vector<double> lateMicros;
    static void send(void* context, uint32_t, MusicClock::time_point due) {
        auto late = std::chrono::duration<double, std::micro>(MusicClock::now() - due).count();
        auto* log = static_cast<LatenessLog*>(context);
        std::lock_guard<std::mutex> lock(log->mutex);
        log->lateMicros.push_back(late);
    }
};

// Four voices of 64th notes at 120 beats a minute: 256 events a second, so a 20-second
// piece spans two chunks of the player.
constexpr uint32_t NotesPerBeat = 16;

std::vector<uint8_t> densePiece(uint32_t seconds, uint32_t& events) {
    constexpr uint16_t Division = 480;
    constexpr uint32_t Tempo = 500000;  // 120 beats a minute
    uint32_t beats = seconds * 2;
    std::vector<MidiTrackWriter> tracks(4);
    tracks[0].tempo(0, Tempo);
    events = 0;
    for (uint32_t t = 0; t < tracks.size(); ++t) {
        auto channel = static_cast<uint8_t>(t);
        for (uint32_t s = 0; s < beats * NotesPerBeat; ++s) {
            uint32_t tick = s * Division / NotesPerBeat;
            auto key = static_cast<uint8_t>(48 + t * 7 + s % 12);
            tracks[t].noteOn(tick, channel, key, 90);
            tracks[t].noteOff(tick + Division / (2 * NotesPerBeat), channel, key);
            events += 2;
        }
    }
    return encodeMidiFile(Division, tracks);
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void BM_PlaybackTiming(benchmark::State& state) {
    auto seconds = static_cast<uint32_t>(state.range(0));
    uint32_t events = 0;
    std::string path = "bench_dense.mid";
    saveMidiFile(path, densePiece(seconds, events));
    LatenessLog log;
    setMidiOutput(MidiOutput{&log, LatenessLog::send, nullptr});
    for (auto _ : state) {
        playMusic(path.c_str());
        while (isMusicPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stopMusic();
    }
    setMidiOutput(silentMidiOutput());
    std::lock_guard<std::mutex> lock(log.mutex);
    std::vector<double> played(log.lateMicros.begin(), log.lateMicros.end() - 32);  // without the stop's silencers
    state.counters["events"] = static_cast<double>(played.size());
    state.counters["p50_late_us"] = percentile(played, 0.50);
    state.counters["p99_late_us"] = percentile(played, 0.99);
    state.counters["max_late_us"] = *std::max_element(played.begin(), played.end());
    std::remove(path.c_str());
}
BENCHMARK(BM_PlaybackTiming)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ParseLargeFile(benchmark::State& state) {
    uint32_t events = 0;
    std::vector<uint8_t> image = densePiece(static_cast<uint32_t>(state.range(0)), events);
    for (auto _ : state) {
        MidiFile file;
        readMidiBytes(file, image.data(), image.size());
        MidiEventList list(mergeTracks(file));
        benchmark::DoNotOptimize(list.head);
    }
    state.counters["file_bytes"] = static_cast<double>(image.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
// 133 seconds of the dense piece make a file of about 100 KB.
BENCHMARK(BM_ParseLargeFile)->Arg(133)->Unit(benchmark::kMicrosecond);
}  // namespace
