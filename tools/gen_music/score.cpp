// SPDX-License-Identifier: GPL-3.0-or-later
// Reading note text and spelling out accompaniments for the tune generator.
#include "tools/gen_music/score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "music/midi_file.h"

namespace {
// Turns note text and chord progressions into lists of notes timed in ticks, and a whole tune into
// MIDI tracks. Note text is read token by token while a running tick moves on by each token's
// length; the accompaniments share one walk over the progression, which hands each chord's start
// and full length to a callback. The track builder then scales volumes by the tune's level and
// writes one conductor track followed by the voices. It clamps a volume that is too high without
// reporting it, so the level and voice-end checks belong before it.
constexpr int BeatsPerBar = 4;
// Added to the velocity of a token that starts with '>', capped at 127: 80 plays at 98, and 110
// would stop at 127.
constexpr uint8_t AccentBoost = 18;
// MIDI data values have seven bits, so this one limit also bounds keys in parsePitch and channel
// volumes in levelFits.
constexpr uint8_t MaxVelocity = 127;
constexpr uint8_t VolumeController = 7;
constexpr uint8_t PanController = 10;
// A MIDI tempo is microseconds per quarter note: at 76 beats per minute the division gives 789473,
// rounded down.
constexpr uint32_t MicrosPerMinute = 60000000;

// Semitone of each letter above C.
int letterSemitone(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        // Lower-case letters end up here too, which keeps 'b' free to mean only a flat.
        default: return -1;
    }
}

// One pitch such as "F#3" from `text` at `pos`; MIDI key with C4 = 60.
bool parsePitch(const std::string& text, size_t& pos, uint8_t& key) {
    if (pos >= text.size()) return false;
    // `pos` moves on even when the letter is refused, so a caller has to give up the token on
    // false.
    int semitone = letterSemitone(text[pos++]);
    if (semitone < 0) return false;
    if (pos < text.size() && text[pos] == '#') ++semitone, ++pos;
    else if (pos < text.size() && text[pos] == 'b') --semitone, ++pos;
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return false;
    // The octave is one digit, so in "C10q" the 0 would be read as a duration and refused.
    int octave = text[pos++] - '0';
    // F#3 gives 12 * 4 + 6 = 54, and Bb4 gives 12 * 5 + 10 = 70. The highest key accepted is G9,
    // 127.
    int midi = 12 * (octave + 1) + semitone;
    if (midi < 0 || midi > MaxVelocity) return false;
    key = static_cast<uint8_t>(midi);
    return true;
}

// The duration must be the last thing in the token; characters left over make the token bad.
// Lengths are whole ticks, so the division should be a multiple of 12 for sixteenths and triplets
// to come out exact: at 480 they are 120 and 160.
bool parseDuration(const std::string& text, size_t& pos, uint16_t division, uint32_t& ticks) {
    if (pos >= text.size()) return false;
    switch (text[pos++]) {
        case 'w': ticks = division * 4u; break;
        case 'h': ticks = division * 2u; break;
        case 'q': ticks = division; break;
        case 'e': ticks = division / 2u; break;
        case 's': ticks = division / 4u; break;
        case 't': ticks = division / 3u; break;
        default: return false;
    }
    if (pos < text.size() && text[pos] == '.') {
        // A dot adds half the length: a dotted quarter at division 480 is 480 + 240 = 720 ticks.
        ticks += ticks / 2;
        ++pos;
    }
    return pos == text.size();
}

// Reads accent, pitches and duration in that order, with `pos` passed from step to step. The
// length is filled in last, so `note` is usable only when this returns true. A rest comes back
// with a length but no keys.
bool parseToken(const std::string& token, uint16_t division, uint8_t velocity, uint32_t start, Note& note,
                bool& isRest) {
    size_t pos = 0;
    note = Note{start, 0, {}, velocity};
    if (token[pos] == '>') {
        note.velocity = static_cast<uint8_t>(std::min<int>(MaxVelocity, velocity + AccentBoost));
        ++pos;
    }
    isRest = pos < token.size() && token[pos] == 'R';
    if (isRest) {
        ++pos;
    } else if (pos < token.size() && token[pos] == '[') {
        ++pos;
        // Pitches stand in the brackets with nothing between them; each parsePitch call stops just
        // after the octave digit, where the next letter or the ']' must follow.
        while (pos < token.size() && token[pos] != ']') {
            uint8_t key = 0;
            if (!parsePitch(token, pos, key)) return false;
            note.keys.push_back(key);
        }
        // Refuses a chord that is never closed as well as an empty "[]".
        if (pos >= token.size() || note.keys.empty()) return false;
        ++pos;
    } else {
        uint8_t key = 0;
        if (!parsePitch(token, pos, key)) return false;
        note.keys.push_back(key);
    }
    return parseDuration(token, pos, division, note.length);
}

// arpeggioFrom picks tones by index 0 to 2, so a chord added to the table needs at least three.
struct ChordShape {
    uint8_t root;   // bass octave
    uint8_t fifth;  // bass octave
    std::vector<uint8_t> tones;  // around middle C
};

// Chords the tunes use, voiced close around middle C.
const std::map<std::string, ChordShape>& chordTable() {
    // The fifth lies below or above the root, whichever keeps the bass between keys 40 and 53: C
    // goes down from 48 to 43, E goes up from 40 to 47.
    static const std::map<std::string, ChordShape> table = {
        {"C", {48, 43, {60, 64, 67}}},   {"Cm", {48, 43, {60, 63, 67}}}, {"D", {50, 45, {62, 66, 69}}},
        {"Dm", {50, 45, {62, 65, 69}}},  {"E", {40, 47, {64, 68, 71}}},  {"Em", {40, 47, {64, 67, 71}}},
        {"Eb", {51, 46, {63, 67, 70}}},  {"F", {41, 48, {65, 69, 72}}},  {"Fm", {41, 48, {65, 68, 72}}},
        {"G", {43, 50, {62, 67, 71}}},   {"Gm", {43, 50, {62, 67, 70}}}, {"Ab", {44, 51, {63, 68, 72}}},
        {"A", {45, 52, {61, 64, 69}}},   {"Am", {45, 52, {60, 64, 69}}}, {"Bb", {46, 53, {62, 65, 70}}},
        {"Bdim", {47, 53, {62, 65, 71}}}, {"Csus", {48, 43, {60, 65, 67}}}, {"Dsus", {50, 45, {62, 67, 69}}},
    };
    return table;
}

// Calls `each` for every chord of the progression with its start and length in ticks;
// "-" extends the previous chord.
template <typename Each>
void forEachChord(const Progression& progression, uint16_t division, Each each) {
    std::istringstream words(progression.chords);
    std::string name;
    // Spans are collected before any callback, because a later "-" can still lengthen the chord
    // before it. "Dm - C" at two beats and division 480 becomes Dm at 0 for 1920 ticks and C at
    // 1920 for 960.
    std::vector<std::pair<std::string, uint32_t>> spans;
    uint32_t span = static_cast<uint32_t>(progression.beatsPerChord) * division;
    while (words >> name) {
        // A "-" with no chord before it is stored as a name and then ends the run as an unknown
        // chord.
        if (name == "-" && !spans.empty()) spans.back().second += span;
        else spans.push_back({name, span});
    }
    uint32_t start = 0;
    for (const auto& [chord, length] : spans) {
        auto found = chordTable().find(chord);
        if (found == chordTable().end()) {
            std::fprintf(stderr, "gen_music: unknown chord %s\n", chord.c_str());
            std::exit(1);
        }
        each(found->second, start, length);
        start += length;
    }
}
}  // namespace

// Appends to `out` without clearing it and counts time from tick 0. On failure `error` says why,
// and `out` keeps the notes read so far.
bool parseNotes(const NoteText& source, uint16_t division, std::vector<Note>& out, std::string& error) {
    std::istringstream words(source.text);
    std::string token;
    uint32_t time = 0;
    while (words >> token) {
        if (token == "|") {
            // At division 480 a bar is 1920 ticks; a bar one eighth short reaches its "|" at 1680
            // and is reported there, before the mistake can shift the bars after it.
            if (time % (division * BeatsPerBar) != 0) {
                error = "bar line off the bar at tick " + std::to_string(time);
                return false;
            }
            continue;
        }
        Note note;
        bool isRest = false;
        if (!parseToken(token, division, source.velocity, time, note, isRest)) {
            error = "bad note '" + token + "'";
            return false;
        }
        time += note.length;
        // A rest leaves a note without keys or length at the tick where it ends. It makes no MIDI
        // events, but voiceEnd counts it, so a voice that closes on a rest still has its full
        // length.
        if (!isRest) out.push_back(note);
        else if (out.empty() || out.back().start + out.back().length < time) out.push_back(Note{time, 0, {}, 0});
    }
    return true;
}

// The space after each copy keeps its last token apart from whatever text follows. Zero or fewer
// times gives an empty string.
std::string repeatText(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text + " ";
    return out;
}

// One note holds all tones for the whole span, so a chord extended by "-" is not struck again.
std::vector<Note> padFrom(const Progression& progression, uint16_t division, uint8_t velocity) {
    std::vector<Note> notes;
    forEachChord(progression, division, [&](const ChordShape& chord, uint32_t start, uint32_t length) {
        notes.push_back(Note{start, length, chord.tones, velocity});
    });
    return notes;
}

std::vector<Note> bassFrom(const Progression& progression, uint16_t division, uint8_t velocity, bool driving) {
    std::vector<Note> notes;
    forEachChord(progression, division, [&](const ChordShape& chord, uint32_t start, uint32_t length) {
        if (driving) {
            // Eighth notes on the root, the fifth on every fourth one.
            uint32_t step = division / 2u;
            // The count restarts with each chord, so each one begins on its root. A two-beat chord
            // gets root, root, root, fifth. An even division is needed for the steps to fill the
            // span exactly.
            for (uint32_t t = 0, i = 0; t < length; t += step, ++i)
                notes.push_back(Note{start + t, step, {i % 4 == 3 ? chord.fifth : chord.root}, velocity});
            return;
        }
        // The second note takes what the first leaves, so an odd length loses no tick. `velocity`
        // must be at least 10 for the softer fifth to stay in range.
        uint32_t half = length / 2;
        notes.push_back(Note{start, half, {chord.root}, velocity});
        notes.push_back(Note{start + half, length - half, {chord.fifth}, static_cast<uint8_t>(velocity - 10)});
    });
    return notes;
}

std::vector<Note> arpeggioFrom(const Progression& progression, uint16_t division, uint8_t velocity, int octaveUp) {
    // Tone indexes for eight eighth notes, restarted with each chord; a chord of two beats plays
    // just the first four.
    static constexpr int Pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
    std::vector<Note> notes;
    forEachChord(progression, division, [&](const ChordShape& chord, uint32_t start, uint32_t length) {
        uint32_t step = division / 2u;
        for (uint32_t t = 0, i = 0; t < length; t += step, ++i) {
            int index = Pattern[i % 8];
            // The fifth step of the pattern is lifted an octave. C with octaveUp 0 plays 60 64 67
            // 64 72 67 64 67.
            int key = chord.tones[static_cast<size_t>(index)] + 12 * octaveUp + (i % 8 == 4 ? 12 : 0);
            auto strong = static_cast<uint8_t>(i % 4 == 0 ? velocity : velocity - 12);
            notes.push_back(Note{start + t, step, {static_cast<uint8_t>(key)}, strong});
        }
    });
    return notes;
}

// Counts written lengths, not the gated sound, and includes the marks left by rests. A voice
// without notes ends at 0.
uint32_t voiceEnd(const Voice& voice) {
    uint32_t end = 0;
    for (const Note& n : voice.notes) end = std::max(end, n.start + n.length);
    return end;
}

namespace {
// The synthesizer's channel volume attenuates by 40 log10(volume / 127) dB.
constexpr double VolumeDbPerDecade = 40.0;

// Turns the synthesizer's curve around: volume times 10^(dB / 40). At +6 dB, 86 becomes 121. The
// result stays an int so that levelFits can see values past 127.
int leveledVolume(uint8_t volume, int levelDb) {
    return static_cast<int>(std::lround(volume * std::pow(10.0, levelDb / VolumeDbPerDecade)));
}
}  // namespace

bool levelFits(const Tune& tune) {
    return std::all_of(tune.voices.begin(), tune.voices.end(),
                       [&](const Voice& voice) { return leveledVolume(voice.volume, tune.levelDb) <= MaxVelocity; });
}

std::vector<MidiTrackWriter> tuneTracks(const Tune& tune) {
    std::vector<MidiTrackWriter> tracks(1);
    // This reference holds only until the first push_back below, which may move the tracks, so the
    // conductor has to be finished before the voices.
    MidiTrackWriter& conductor = tracks[0];
    conductor.trackName(tune.file);
    for (const TempoMark& mark : tune.tempos)
        conductor.tempo(mark.bar * BeatsPerBar * tune.division, MicrosPerMinute / mark.beatsPerMinute);
    for (const Voice& voice : tune.voices) {
        MidiTrackWriter track;
        track.trackName(voice.name);
        // Drum voices get no program change; their program field has no effect.
        if (voice.channel != DrumChannel) track.programChange(0, voice.channel, voice.program);
        track.controlChange(0, voice.channel, VolumeController,
                            static_cast<uint8_t>(std::min<int>(MaxVelocity, leveledVolume(voice.volume, tune.levelDb))));
        track.controlChange(0, voice.channel, PanController, voice.pan);
        for (const Note& note : voice.notes) {
            // Shortens the sound without moving the next note: 480 ticks at 92 percent sound for
            // 441. At least one tick is kept so that note-off comes after note-on.
            uint32_t sounding = std::max<uint32_t>(1, note.length * static_cast<uint32_t>(voice.gatePercent) / 100);
            for (uint8_t key : note.keys) {
                // Ticks are absolute, and for a chord they go in out of order: the second key's
                // note-on follows the first key's later note-off.
                track.noteOn(note.start, voice.channel, key, note.velocity);
                track.noteOff(note.start + sounding, voice.channel, key);
            }
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}
