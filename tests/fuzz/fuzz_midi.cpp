// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the MIDI file reader and builds the player's stream buffer
// from whatever it accepts: no input may make either step outside its data.
#include <cstddef>
#include <cstdint>

#include "music/midi_file.h"
#include "music/music_player.h"
#include "tests/support/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MidiFile file;
    if (!readMidiBytes(file, data, size)) return 0;
    MidiEventList list(mergeTracks(file));
    MusicPiece piece;
    buildStreamBuffer(piece, list.head);
    return 0;
}
