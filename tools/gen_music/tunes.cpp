// SPDX-License-Identifier: GPL-3.0-or-later
// The game's tunes, one per pack and one for the title cave: melodies as note text,
// the rest spelled out from chord progressions. Every voice of a tune lasts as long as
// the others, so a piece ends cleanly and the world step can start it again.
#include <cstdio>
#include <cstdlib>

#include "tools/gen_music/score.h"

namespace {
namespace Program {
// Holds the tunes as data and builds them on request. Each tune function writes its tune as note
// text for the melodic and drum parts and as one chord progression that pad, bass and arpeggio
// share, so these agree in harmony and length. The text must cover as many bars as the
// progression, and all voices of a tune must be built with its one division, since ticks have no
// common meaning otherwise. Bad note text or an unknown chord ends the program while the list is
// being built.
constexpr uint8_t Piano = 0;
constexpr uint8_t Harpsichord = 6;
constexpr uint8_t MusicBox = 10;
constexpr uint8_t Vibraphone = 11;
constexpr uint8_t Marimba = 12;
constexpr uint8_t OverdrivenGuitar = 29;
constexpr uint8_t AcousticBass = 32;
constexpr uint8_t FingeredBass = 33;
constexpr uint8_t PickedBass = 34;
constexpr uint8_t SynthBass = 38;
constexpr uint8_t Contrabass = 43;
constexpr uint8_t Pizzicato = 45;
constexpr uint8_t Timpani = 47;
constexpr uint8_t Strings = 48;
constexpr uint8_t Choir = 52;
constexpr uint8_t Brass = 61;
// Program numbers count from 0 as MIDI sends them; General MIDI charts that count from 1 list the
// flute as 74.
constexpr uint8_t Flute = 73;
constexpr uint8_t SawLead = 81;
constexpr uint8_t WarmPad = 89;
}  // namespace Program

// Pan runs from 0 at the left to 127 at the right; the two side positions are each 24 away from
// the middle.
constexpr uint8_t Centre = 64;
constexpr uint8_t Left = 40;
constexpr uint8_t Right = 88;

// Has no way to hand an error back to the tune functions, so it prints the parser's message and
// exits with status 1.
std::vector<Note> melody(const std::string& text, uint8_t velocity, uint16_t division) {
    std::vector<Note> notes;
    std::string error;
    if (!parseNotes(NoteText{text, velocity}, division, notes, error)) {
        std::fprintf(stderr, "gen_music: %s\n", error.c_str());
        std::exit(1);
    }
    return notes;
}

// Easy pack: an unhurried tune in C major that slows for its last phrase.
Tune calm() {
    constexpr uint16_t Division = 480;
    // Each text closes with "| ", so another can be appended without joining tokens or losing the
    // bar check.
    const std::string a =
        "E5q G5q A5h | G5q E5q D5h | C5q D5q E5q G5q | D5w | "
        "E5q G5q A5q C6q | B5h G5h | A5q G5q E5q D5q | C5w | ";
    const std::string b =
        "A5q. G5e E5h | G5q. E5e D5h | C5q E5q G5q A5q | G5w | "
        "A5q C6q B5q G5q | A5h E5h | D5q E5q G5q D5q | C5w | ";
    // Sixteen chords of four beats match the eight bars of `a` and the eight of `b`: 16 * 1920 =
    // 30720 ticks for each voice.
    Progression chords{"C Am F G C Em F G Am Em F C F Am G C", 4};
    // The numbers in a voice are channel, program, volume, pan and gate percent. Tempo bars count
    // from 0, so {12, 68} slows the last four of sixteen bars, from tick 23040. The level of -4 dB
    // brings the flute's 96 down to 76.
    return Tune{"data/music/calm.mid", Division, {{0, 76}, {12, 68}},
                {
                    {"flute", 0, Program::Flute, 96, Centre, 92, melody(a + b, 80, Division)},
                    {"strings", 1, Program::Strings, 70, Left, 100, padFrom(chords, Division, 52)},
                    {"bass", 2, Program::FingeredBass, 90, Centre, 90, bassFrom(chords, Division, 78, false)},
                    {"piano", 3, Program::Piano, 72, Right, 95, arpeggioFrom(chords, Division, 58, 0)},
                },
                /*levelDb=*/ -4};
}

// Medium pack: a marimba figure in A minor, a vibraphone line, a little faster later.
Tune caverns() {
    // At this division a quarter is 384 ticks and a bar 1536; both eighths (192) and triplets
    // (128) stay whole.
    constexpr uint16_t Division = 384;
    // The opening half rest puts the first note at tick 768; without it the line would start early
    // and miss its first bar line.
    const std::string line =
        "Rh E5q A5q | C6q. B5e A5h | G5q E5q G5q A5q | E5w | "
        "Rh A5q C6q | D6q. C6e B5h | G5q A5q B5q G5q | A5w | ";
    const std::string answer =
        "C6q B5q A5q E5q | F5h. A5q | G5q F5q E5q D5q | E5w | "
        "C6q D6q E6q C6q | D6h B5h | C6q B5q G5q B5q | A5w | ";
    Progression chords{"Am Am F G Am Am Dm E Am F Dm E Am F G Am", 4};
    // The faster tempo starts at bar 8, where `answer` begins. The marimba's octaveUp of -1 moves
    // the A minor tones 60 64 69 down to 48 52 57, below the vibraphone.
    return Tune{"data/music/caverns.mid", Division, {{0, 100}, {8, 106}},
                {
                    {"vibraphone", 0, Program::Vibraphone, 92, Right, 85, melody(line + answer, 84, Division)},
                    {"marimba", 1, Program::Marimba, 80, Left, 80, arpeggioFrom(chords, Division, 76, -1)},
                    {"pad", 2, Program::WarmPad, 64, Centre, 100, padFrom(chords, Division, 48)},
                    {"bass", 3, Program::AcousticBass, 96, Centre, 85, bassFrom(chords, Division, 84, false)},
                },
                /*levelDb=*/ 0};
}

// Hard pack: a driving D minor lead over pizzicato, bass eighths and drums; it pushes on.
Tune pressure() {
    // Eight bars of 1920 ticks; lead, drums and chords each have to add up to 15360.
    constexpr uint16_t Division = 480;
    const std::string lead =
        ">D5e D5e F5e D5e >A5q G5e F5e | >E5e E5e G5e E5e >C6q Bb5e A5e | "
        ">D5e D5e F5e D5e >A5q Bb5e A5e | G5q E5q C#5h | "
        ">F5e F5e A5e F5e >D6q C6e Bb5e | >A5e A5e G5e F5e >E5q D5e E5e | "
        ">F5q. E5e D5q A4q | D5w | ";
    // On the drum channel a key selects an instrument, by the General MIDI map: C2 bass drum, D2
    // snare, F#2 closed hi-hat, A#2 open hi-hat, C#3 crash. Seven equal bars and one closing bar
    // make the eight.
    const std::string drums = repeatText("[C2F#2]e F#2e [D2F#2]e F#2e [C2F#2]e [C2F#2]e [D2F#2]e A#2e |", 7) +
                              "[C2C#3]q D2e D2e D2q D2q |";
    // Each word lasts two beats, so sixteen words fill eight bars. "-" holds a chord for the full
    // bar, while Bb and A in the seventh bar get half a bar each.
    Progression chords{"Dm - C - Dm - A - Bb - C - Bb A Dm -", 2};
    // The 0 in the drum voice only fills the program field, which tuneTracks skips on this
    // channel. A gate of 60 cuts the pizzicato's 240-tick eighths to 144, which keeps them
    // detached.
    return Tune{"data/music/pressure.mid", Division, {{0, 132}, {4, 138}},
                {
                    {"lead", 0, Program::SawLead, 84, Centre, 80, melody(lead, 92, Division)},
                    {"pizzicato", 1, Program::Pizzicato, 88, Left, 60, arpeggioFrom(chords, Division, 80, 0)},
                    {"bass", 2, Program::SynthBass, 100, Centre, 70, bassFrom(chords, Division, 96, true)},
                    {"drums", DrumChannel, 0, 100, Centre, 50, melody(drums, 90, Division)},
                },
                /*levelDb=*/ -6};
}

// First extra pack: a harpsichord descending in E phrygian under a choir and timpani.
Tune descent() {
    constexpr uint16_t Division = 480;
    // The closing "Rq" matters for the length: the last note ends at tick 14880, and the rest
    // brings the voice to 15360 like the others.
    const std::string harpsichord =
        "B5e A5e G5e F5e E5e F5e G5e E5e | A5e G5e F5e E5e D5e E5e F5e D5e | "
        "G5e F5e E5e D5e C5e D5e E5e C5e | B4e C5e D5e E5e F5q E5q | "
        "E6e D6e C6e B5e A5e B5e C6e A5e | D6e C6e B5e A5e G5e A5e B5e G5e | "
        "C6e B5e A5e G5e F5e G5e A5e F5e | E5h. Rq | ";
    // Seven bars of the figure and one of two half notes match the eight chords. The rests inside
    // the figure are needed to fill each bar to four beats.
    const std::string timpani = repeatText(">E2q Rq E2e E2e Rq |", 7) + ">E2h E2h |";
    Progression chords{"Em Dm C Dm Am G F Em", 4};
    // The tempo drops at bar 4, halfway through, where the harpsichord starts its second half on
    // E6.
    return Tune{"data/music/descent.mid", Division, {{0, 112}, {4, 104}},
                {
                    {"harpsichord", 0, Program::Harpsichord, 90, Right, 90, melody(harpsichord, 82, Division)},
                    {"choir", 1, Program::Choir, 72, Left, 100, padFrom(chords, Division, 58)},
                    {"contrabass", 2, Program::Contrabass, 90, Centre, 95, bassFrom(chords, Division, 82, false)},
                    {"timpani", 3, Program::Timpani, 84, Centre, 80, melody(timpani, 88, Division)},
                },
                /*levelDb=*/ -1};
}

// Second and third extra packs: the hardest caves, in C minor, brass over a rock beat.
Tune collapse() {
    // A quarter is 240 ticks here, so a sixteenth is 60 and a bar 960.
    constexpr uint16_t Division = 240;
    const std::string brass =
        ">C5q. G4e C5q Eb5q | D5q. Bb4e G4h | >Ab4q. C5e Eb5q Ab5q | G5w | "
        ">C6q. Bb5e Ab5q G5q | F5q. Eb5e D5h | >Eb5q F5q G5q Ab5q | G5h. Rq | ";
    // "Rs" and the sixteenth after it share one eighth, 60 + 60 ticks; with the seven plain
    // eighths they fill the bar. Three figures played twice and two closing bars make eight.
    const std::string guitar = repeatText("[C3G3]e [C3G3]e Rs [C3G3]s [C3G3]e [C3G3]e [C3G3]e [Bb2F3]e [Bb2F3]e |", 2) +
                               repeatText("[Ab2Eb3]e [Ab2Eb3]e Rs [Ab2Eb3]s [Ab2Eb3]e [Ab2Eb3]e [Ab2Eb3]e [G2D3]e [G2D3]e |", 2) +
                               repeatText("[C3G3]e [C3G3]e Rs [C3G3]s [C3G3]e [Bb2F3]e [Bb2F3]e [Ab2Eb3]e [Ab2Eb3]e |", 2) +
                               "[Eb3Bb3]h [F3C4]h | [G2D3]h [G2D3]q Rq |";
    // Four bars, the last with a fill of sixteenths. The voice below repeats the whole text, so a
    // change here is heard twice and must keep four full bars.
    const std::string drums = repeatText("[C2A#2]e A#2e [D2A#2]e [C2A#2]e [C2A#2]e A#2e [D2A#2]e A#2e |", 3) +
                              "[C2C#3]e A#2e [D2A#2]e [C2A#2]e [C2A#2]e A#2e D2s D2s D2s D2s |";
    Progression chords{"Cm Gm Ab Eb Ab Bb Eb G", 4};
    return Tune{"data/music/collapse.mid", Division, {{0, 150}, {4, 156}},
                {
                    {"brass", 0, Program::Brass, 92, Centre, 88, melody(brass, 96, Division)},
                    {"guitar", 1, Program::OverdrivenGuitar, 74, Left, 85, melody(guitar, 88, Division)},
                    {"bass", 2, Program::PickedBass, 100, Centre, 75, bassFrom(chords, Division, 98, true)},
                    {"drums", DrumChannel, 0, 100, Right, 50, melody(repeatText(drums, 2), 92, Division)},
                },
                /*levelDb=*/ -3};
}

// The title cave behind the main menu: a music box over a slow pad.
Tune title() {
    // Eight bars of 1920 ticks, matched by eight chords of four beats.
    constexpr uint16_t Division = 480;
    const std::string box =
        "G5e C6e E6e C6e G5e C6e E6e G6e | F6e D6e A5e D6e F6e A6e F6e D6e | "
        "E6e C6e G5e C6e E6e G6e E6e C6e | D6e B5e G5e B5e D6q B5q | "
        "A5e C6e E6e C6e A5e C6e E6e A6e | G6e E6e C6e E6e G6e E6e C6e G5e | "
        "F5e A5e C6e F6e E6e C6e D6e B5e | C6w | ";
    Progression chords{"C Dm C G Am C F C", 4};
    // The only tune raised above its written level: +6 dB multiplies volumes by about 1.41, taking
    // the music box from 86 to 121. A volume above 90 here would pass 127 and fail levelFits. The
    // slower tempo covers the last two bars.
    return Tune{"data/music/title.mid", Division, {{0, 84}, {6, 76}},
                {
                    {"music box", 0, Program::MusicBox, 86, Centre, 95, melody(box, 72, Division)},
                    {"pad", 1, Program::WarmPad, 66, Left, 100, padFrom(chords, Division, 46)},
                    {"bass", 2, Program::FingeredBass, 76, Right, 95, bassFrom(chords, Division, 64, false)},
                },
                /*levelDb=*/ 6};
}
}  // namespace

// A new tune has to be added here to be written. The whole list is built before the caller sees
// its first entry, so an error in any text stops the run before a MIDI file is saved.
std::vector<Tune> allTunes() { return {calm(), caverns(), pressure(), descent(), collapse(), title()}; }
