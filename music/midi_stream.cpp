// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI stream layer: one playback thread per open stream. The thread holds the
// layer's lock except while it sleeps until the next event is due and while it calls
// back, so callbacks may queue the next buffer and a stop can always interrupt a wait.
#include "music/midi_stream.h"

#include <pthread.h>

#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>

#include "music/midi_file.h"
#include "music/midi_output.h"
#include "music/thread_priority.h"

namespace {
constexpr int QueueCapacity = 16;
constexpr int ChannelCount = 16;
constexpr uint8_t AllSoundOff = 120;
constexpr uint8_t AllNotesOff = 123;
constexpr uint32_t MicrosPerSecond = 1000000;
constexpr uint32_t SmpteFlag = 0x8000;
constexpr int SmpteDropFrameRate = 29;  // stands for 29.97 frames per second
constexpr uint64_t DropFrameNumerator = 1001;
constexpr uint64_t DropFrameDenominator = 30000;
// A longer gap between two events is taken as this long; no piece rests for an hour.
constexpr uint64_t MaxDelayMicros = 3600ull * MicrosPerSecond;
// When the next buffer comes this late, the stream's clock restarts from now instead of
// playing the missed stretch in a burst.
constexpr auto StarvedAfter = std::chrono::milliseconds(50);
// A sleeping thread wakes late, by milliseconds on a busy machine; the playback thread
// sleeps until this long before an event and watches the clock for the rest.
constexpr auto SpinAhead = std::chrono::microseconds(500);
// How often a playback thread looks whether an output still being set up is ready.
constexpr auto OutputPollInterval = std::chrono::milliseconds(5);

void spinUntil(MusicClock::time_point due) {
    while (MusicClock::now() < due) {
    }
}

bool isSmpte(uint32_t division) { return (division & SmpteFlag) != 0; }
int smpteFramesPerSecond(uint32_t division) { return -static_cast<int8_t>((division >> 8) & 0xFF); }
uint32_t smpteTicksPerFrame(uint32_t division) { return division & 0xFF; }

bool isValidDivision(uint32_t division) {
    if (division > 0xFFFF) return false;
    if (!isSmpte(division)) return division != 0;
    int fps = smpteFramesPerSecond(division);
    bool knownRate = fps == 24 || fps == 25 || fps == SmpteDropFrameRate || fps == 30;
    return knownRate && smpteTicksPerFrame(division) != 0;
}

// One stream event as read from a buffer, and how many bytes it takes there.
struct StreamEvent {
    MIDIEVENT words;
    uint32_t size;
};
}  // namespace

struct MidiStream {
    std::mutex mutex;
    std::condition_variable wake;        // the playback thread waits here
    std::condition_variable calledBack;  // a stop waits here for a callback to return
    pthread_t thread{};
    MidiOutput output;
    MidiStreamCallback callback = nullptr;
    uintptr_t instance = 0;

    std::array<MIDIHDR*, QueueCapacity> queue{};
    int queueHead = 0;
    int queueCount = 0;
    bool running = false;  // false while freshly opened (paused) or stopped
    bool stopped = false;  // a stop has begun: nothing is queued until the next restart
    bool closing = false;
    bool inCallback = false;

    uint32_t timeDivision = DefaultTimeDivision;
    uint32_t tempo = DefaultTempo;
    MusicClock::time_point lastDue;  // when the previous event was due
    uint64_t fraction = 0;           // sub-microsecond rest carried to the next event
    bool eventPending = false;       // the head event's due time has been worked out
    MusicClock::time_point pendingDue;

    void run();
    void waitForOutput(std::unique_lock<std::mutex>& lock);
    bool onPlaybackThread() const { return pthread_equal(pthread_self(), thread) != 0; }
    void microsPerTick(uint64_t& numerator, uint64_t& denominator) const;
    MusicClock::time_point dueAfter(uint32_t deltaTicks);
    bool peekEvent(const MIDIHDR* header, StreamEvent& event) const;
    void play(const StreamEvent& event, MusicClock::time_point due);
    void finishHead(std::unique_lock<std::mutex>& lock);
    void callBack(std::unique_lock<std::mutex>& lock, uint32_t message, MIDIHDR* header);
    void returnQueuedBuffers();
    void silenceAllChannels();
};

// Microseconds per tick as an exact fraction: tempo over division, or for SMPTE
// divisions one second over frames per second times ticks per frame.
void MidiStream::microsPerTick(uint64_t& numerator, uint64_t& denominator) const {
    if (!isSmpte(timeDivision)) {
        numerator = tempo;
        denominator = timeDivision;
        return;
    }
    int fps = smpteFramesPerSecond(timeDivision);
    uint64_t ticks = smpteTicksPerFrame(timeDivision);
    if (fps == SmpteDropFrameRate) {
        numerator = MicrosPerSecond * DropFrameNumerator;
        denominator = DropFrameDenominator * ticks;
    } else {
        numerator = MicrosPerSecond;
        denominator = static_cast<uint64_t>(fps) * ticks;
    }
}

MusicClock::time_point MidiStream::dueAfter(uint32_t deltaTicks) {
    uint64_t numerator = 0, denominator = 1;
    microsPerTick(numerator, denominator);
    uint64_t total = deltaTicks * numerator + fraction;  // below 2^63 for any division and tempo
    uint64_t micros = total / denominator;
    fraction = total % denominator;
    if (micros > MaxDelayMicros) micros = MaxDelayMicros;
    lastDue += std::chrono::microseconds(micros);
    return lastDue;
}

bool MidiStream::peekEvent(const MIDIHDR* header, StreamEvent& event) const {
    uint32_t left = header->dwBytesRecorded - header->dwOffset;
    if (header->dwOffset > header->dwBytesRecorded || left < sizeof(MIDIEVENT)) return false;
    std::memcpy(&event.words, header->lpData + header->dwOffset, sizeof(MIDIEVENT));
    event.size = sizeof(MIDIEVENT);
    if (event.words.dwEvent & MEVT_F_LONG) {
        // A long event's parameters follow it, padded to whole words; we only step over them.
        uint64_t parameters = ((event.words.dwEvent & MevtParameterMask) + 3ull) & ~3ull;
        if (parameters > left - sizeof(MIDIEVENT)) return false;
        event.size += static_cast<uint32_t>(parameters);
    }
    return true;
}

void MidiStream::play(const StreamEvent& event, MusicClock::time_point due) {
    uint32_t word = event.words.dwEvent;
    switch (mevtEventType(word)) {
        case MEVT_SHORTMSG: output.send(output.context, word & MevtParameterMask, due); break;
        case MEVT_TEMPO:
            tempo = word & MevtParameterMask;
            fraction = 0;
            break;
        default: break;  // no-ops and long events make no sound here
    }
}

void MidiStream::callBack(std::unique_lock<std::mutex>& lock, uint32_t message, MIDIHDR* header) {
    if (!callback) return;
    inCallback = true;
    lock.unlock();
    callback(this, message, instance, reinterpret_cast<uintptr_t>(header), 0);
    lock.lock();
    inCallback = false;
    calledBack.notify_all();
}

void MidiStream::finishHead(std::unique_lock<std::mutex>& lock) {
    MIDIHDR* header = queue[queueHead];
    queueHead = (queueHead + 1) % QueueCapacity;
    --queueCount;
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    callBack(lock, MOM_DONE, header);
}

void MidiStream::returnQueuedBuffers() {
    for (int i = 0; i < queueCount; ++i) {
        MIDIHDR* header = queue[(queueHead + i) % QueueCapacity];
        header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    }
    queueHead = 0;
    queueCount = 0;
    eventPending = false;
}

void MidiStream::silenceAllChannels() {
    auto now = MusicClock::now();
    for (int channel = 0; channel < ChannelCount; ++channel) {
        auto status = static_cast<uint8_t>((MidiCommand::ControlChange << 4) | channel);
        output.send(output.context, makeShortMessage(status, AllNotesOff, 0), now);
        output.send(output.context, makeShortMessage(status, AllSoundOff, 0), now);
    }
}

// An output still being set up is waited for here, off the game thread, and the piece
// starts from its beginning once it is ready instead of rushing the stretch it missed.
void MidiStream::waitForOutput(std::unique_lock<std::mutex>& lock) {
    if (!output.ready || output.ready(output.context)) return;
    while (!closing && !output.ready(output.context)) wake.wait_for(lock, OutputPollInterval);
    lastDue = MusicClock::now();
    fraction = 0;
    eventPending = false;
}

void MidiStream::run() {
    std::unique_lock<std::mutex> lock(mutex);
    waitForOutput(lock);
    while (!closing) {
        if (!running || queueCount == 0) {
            wake.wait(lock);
            continue;
        }
        MIDIHDR* header = queue[queueHead];
        StreamEvent event;
        if (!peekEvent(header, event)) {
            finishHead(lock);
            continue;
        }
        if (!eventPending) {
            pendingDue = dueAfter(event.words.dwDeltaTime);
            eventPending = true;
        }
        auto now = MusicClock::now();
        if (now < pendingDue - SpinAhead) {
            // Woken early by a stop, a close or a new buffer: look at everything again.
            wake.wait_until(lock, pendingDue - SpinAhead);
            continue;
        }
        if (now < pendingDue) {
            // Without the lock, so a stop is never held up; everything is looked at again after.
            auto due = pendingDue;
            lock.unlock();
            spinUntil(due);
            lock.lock();
            continue;
        }
        eventPending = false;
        header->dwOffset += event.size;
        play(event, pendingDue);
        if (event.words.dwEvent & MEVT_F_CALLBACK) callBack(lock, MOM_POSITIONCB, header);
    }
}

uint32_t midiStreamOpen(HMIDISTRM* stream, uint32_t* deviceId, uint32_t deviceCount, uintptr_t callback,
                        uintptr_t instance, uint32_t flags) {
    if (!stream) return MMSYSERR_INVALPARAM;
    *stream = nullptr;
    if (deviceCount != 1) return MMSYSERR_INVALPARAM;
    if (deviceId && *deviceId != MIDI_MAPPER && *deviceId != 0) return MMSYSERR_BADDEVICEID;
    if (flags != CALLBACK_FUNCTION && flags != 0) return MMSYSERR_INVALFLAG;
    MidiStream* opened = new (std::nothrow) MidiStream;
    if (!opened) return MMSYSERR_NOMEM;
    opened->output = currentMidiOutput();
    if (!opened->output.send) opened->output = silentMidiOutput();
    if (flags == CALLBACK_FUNCTION) opened->callback = reinterpret_cast<MidiStreamCallback>(callback);
    opened->instance = instance;
    auto runStream = [](void* stream) -> void* {
        raiseThreadPriority();  // where the system refuses, playback runs at the normal priority
        static_cast<MidiStream*>(stream)->run();
        return nullptr;
    };
    if (pthread_create(&opened->thread, nullptr, runStream, opened) != 0) {
        delete opened;  // no playback thread: the caller plays nothing
        return MMSYSERR_NOMEM;
    }
    *stream = opened;
    return MMSYSERR_NOERROR;
}

uint32_t midiStreamProperty(HMIDISTRM stream, uint8_t* property, uint32_t flags) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!property) return MMSYSERR_INVALPARAM;
    bool set = (flags & MIDIPROP_SET) != 0;
    if (set == ((flags & MIDIPROP_GET) != 0)) return MMSYSERR_INVALFLAG;
    uint32_t which = flags & ~(MIDIPROP_SET | MIDIPROP_GET);
    if (which != MIDIPROP_TIMEDIV && which != MIDIPROP_TEMPO) return MMSYSERR_INVALFLAG;
    // Both property blocks are a size word followed by the value word.
    uint32_t block[2];
    std::memcpy(block, property, sizeof(block));
    if (block[0] != sizeof(block)) return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(stream->mutex);
    uint32_t& value = which == MIDIPROP_TIMEDIV ? stream->timeDivision : stream->tempo;
    if (!set) {
        block[1] = value;
        std::memcpy(property, block, sizeof(block));
        return MMSYSERR_NOERROR;
    }
    if (which == MIDIPROP_TIMEDIV && !isValidDivision(block[1])) return MMSYSERR_INVALPARAM;
    if (which == MIDIPROP_TEMPO && block[1] > MevtParameterMask) return MMSYSERR_INVALPARAM;
    value = block[1];
    stream->fraction = 0;
    return MMSYSERR_NOERROR;
}

uint32_t midiStreamRestart(HMIDISTRM stream) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> lock(stream->mutex);
    stream->stopped = false;
    if (!stream->running) {
        stream->running = true;
        stream->lastDue = MusicClock::now();
        stream->fraction = 0;
        stream->eventPending = false;
    }
    stream->wake.notify_all();
    return MMSYSERR_NOERROR;
}

uint32_t midiStreamOut(HMIDISTRM stream, MIDIHDR* header, uint32_t headerSize) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || headerSize != sizeof(MIDIHDR) || !header->lpData) return MMSYSERR_INVALPARAM;
    if (header->dwBytesRecorded > header->dwBufferLength) return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(stream->mutex);
    if (stream->stopped || stream->closing) return MMSYSERR_ERROR;
    if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    if (stream->queueCount == QueueCapacity) return MMSYSERR_NOMEM;
    auto now = MusicClock::now();
    if (stream->running && stream->queueCount == 0 && now - stream->lastDue > StarvedAfter) {
        stream->lastDue = now;
        stream->fraction = 0;
    }
    header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE | MHDR_ISSTRM;
    header->dwOffset = 0;
    stream->queue[(stream->queueHead + stream->queueCount) % QueueCapacity] = header;
    ++stream->queueCount;
    stream->wake.notify_all();
    return MMSYSERR_NOERROR;
}

uint32_t midiStreamStop(HMIDISTRM stream) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    std::unique_lock<std::mutex> lock(stream->mutex);
    stream->running = false;
    stream->stopped = true;
    stream->returnQueuedBuffers();
    stream->wake.notify_all();
    // A callback already under way may still touch what it was given; wait until it is out.
    if (!stream->onPlaybackThread()) stream->calledBack.wait(lock, [stream] { return !stream->inCallback; });
    stream->silenceAllChannels();
    return MMSYSERR_NOERROR;
}

uint32_t midiStreamClose(HMIDISTRM stream) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (stream->onPlaybackThread()) return MMSYSERR_ERROR;  // a thread cannot wait for its own end
    midiStreamStop(stream);
    {
        std::lock_guard<std::mutex> lock(stream->mutex);
        stream->closing = true;
        stream->wake.notify_all();
    }
    pthread_join(stream->thread, nullptr);
    delete stream;
    return MMSYSERR_NOERROR;
}

uint32_t midiOutPrepareHeader(HMIDISTRM stream, MIDIHDR* header, uint32_t headerSize) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || headerSize != sizeof(MIDIHDR) || !header->lpData) return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(stream->mutex);
    header->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

uint32_t midiOutUnprepareHeader(HMIDISTRM stream, MIDIHDR* header, uint32_t headerSize) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || headerSize != sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> lock(stream->mutex);
    if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    header->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

uint32_t midiOutSetVolume(HMIDISTRM stream, uint32_t volume) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    std::lock_guard<std::mutex> lock(stream->mutex);
    if (stream->output.setVolume)
        stream->output.setVolume(stream->output.context, static_cast<uint16_t>(volume & 0xFFFF),
                                 static_cast<uint16_t>(volume >> 16));
    return MMSYSERR_NOERROR;
}
