// The FluidSynth output: a General MIDI synthesizer playing through FluidSynth's own
// audio driver. Made once, on the first piece, and kept for the whole run: it is never
// torn down, so a stream still stopping during the program's exit cannot reach a freed synth.
#include <fluidsynth.h>

#include <cstdio>

#include "music/midi_file.h"
#include "music/midi_output.h"

namespace {
constexpr const char* SoundFontPath = "/usr/share/sounds/sf2/default-GM.sf2";
// Tried in this order; naming the driver keeps FluidSynth from probing devices that may hang.
constexpr const char* AudioDrivers[] = {"pulseaudio", "alsa"};
constexpr double FullVolume = 0xFFFF;
// FluidSynth's own default leaves the General MIDI set far quieter than the game's samples.
constexpr double SynthGain = 0.5;

struct FluidSynthOutput {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    float baseGain = static_cast<float>(SynthGain);
    bool tried = false;

    void close() {
        if (driver) delete_fluid_audio_driver(driver);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
        driver = nullptr;
        synth = nullptr;
        settings = nullptr;
    }

    bool openDriver() {
        for (const char* name : AudioDrivers) {
            fluid_settings_setstr(settings, "audio.driver", name);
            driver = new_fluid_audio_driver(settings, synth);
            if (driver) return true;
        }
        return false;
    }

    bool open() {
        tried = true;
        settings = new_fluid_settings();
        if (!settings) return false;
        fluid_settings_setnum(settings, "synth.gain", SynthGain);
        synth = new_fluid_synth(settings);
        if (!synth || fluid_synth_sfload(synth, SoundFontPath, 1) == FLUID_FAILED || !openDriver()) {
            close();
            return false;
        }
        baseGain = fluid_synth_get_gain(synth);
        return true;
    }
};

FluidSynthOutput& fluid = *new FluidSynthOutput;

void quietFluidSynth() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
}

void sendToSynth(void* context, uint32_t message, MusicClock::time_point) {
    auto* synth = static_cast<fluid_synth_t*>(context);
    int channel = shortStatus(message) & 0x0F;
    int data1 = shortData1(message);
    int data2 = shortData2(message);
    switch (shortStatus(message) >> 4) {
        case MidiCommand::NoteOff: fluid_synth_noteoff(synth, channel, data1); break;
        case MidiCommand::NoteOn: fluid_synth_noteon(synth, channel, data1, data2); break;
        case MidiCommand::KeyPressure: fluid_synth_key_pressure(synth, channel, data1, data2); break;
        case MidiCommand::ControlChange: fluid_synth_cc(synth, channel, data1, data2); break;
        case MidiCommand::ProgramChange: fluid_synth_program_change(synth, channel, data1); break;
        case MidiCommand::ChannelPressure: fluid_synth_channel_pressure(synth, channel, data1); break;
        case MidiCommand::PitchBend: fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7)); break;
        default: break;
    }
}

void setSynthVolume(void* context, uint16_t left, uint16_t right) {
    auto* synth = static_cast<fluid_synth_t*>(context);
    uint16_t louder = left > right ? left : right;
    fluid_synth_set_gain(synth, static_cast<float>(fluid.baseGain * (louder / FullVolume)));
}
}  // namespace

MidiOutput fluidSynthOutput() {
    if (!fluid.tried) {
        quietFluidSynth();
        if (!fluid.open()) std::printf("Music plays silently: no SoundFont or audio output\n");
    }
    if (!fluid.synth) return silentMidiOutput();
    return MidiOutput{fluid.synth, sendToSynth, setSynthVolume};
}
