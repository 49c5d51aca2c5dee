// SPDX-License-Identifier: GPL-3.0-or-later
// The music player: turns a MIDI file's merged events into a buffer of stream events
// and plays it chunk by chunk through the MIDI stream layer, one piece at a time.
// It never repeats a piece itself; the world step restarts it when it has ended.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "music/midi_file.h"
#include "music/midi_stream.h"

// At most this many bytes (3000 stream events) are queued at a time.
constexpr int32_t MusicChunkBytes = 36000;
constexpr uint32_t MusicFullVolume = 0xFFFFFFFF;

struct MusicPiece {
    int32_t ready = 0;
    // Cleared by the stream's callback on its own thread, read by the main loop every frame.
    std::atomic<int32_t> playing{0};
    MIDIHDR header{};
    std::unique_ptr<MIDIEVENT[]> events;
    uint16_t timeDivision = 0;
    int32_t totalBytes = 0;
    int32_t sentBytes = 0;
};

struct MusicPlayer {
    MusicPiece* piece = nullptr;
    MusicPiece* streamPiece = nullptr;
    HMIDISTRM stream = nullptr;
    uint32_t deviceId = MIDI_MAPPER;

    // Music still playing when the program ends is stopped before the player goes.
    ~MusicPlayer();
};

extern MusicPlayer musicPlayer;

// With a name: replaces the current piece by that file and starts it. Without: starts
// the current piece again from its beginning.
void playMusic(const char* name);
void stopMusic();
bool isMusicPlaying();

MusicPiece* loadMusicPiece(const char* name);
void buildStreamBuffer(MusicPiece& piece, const MidiEvent* list);
void startStream(MusicPiece& piece);
void sendNextChunk(MusicPiece& piece);
void closeStream();
void releasePiece(MusicPiece* piece);
void setMusicVolume();
void musicStreamCallback(HMIDISTRM stream, uint32_t message, uintptr_t instance, uintptr_t param1, uintptr_t param2);
