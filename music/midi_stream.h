// SPDX-License-Identifier: GPL-3.0-or-later
// Our MIDI stream layer: the operations and contract of the Windows multimedia stream
// functions, played by a thread of its own that times 12-byte stream events against a
// steady clock and hands each short message to a MidiOutput.
//
// Contract, beyond the Windows one:
// - callbacks run on the stream's playback thread, never under the layer's lock, so they
//   may prepare, unprepare and queue buffers;
// - once midiStreamStop has begun, midiStreamOut refuses every buffer until the next
//   midiStreamRestart, and midiStreamStop returns only after any callback in progress
//   has returned: after it, the callback reaches nothing until the stream restarts;
// - stopping returns the queued buffers (marked done) without calling back, and sends
//   all notes off and all sound off on every channel.
#pragma once
#include <cstdint>

struct MidiStream;
using HMIDISTRM = MidiStream*;

// Result codes.
constexpr uint32_t MMSYSERR_NOERROR = 0;
constexpr uint32_t MMSYSERR_ERROR = 1;
constexpr uint32_t MMSYSERR_BADDEVICEID = 2;
constexpr uint32_t MMSYSERR_INVALHANDLE = 5;
constexpr uint32_t MMSYSERR_NOMEM = 7;
constexpr uint32_t MMSYSERR_INVALFLAG = 10;
constexpr uint32_t MMSYSERR_INVALPARAM = 11;
constexpr uint32_t MIDIERR_UNPREPARED = 64;
constexpr uint32_t MIDIERR_STILLPLAYING = 65;

constexpr uint32_t MIDI_MAPPER = 0xFFFFFFFF;
constexpr uint32_t CALLBACK_FUNCTION = 0x30000;

// Callback messages.
constexpr uint32_t MOM_DONE = 0x3C9;
constexpr uint32_t MOM_POSITIONCB = 0x3CA;

// Stream event words.
constexpr uint32_t MEVT_F_SHORT = 0x00000000;
constexpr uint32_t MEVT_F_LONG = 0x80000000;
constexpr uint32_t MEVT_F_CALLBACK = 0x40000000;
constexpr uint8_t MEVT_SHORTMSG = 0x00;
constexpr uint8_t MEVT_TEMPO = 0x01;
constexpr uint8_t MEVT_NOP = 0x02;
constexpr uint32_t MEVT_TEMPO_WORD = static_cast<uint32_t>(MEVT_TEMPO) << 24;
constexpr uint32_t MevtParameterMask = 0x00FFFFFF;
constexpr uint8_t mevtEventType(uint32_t event) { return static_cast<uint8_t>((event >> 24) & 0xBF); }

// Properties.
constexpr uint32_t MIDIPROP_SET = 0x80000000;
constexpr uint32_t MIDIPROP_GET = 0x40000000;
constexpr uint32_t MIDIPROP_TIMEDIV = 0x00000001;
constexpr uint32_t MIDIPROP_TEMPO = 0x00000002;

// Header flags.
constexpr uint32_t MHDR_DONE = 0x1;
constexpr uint32_t MHDR_PREPARED = 0x2;
constexpr uint32_t MHDR_INQUEUE = 0x4;
constexpr uint32_t MHDR_ISSTRM = 0x8;

constexpr uint32_t DefaultTempo = 500000;  // microseconds per quarter note until a tempo event
constexpr uint32_t DefaultTimeDivision = 96;

struct MIDIEVENT {
    uint32_t dwDeltaTime;
    uint32_t dwStreamID;
    uint32_t dwEvent;
};
static_assert(sizeof(MIDIEVENT) == 12);

struct MIDIHDR {
    uint8_t* lpData = nullptr;
    uint32_t dwBufferLength = 0;
    uint32_t dwBytesRecorded = 0;
    uintptr_t dwUser = 0;
    uint32_t dwFlags = 0;
    MIDIHDR* lpNext = nullptr;
    uintptr_t reserved = 0;
    uint32_t dwOffset = 0;  // how far the layer has played; owned by the layer while queued
    uintptr_t dwReserved[4] = {};
};

struct MIDIPROPTIMEDIV {
    uint32_t cbStruct;
    uint32_t dwTimeDiv;
};

struct MIDIPROPTEMPO {
    uint32_t cbStruct;
    uint32_t dwTempo;
};

using MidiStreamCallback = void (*)(HMIDISTRM stream, uint32_t message, uintptr_t instance, uintptr_t param1,
                                    uintptr_t param2);

// Opens a paused stream on the current MidiOutput; `callback` is a MidiStreamCallback.
uint32_t midiStreamOpen(HMIDISTRM* stream, uint32_t* deviceId, uint32_t deviceCount, uintptr_t callback,
                        uintptr_t instance, uint32_t flags);
uint32_t midiStreamProperty(HMIDISTRM stream, uint8_t* property, uint32_t flags);
uint32_t midiStreamRestart(HMIDISTRM stream);
uint32_t midiStreamOut(HMIDISTRM stream, MIDIHDR* header, uint32_t headerSize);
uint32_t midiStreamStop(HMIDISTRM stream);
uint32_t midiStreamClose(HMIDISTRM stream);
uint32_t midiOutPrepareHeader(HMIDISTRM stream, MIDIHDR* header, uint32_t headerSize);
uint32_t midiOutUnprepareHeader(HMIDISTRM stream, MIDIHDR* header, uint32_t headerSize);
// Low word left, high word right, 0xFFFF each for full volume.
uint32_t midiOutSetVolume(HMIDISTRM stream, uint32_t volume);
