// SPDX-License-Identifier: GPL-3.0-or-later
// The music player. It takes no lock of its own: the stream layer guarantees that once
// a stop has begun no callback queues or touches anything, so the main thread may free
// a piece as soon as closeStream has returned. The one value both threads share while
// a piece plays, `playing`, is atomic.
#include "music/music_player.h"

#include <climits>
#include <new>

// Converts a loaded event list into one array of stream events and feeds it to the MIDI stream a
// chunk at a time. startStream queues the first chunk, then each MOM_DONE makes the callback queue
// the next from the playback thread, until the flag on the last event clears `playing`. A piece
// has a single header, reused for each chunk, so only one chunk is queued at a time. `piece` is
// the loaded piece the player owns, while `streamPiece` is what the callback sees and is set only
// while a stream is open.
MusicPlayer musicPlayer;

namespace {
constexpr int32_t StreamEventBytes = sizeof(MIDIEVENT);
constexpr uint32_t TempoPayloadBytes = 3;

bool isChannelMessage(const MidiEvent& event) {
    return event.status >= MidiStatus::NoteOff && event.status <= MidiStatus::ChannelMessageEnd;
}

// The length check covers the three payload bytes that tempoWord reads.
bool isSetTempo(const MidiEvent& event) {
    return event.status == MidiStatus::Meta && event.data1 == MidiMeta::SetTempo && event.length >= TempoPayloadBytes;
}

// Status lies in the lowest byte, then the data bytes: 90 3C 64 becomes 0x00643C90. The zero top
// byte marks a short message.
uint32_t shortMessageWord(const MidiEvent& event) {
    return static_cast<uint32_t>(event.status | 0x80) + event.data1 * 0x100u + event.data2 * 0x10000u;
}

uint32_t tempoWord(const MidiEvent& event) {
    uint32_t tempo = (static_cast<uint32_t>(event.data[0]) << 16) | (event.data[1] << 8) | event.data[2];
    return MEVT_TEMPO_WORD + tempo;
}

// Absolute times become delta times against the previous kept event; the last event
// carries the callback flag whatever it is, so the end of the piece is always reported.
void toDeltaTimes(MIDIEVENT* events, int32_t count) {
    // Times must not decrease, or the unsigned difference wraps. Times 0, 96, 96, 240 become 0,
    // 96, 0, 144.
    uint32_t previous = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t absolute = events[i].dwDeltaTime;
        events[i].dwDeltaTime = absolute - previous;
        previous = absolute;
        if (i == count - 1) events[i].dwEvent |= MEVT_F_CALLBACK;
    }
}
}  // namespace

MusicPlayer::~MusicPlayer() { stopMusic(); }

void buildStreamBuffer(MusicPiece& piece, const MidiEvent* list) {
    int64_t count = 0;
    for (const MidiEvent* e = list; e; e = e->next) ++count;
    // Keeps totalBytes within int32_t. An early return here leaves `ready` at 0, and sendNextChunk
    // then queues nothing.
    if (count > INT32_MAX / StreamEventBytes) return;
    piece.events.reset(new (std::nothrow) MIDIEVENT[count == 0 ? 1 : count]{});
    if (!piece.events) return;
    int32_t kept = 0;
    for (const MidiEvent* e = list; e; e = e->next) {
        uint32_t word = 0;
        if (isChannelMessage(*e)) word = shortMessageWord(*e);
        else if (isSetTempo(*e)) word = tempoWord(*e);
        else continue;  // system exclusive, other meta events, end of track
        // The time stays absolute until the list is filtered, so a skipped event's share of the
        // delay is not lost.
        piece.events[kept++] = MIDIEVENT{e->time, 0, word};
    }
    toDeltaTimes(piece.events.get(), kept);
    piece.totalBytes = kept * StreamEventBytes;
    piece.sentBytes = 0;
    piece.ready = 1;
}

// The caller owns the result. Null means no memory or no events; a piece whose buffer could not be
// built is still returned, not ready.
MusicPiece* loadMusicPiece(const char* name) {
    MusicPiece* piece = new (std::nothrow) MusicPiece;
    if (!piece) return nullptr;
    MidiEventList list(loadMidiEvents(name, &piece->timeDivision));
    if (!list.head) {
        delete piece;
        return nullptr;
    }
    buildStreamBuffer(*piece, list.head);
    return piece;
}

void sendNextChunk(MusicPiece& piece) {
    if (!piece.ready || !piece.events) return;
    // The header must be released from its last use before its fields change. This also happens
    // after the final chunk, when nothing remains to send.
    midiOutUnprepareHeader(musicPlayer.stream, &piece.header, sizeof(MIDIHDR));
    int32_t remaining = piece.totalBytes - piece.sentBytes;
    if (remaining <= 0) return;
    // 7000 events are 84000 bytes, sent as 36000, 36000 and 12000. The limit is a multiple of 12,
    // so no event is split.
    int32_t chunk = remaining < MusicChunkBytes ? remaining : MusicChunkBytes;
    piece.header.lpData = reinterpret_cast<uint8_t*>(piece.events.get()) + piece.sentBytes;
    piece.header.dwBufferLength = static_cast<uint32_t>(chunk);
    piece.header.dwBytesRecorded = static_cast<uint32_t>(chunk);
    piece.header.dwFlags = 0;
    // Advanced before queuing, so the MOM_DONE for this chunk finds the next position.
    piece.sentBytes += chunk;
    if (midiOutPrepareHeader(musicPlayer.stream, &piece.header, sizeof(MIDIHDR)) != MMSYSERR_NOERROR) return;
    midiStreamOut(musicPlayer.stream, &piece.header, sizeof(MIDIHDR));
}

void musicStreamCallback(HMIDISTRM, uint32_t message, uintptr_t, uintptr_t param1, uintptr_t) {
    MusicPiece* piece = musicPlayer.streamPiece;
    if (!piece || !piece->ready || param1 != reinterpret_cast<uintptr_t>(&piece->header)) return;
    if (message == MOM_DONE) sendNextChunk(*piece);
    else if (message == MOM_POSITIONCB) piece->playing = 0;
}

void closeStream() {
    if (!musicPlayer.stream) return;
    // Stopping comes first because the callback reads `streamPiece` and `stream` without a lock;
    // they may be cleared only once it can no longer run.
    midiStreamStop(musicPlayer.stream);
    midiStreamClose(musicPlayer.stream);
    musicPlayer.streamPiece = nullptr;
    musicPlayer.stream = nullptr;
}

void startStream(MusicPiece& piece) {
    // An earlier stream may still be playing this same piece, so it must end before the position
    // is reset.
    closeStream();
    HMIDISTRM stream = nullptr;
    if (midiStreamOpen(&stream, &musicPlayer.deviceId, 1, reinterpret_cast<uintptr_t>(&musicStreamCallback), 0,
                       CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
        return;
    // Both must be set before the first chunk goes out: sendNextChunk uses the stream, and the
    // callback looks up the piece.
    musicPlayer.stream = stream;
    musicPlayer.streamPiece = &piece;
    piece.sentBytes = 0;
    // Set before the restart; later it could overwrite the callback's 0 for a very short piece.
    piece.playing = 1;
    MIDIPROPTIMEDIV division{sizeof(MIDIPROPTIMEDIV), piece.timeDivision};
    midiStreamProperty(stream, reinterpret_cast<uint8_t*>(&division), MIDIPROP_SET | MIDIPROP_TIMEDIV);
    // Queued while the stream is still paused, so data is waiting when the clock starts.
    sendNextChunk(piece);
    midiStreamRestart(stream);
}

void releasePiece(MusicPiece* piece) {
    if (!piece) return;
    if (musicPlayer.stream) closeStream();
    delete piece;
}

void setMusicVolume() { midiOutSetVolume(musicPlayer.stream, MusicFullVolume); }

void playMusic(const char* name) {
    if (name) {
        // The old piece goes before the new one loads, so a failed load leaves no piece and
        // silence.
        releasePiece(musicPlayer.piece);
        musicPlayer.piece = loadMusicPiece(name);
    }
    if (!musicPlayer.piece) return;
    startStream(*musicPlayer.piece);
    setMusicVolume();
}

void stopMusic() {
    if (!musicPlayer.piece) return;
    closeStream();
    releasePiece(musicPlayer.piece);
    musicPlayer.piece = nullptr;
}

bool isMusicPlaying() {
    // Looks at the streamed piece, so a loaded piece without an open stream counts as not playing.
    const MusicPiece* piece = musicPlayer.streamPiece;
    return piece && piece->playing != 0;
}
