// SPDX-License-Identifier: GPL-3.0-or-later
// gen_music GAME_DIR SOURCE_DIR: writes the game's tunes as format 1 MIDI files with one
// conductor track (names and tempo changes) and one track per voice.
#include <cstdio>
#include <filesystem>
#include <string>

#include "music/midi_writer.h"
#include "tools/gen_music/score.h"

namespace {
// Voices that end at different ticks would leave a gap or cut a note before the repeat.
bool voicesAgree(const Tune& tune) {
    uint32_t end = voiceEnd(tune.voices.front());
    for (const Voice& voice : tune.voices) {
        if (voiceEnd(voice) != end) {
            std::fprintf(stderr, "gen_music: %s: voice %s ends at tick %u, the first at %u\n", tune.file.c_str(),
                         voice.name.c_str(), voiceEnd(voice), end);
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_music GAME_DIR SOURCE_DIR\n");
        return 2;
    }
    std::filesystem::path gameDir = argv[1];
    std::filesystem::create_directories(gameDir / "data/music");
    int status = 0;
    for (const Tune& tune : allTunes()) {
        if (!levelFits(tune)) {
            std::fprintf(stderr, "gen_music: %s: level %+d dB lifts a channel volume past 127\n", tune.file.c_str(),
                         tune.levelDb);
            status = 1;
            continue;
        }
        if (!voicesAgree(tune)) {
            status = 1;
            continue;
        }
        std::string path = (gameDir / tune.file).string();
        if (!saveMidiFile(path, encodeMidiFile(tune.division, tuneTracks(tune)))) {
            std::fprintf(stderr, "gen_music: cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}
