// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI stream layer: when events reach the output, what the callback hears, and how
// a stop meets a callback already under way.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "music/midi_stream.h"
#include "tests/music/music_fixtures.h"

namespace {
using namespace std::chrono_literals;

// Status 0x90 means channel 0, and the velocity is fixed at 100, so tests tell notes apart by key.
constexpr uint32_t note(uint8_t key) { return makeShortMessage(NoteOnStatus, key, 100); }
// The event kind and the microseconds per quarter note share one word, so micros must fit in the
// low 24 bits.
constexpr uint32_t tempo(uint32_t micros) { return MEVT_TEMPO_WORD | micros; }

// Counts callback messages; remembers the header of the last one.
struct CallbackLog {
    // Atomic because the callback counts while the test thread reads.
    std::atomic<int> done{0};
    std::atomic<int> position{0};
    static void callback(HMIDISTRM, uint32_t message, uintptr_t instance, uintptr_t, uintptr_t) {
        // The instance value is the address that open() handed to midiStreamOpen.
        auto* log = reinterpret_cast<CallbackLog*>(instance);
        if (message == MOM_DONE) ++log->done;
        if (message == MOM_POSITIONCB) ++log->position;
    }
};

struct MusicStream : ::testing::Test {
    RecordingOutput recorder;
    CallbackLog log;
    // Null means there is nothing to close. A test that closes the stream itself must set this
    // back to null, or TearDown closes it a second time.
    HMIDISTRM stream = nullptr;
    MIDIHDR header{};
    // The header points into this vector, so it has to stay unchanged for as long as the buffer is
    // queued.
    std::vector<MIDIEVENT> events;

    void SetUp() override { setMidiOutput(recorder.output()); }
    void TearDown() override {
        // Close before swapping the output and before the members go: an open stream may still
        // send to the recorder and call back into the log. The silent output then replaces the one
        // that points at this recorder.
        if (stream) midiStreamClose(stream);
        setMidiOutput(silentMidiOutput());
    }

    // An instance of 0 stands for the fixture's own log. The stream does not play until the test
    // calls midiStreamRestart, which leaves time to queue first.
    void open(uint32_t division, MidiStreamCallback callback = CallbackLog::callback, uintptr_t instance = 0) {
        uint32_t device = MIDI_MAPPER;
        ASSERT_EQ(midiStreamOpen(&stream, &device, 1, reinterpret_cast<uintptr_t>(callback),
                                 instance ? instance : reinterpret_cast<uintptr_t>(&log), CALLBACK_FUNCTION),
                  MMSYSERR_NOERROR);
        // Set before anything is queued, so the events' deltas are counted in this division from
        // the start.
        MIDIPROPTIMEDIV property{sizeof(MIDIPROPTIMEDIV), division};
        ASSERT_EQ(midiStreamProperty(stream, reinterpret_cast<uint8_t*>(&property), MIDIPROP_SET | MIDIPROP_TIMEDIV),
                  MMSYSERR_NOERROR);
    }

    void queue(const std::vector<MIDIEVENT>& list) {
        events = list;
        // Asks for a position callback at the last event. The list must not be empty, since back()
        // needs an element.
        events.back().dwEvent |= MEVT_F_CALLBACK;
        header.lpData = reinterpret_cast<uint8_t*>(events.data());
        header.dwBufferLength = header.dwBytesRecorded = static_cast<uint32_t>(events.size() * sizeof(MIDIEVENT));
        // Preparing has to come before queueing, as midiStreamOut turns down an unprepared header.
        ASSERT_EQ(midiOutPrepareHeader(stream, &header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(midiStreamOut(stream, &header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    }

    // Offsets in microseconds of each note's due time from the first note's.
    std::vector<long> dueOffsets() {
        // One locked copy serves the whole calculation. notes[0] is read only inside the loop, so
        // an empty recording gives an empty result.
        std::vector<RecordingOutput::Received> notes = recorder.notes();
        std::vector<long> out;
        for (const auto& r : notes)
            out.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(r.due - notes[0].due).count()));
        return out;
    }
};

TEST_F(MusicStream, EventsAreDueAtTheTimesTheDivisionAndTempoGive) {
    struct Case {
        const char* what;
        uint32_t division;
        std::vector<MIDIEVENT> events;
        // Its size is also the number of notes to wait for.
        std::vector<long> offsets;
    };
    // The high byte is the negated frame rate and the low byte the ticks per frame: 25 * 40 = 1000
    // ticks a second. Casting to uint8_t first keeps the sign from spreading into the upper bits.
    const uint32_t smpte25x40 = (static_cast<uint32_t>(static_cast<uint8_t>(-25)) << 8) | 40;  // 1 ms a tick
    // 29 stands for 30000/1001 frames a second, so 300 ticks are 3 frames, or 100100 microseconds.
    const uint32_t smpte2997x100 = (static_cast<uint32_t>(static_cast<uint8_t>(-29)) << 8) | 100;
    // Deltas count from the previous event, and the default tempo is 500000 microseconds a
    // quarter: 48 of 96 ticks give 250000. In the mid-piece change 96 ticks at 100000 are followed
    // by 96 at 50000, hence 100000 and 150000. In the 25-frame case the ignored tempo event's
    // delta still counts: 50 + 70 ticks are 120 ms.
    const Case cases[] = {
        {"default tempo, 96 per quarter", 96, {{0, 0, note(60)}, {48, 0, note(61)}, {0, 0, note(62)}, {24, 0, note(63)}},
         {0, 250000, 250000, 375000}},
        {"tempo event first", 480, {{0, 0, tempo(100000)}, {0, 0, note(60)}, {240, 0, note(61)}, {720, 0, note(62)}},
         {0, 50000, 200000}},
        {"tempo change mid-piece", 96, {{0, 0, tempo(100000)}, {0, 0, note(60)}, {96, 0, note(61)},
                                        {0, 0, tempo(50000)}, {96, 0, note(62)}, {48, 0, note(63)}},
         {0, 100000, 150000, 175000}},
        {"SMPTE 25 frames of 40 ticks, tempo ignored", smpte25x40,
         {{0, 0, note(60)}, {50, 0, tempo(1000)}, {70, 0, note(61)}}, {0, 120000}},
        {"SMPTE 29.97 frames of 100 ticks", smpte2997x100, {{0, 0, note(60)}, {300, 0, note(61)}}, {0, 100100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No stream is open at this point, so this needs no lock. Notes left from the previous
        // case would satisfy the wait below at once.
        recorder.received.clear();
        open(c.division);
        queue(c.events);
        midiStreamRestart(stream);
        ASSERT_TRUE(recorder.waitForNotes(c.offsets.size(), 2s));
        // Exact equality works because due times are calculated from the ticks, whatever the delay
        // in arrival.
        EXPECT_EQ(dueOffsets(), c.offsets);
        // How late they come is the benchmark's business; early they must never be.
        for (const auto& r : recorder.notes()) EXPECT_GE(r.arrived, r.due) << "handed over early";
        midiStreamClose(stream);
        stream = nullptr;
    }
}

TEST_F(MusicStream, ReportsTheMarkedEventOnceAndTheBufferWhenPlayed) {
    open(96);
    queue({{0, 0, note(60)}, {4, 0, note(61)}, {4, 0, note(62)}});
    midiStreamRestart(stream);
    ASSERT_TRUE(recorder.waitForNotes(3, 2s));
    // The buffer's report may come after its last note has arrived, so allow it some time.
    for (int i = 0; i < 200 && log.done == 0; ++i) std::this_thread::sleep_for(1ms);
    // Leaves room for a wrongly repeated report to show up in the counts.
    std::this_thread::sleep_for(20ms);
    // Three events played, but queue() marks just the last one.
    EXPECT_EQ(log.position, 1);
    EXPECT_EQ(log.done, 1);
    EXPECT_TRUE(header.dwFlags & MHDR_DONE);
    EXPECT_FALSE(header.dwFlags & MHDR_INQUEUE);
    EXPECT_EQ(midiOutUnprepareHeader(stream, &header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
}

TEST_F(MusicStream, RefusesWhatItCannotPlay) {
    open(96);
    MIDIPROPTIMEDIV zero{sizeof(MIDIPROPTIMEDIV), 0};
    EXPECT_EQ(midiStreamProperty(stream, reinterpret_cast<uint8_t*>(&zero), MIDIPROP_SET | MIDIPROP_TIMEDIV),
              MMSYSERR_INVALPARAM);
    // 20 is not one of the SMPTE rates 24, 25, 29 and 30.
    MIDIPROPTIMEDIV oddFrames{sizeof(MIDIPROPTIMEDIV), (static_cast<uint32_t>(static_cast<uint8_t>(-20)) << 8) | 4};
    EXPECT_EQ(midiStreamProperty(stream, reinterpret_cast<uint8_t*>(&oddFrames), MIDIPROP_SET | MIDIPROP_TIMEDIV),
              MMSYSERR_INVALPARAM);
    events = {{0, 0, note(60)}};
    header.lpData = reinterpret_cast<uint8_t*>(events.data());
    header.dwBufferLength = header.dwBytesRecorded = sizeof(MIDIEVENT);
    EXPECT_EQ(midiStreamOut(stream, &header, sizeof(MIDIHDR)), MIDIERR_UNPREPARED);
    ASSERT_EQ(midiOutPrepareHeader(stream, &header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(midiStreamOut(stream, &header, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    // The stream was never restarted, so the buffer is certain to be still queued for this call
    // and the next.
    EXPECT_EQ(midiStreamOut(stream, &header, sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
    EXPECT_EQ(midiOutUnprepareHeader(stream, &header, sizeof(MIDIHDR)), MIDIERR_STILLPLAYING);
    uint32_t otherDevice = 3;
    HMIDISTRM other = nullptr;
    EXPECT_EQ(midiStreamOpen(&other, &otherDevice, 1, 0, 0, 0), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(other, nullptr);
}

// A callback that is still running when the stop comes, and then tries to queue more.
struct SlowCallback {
    MIDIHDR* next = nullptr;
    std::atomic<bool> entered{false};
    std::atomic<bool> left{false};
    // Starts as success, so the test's check fails if the callback never got as far as queueing.
    std::atomic<uint32_t> queueResult{MMSYSERR_NOERROR};
    static void callback(HMIDISTRM stream, uint32_t message, uintptr_t instance, uintptr_t, uintptr_t) {
        auto* self = reinterpret_cast<SlowCallback*>(instance);
        // The position callback for the marked event arrives here too and is passed over; entered
        // limits the rest to one run.
        if (message != MOM_DONE || self->entered) return;
        self->entered = true;
        // Holds the callback open long enough for the test, which polls every millisecond, to call
        // stop meanwhile.
        std::this_thread::sleep_for(100ms);
        self->queueResult = midiStreamOut(stream, self->next, sizeof(MIDIHDR));
        // Set last, so whoever sees it true also finds queueResult stored.
        self->left = true;
    }
};

TEST_F(MusicStream, StopWaitsForACallbackUnderWayAndRefusesWhatItQueues) {
    SlowCallback slow;
    std::vector<MIDIEVENT> second{{0, 0, note(70)}};
    MIDIHDR secondHeader{};
    secondHeader.lpData = reinterpret_cast<uint8_t*>(second.data());
    secondHeader.dwBufferLength = secondHeader.dwBytesRecorded = sizeof(MIDIEVENT);
    slow.next = &secondHeader;
    open(96, SlowCallback::callback, reinterpret_cast<uintptr_t>(&slow));
    // Prepared in advance, so a refusal inside the callback cannot come from a missing
    // preparation.
    ASSERT_EQ(midiOutPrepareHeader(stream, &secondHeader, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    queue({{0, 0, note(60)}});
    midiStreamRestart(stream);
    while (!slow.entered) std::this_thread::sleep_for(1ms);
    midiStreamStop(stream);
    EXPECT_TRUE(slow.left) << "stop returned while the callback could still reach its data";
    EXPECT_NE(slow.queueResult, MMSYSERR_NOERROR);
    // Gives a buffer that was wrongly accepted time to sound before the recording is checked.
    std::this_thread::sleep_for(30ms);
    for (const auto& r : recorder.notes()) EXPECT_NE(shortData1(r.message), 70) << "a buffer queued during the stop played";
}

TEST_F(MusicStream, StopSilencesEveryChannelAndReturnsBuffersAtOnce) {
    open(96);
    queue({{0, 0, note(60)}, {96 * 100, 0, note(61)}});  // the second note is 50 s away
    midiStreamRestart(stream);
    ASSERT_TRUE(recorder.waitForNotes(1, 2s));
    auto before = MusicClock::now();
    midiStreamStop(stream);
    EXPECT_LT(millisBetween(before, MusicClock::now()), 1000.0) << "stop waited for the next event";
    // The buffer comes back marked as done although its second note never played.
    EXPECT_TRUE(header.dwFlags & MHDR_DONE);
    EXPECT_FALSE(header.dwFlags & MHDR_INQUEUE);
    std::vector<bool> notesOff(16), soundOff(16);
    for (const auto& r : recorder.all()) {
        // What passes this test is controller 123 or 120, so below anything other than 123 counts
        // as sound off.
        if (!RecordingOutput::isSilencer(r.message)) continue;
        int channel = shortStatus(r.message) & 0x0F;
        (shortData1(r.message) == 123 ? notesOff : soundOff)[static_cast<size_t>(channel)] = true;
    }
    EXPECT_EQ(notesOff, std::vector<bool>(16, true));
    EXPECT_EQ(soundOff, std::vector<bool>(16, true));
    EXPECT_EQ(log.done, 0) << "a stopped stream calls back no more";
}
}  // namespace

namespace {
// An output that says it is still being set up until the test lets it be ready.
std::atomic<bool> outputReady{false};
// The context pointer belongs to the recorder, which knows nothing of readiness, so the answer
// comes from a global. It is atomic because the test changes it while the stream is running.
bool readyWhenLet(void*) { return outputReady.load(); }
}  // namespace

TEST_F(MusicStream, APieceWaitsForAnOutputBeingSetUpAndThenStartsFromItsBeginning) {
    // The flag outlives each test, and this one leaves it true, so both tests that use it reset it
    // first.
    outputReady = false;
    MidiOutput slow = recorder.output();
    slow.ready = readyWhenLet;
    // Replaces the output from SetUp before the stream is opened.
    setMidiOutput(slow);
    open(96);
    queue({{0, 0, note(60)}, {48, 0, note(61)}});  // a quarter of a second apart
    midiStreamRestart(stream);
    std::this_thread::sleep_for(400ms);  // longer than the whole piece
    EXPECT_TRUE(recorder.notes().empty()) << "nothing may reach an output that is not ready";
    auto letGo = MusicClock::now();
    outputReady = true;
    ASSERT_TRUE(recorder.waitForNotes(2, 2s));
    std::vector<RecordingOutput::Received> notes = recorder.notes();
    // letGo is taken before the flag goes up, so the start should not precede it; 10 ms are
    // allowed as tolerance.
    EXPECT_GE(notes[0].due, letGo - 10ms) << "the piece starts when the output is ready";
    EXPECT_EQ(dueOffsets(), (std::vector<long>{0, 250000})) << "not rushed to catch up";
}

TEST_F(MusicStream, ClosingWhileTheOutputIsBeingSetUpReturnsAtOnce) {
    outputReady = false;
    MidiOutput slow = recorder.output();
    slow.ready = readyWhenLet;
    setMidiOutput(slow);
    open(96);
    queue({{0, 0, note(60)}});
    midiStreamRestart(stream);
    auto start = MusicClock::now();
    // The flag stays false throughout, so the close has to end the wait by itself.
    EXPECT_EQ(midiStreamClose(stream), MMSYSERR_NOERROR);
    stream = nullptr;
    EXPECT_LT(MusicClock::now() - start, 500ms);
    EXPECT_TRUE(recorder.notes().empty());
}
