// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing game.cfg. Every line is read on its own, wherever it stands: the
// seven first keys, the keys added since and the key bindings, each value brought into its
// range. A line the game does not know is kept and written back after its own, so an older
// or newer game.cfg loses nothing.
#include "play/config.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "archive/file_functions.h"
#include "archive/player_files.h"
#include "gfx/window_scale.h"
#include "play/frame_pacer.h"
#include "play/game_state.h"
#include "play/key_bindings.h"
#include "play/notice.h"

namespace {
int32_t onOrOff(int32_t value) { return std::clamp(value, 0, 1); }
int32_t validVolume(int32_t value) { return std::clamp(value, 0, VolumeLimit); }
int32_t validColourDepth(int32_t value) {
    constexpr std::array<int32_t, 5> Depths{8, 15, 16, 24, 32};
    constexpr int32_t DefaultDepth = 16;
    return std::find(Depths.begin(), Depths.end(), value) != Depths.end() ? value : DefaultDepth;
}

struct ConfigKey {
    const char* name;
    int32_t GameState::*field;
    int32_t (*valid)(int32_t value);
};

// Written first, in this order; a value that does not parse leaves the setting as it was.
constexpr std::array<ConfigKey, 7> ConfigKeys{{
    {"FULLSCREEN", &GameState::fullscreen, onOrOff},
    {"COLOR_DEPTH", &GameState::colorDepth, validColourDepth},
    {"SHOW_FPS", &GameState::showFps, onOrOff},
    {"PLAY_DEMO", &GameState::playDemo, onOrOff},
    {"PLAYER", &GameState::playerFigure, onOrOff},
    {"MUSIC", &GameState::musicOn, onOrOff},
    {"VOLUME", &GameState::volume, validVolume},
}};

// A line longer than this is no setting of ours and is passed over whole.
constexpr int LineCapacity = SoundFontPathSize + 32;
using Line = std::array<char, LineCapacity>;

// Lines of other games' versions, kept for the write-back.
constexpr int KeptLineSlots = 32;
struct KeptLines {
    std::array<Line, KeptLineSlots> lines{};
    int count = 0;
};
KeptLines kept;

// Keys added since the first seven, written after them.
constexpr std::array<ConfigKey, 3> NumberKeys{{
    {"FPS_LIMIT", &GameState::fpsLimit, validFpsLimit},
    {"SCALE", &GameState::scale, validWindowScale},
    {"CLOCK", &GameState::showClock, onOrOff},
}};
constexpr const char* SoundFontKey = "SOUNDFONT";

// The text after "NAME " on a line of that key, or null.
const char* valueOf(const char* line, const char* name) {
    size_t length = std::strlen(name);
    if (std::strncmp(line, name, length) != 0 || line[length] != ' ') return nullptr;
    return line + length + 1;
}

// A whole line of one decimal number that fits int32_t.
bool parseNumber(const char* text, int32_t& value) {
    char* end = nullptr;
    long long read = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || read < INT32_MIN || read > INT32_MAX) return false;
    value = static_cast<int32_t>(read);
    return true;
}

void readNumber(const ConfigKey& key, const char* text) {
    int32_t value = -1;
    if (!parseNumber(text, value)) value = -1;
    game.*key.field = key.valid(value);
}

// True for a line of one of the seven keys (its value taken when it parses).
bool readFirstKey(const char* line) {
    for (const ConfigKey& key : ConfigKeys) {
        const char* text = valueOf(line, key.name);
        if (!text) continue;
        int32_t value = 0;
        if (parseNumber(text, value)) game.*key.field = key.valid(value);
        return true;
    }
    return false;
}

bool isKnownLine(const char* line) {
    for (const ConfigKey& key : NumberKeys)
        if (valueOf(line, key.name)) return true;
    return valueOf(line, SoundFontKey) || std::strncmp(line, "KEY_", 4) == 0;
}

void keepUnknownLine(const char* line) {
    if (line[0] == '\0' || kept.count >= KeptLineSlots) return;
    std::snprintf(kept.lines[kept.count++].data(), LineCapacity, "%s", line);
}

// An empty path, or one too long to keep whole, leaves the default.
void readSoundFont(const char* text) {
    game.soundFont = GameState::defaultSoundFont();
    size_t length = std::strlen(text);
    if (length == 0 || length >= game.soundFont.size()) return;
    std::memcpy(game.soundFont.data(), text, length + 1);
}

void readAddedKey(const char* line) {
    for (const ConfigKey& key : NumberKeys) {
        if (const char* text = valueOf(line, key.name)) readNumber(key, text);
    }
    if (const char* text = valueOf(line, SoundFontKey)) readSoundFont(text);
}

// The next line without its line end (either kind); false at the end of the file. A line
// too long for the buffer, or holding a NUL byte, comes back empty: it is no setting.
bool nextLine(FILE* f, Line& line) {
    int c = std::fgetc(f);
    if (c == EOF) return false;
    size_t length = 0;
    bool usable = true;
    for (; c != EOF && c != '\n'; c = std::fgetc(f)) {
        if (c == '\0' || length + 1 >= line.size()) usable = false;
        else line[length++] = static_cast<char>(c);
    }
    while (length > 0 && line[length - 1] == '\r') --length;
    line[usable ? length : 0] = '\0';
    return true;
}

// The key bindings are taken only when the file's set is whole, so they are gathered first.
void readLines(FILE* f) {
    KeyBindings read = defaultBindings();
    kept = KeptLines{};
    Line line{};
    while (nextLine(f, line)) {
        if (readFirstKey(line.data())) continue;
        if (!isKnownLine(line.data())) {
            keepUnknownLine(line.data());
            continue;
        }
        readAddedKey(line.data());
        readBindingLine(line.data(), read);
    }
    useReadBindings(read);
}

bool writeAddedKeys(FILE* f) {
    bool ok = true;
    for (const ConfigKey& key : NumberKeys) ok = std::fprintf(f, "%s %d\n", key.name, game.*key.field) > 0 && ok;
    ok = std::fprintf(f, "%s %s\n", SoundFontKey, game.soundFont.data()) > 0 && ok;
    writeBindingLines(f);
    for (int i = 0; i < kept.count; ++i) ok = std::fprintf(f, "%s\n", kept.lines[i].data()) > 0 && ok;
    return ok;
}
}  // namespace

int32_t steppedVolume(int32_t volume, int32_t delta) {
    int64_t stepped = static_cast<int64_t>(std::clamp(volume, 0, VolumeLimit)) + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(stepped, 0, VolumeLimit));
}

void readConfig(const char* path) {
    game.showFps = 0;
    PackFile f = packOpen(path, "r");
    if (!f.disk) {
        std::printf("I cannot read game.cfg\n");
        game.volume = FirstStartVolume;
        game.musicOn = FirstStartMusic;
        keyBindings = defaultBindings();
        kept = KeptLines{};
        packClose(f);
        return;
    }
    readLines(f.disk);
    packClose(f);
}

bool writeConfig(const char* path) {
    ReplacingFile out(path, "w");
    bool ok = static_cast<bool>(out);
    for (const ConfigKey& key : ConfigKeys)
        ok = ok && std::fprintf(out.file, "%s %d\n", key.name, key.valid(game.*key.field)) > 0;
    ok = ok && writeAddedKeys(out.file);
    if (!ok || !out.commit()) {
        std::printf("I cannot read game.cfg for writing\n");
        showWriteFailure(game, "write game.cfg", path);
        return false;
    }
    return true;
}
