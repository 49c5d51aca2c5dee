// Reading and writing game.cfg. Each of the seven first keys is scanned with its own
// format in table order, so such a key is found only where it comes next in the file.
// The keys added since follow them, one line each, found wherever they are; a line
// the game does not know is passed over, so an older or newer game.cfg still reads.
#include "app/config.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/frame_pacer.h"
#include "app/game_state.h"
#include "app/key_bindings.h"
#include "app/notice.h"
#include "gfx/window_scale.h"
#include "archive/file_functions.h"
#include "archive/player_files.h"

namespace {
struct ConfigKey {
    const char* format;
    int32_t GameState::*field;
};

constexpr std::array<ConfigKey, 7> ConfigKeys{{
    {"FULLSCREEN %d\n", &GameState::fullscreen},
    {"COLOR_DEPTH %d\n", &GameState::colorDepth},
    {"SHOW_FPS %d\n", &GameState::showFps},
    {"PLAY_DEMO %d\n", &GameState::playDemo},
    {"PLAYER %d\n", &GameState::playerFigure},
    {"MUSIC %d\n", &GameState::musicOn},
    {"VOLUME %d\n", &GameState::volume},
}};

// A line longer than this is no setting of ours and is passed over whole.
constexpr int LineCapacity = SoundFontPathSize + 32;

struct NumberKey {
    const char* name;
    int32_t GameState::*field;
    int32_t (*valid)(int32_t value);  // the value kept for what the file says
};

int32_t onOrOff(int32_t value) { return value == 1 ? 1 : 0; }

constexpr std::array<NumberKey, 3> NumberKeys{{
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

void readNumber(const NumberKey& key, const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    bool number = end != text && (*end == '\0');
    bool fits = value >= INT32_MIN && value <= INT32_MAX;
    game.*key.field = key.valid(number && fits ? static_cast<int32_t>(value) : -1);
}

// An empty path, or one too long to keep whole, leaves the default.
void readSoundFont(const char* text) {
    game.soundFont = GameState::defaultSoundFont();
    size_t length = std::strlen(text);
    if (length == 0 || length >= game.soundFont.size()) return;
    std::memcpy(game.soundFont.data(), text, length + 1);
}

void readAddedKey(const char* line) {
    for (const NumberKey& key : NumberKeys) {
        if (const char* text = valueOf(line, key.name)) readNumber(key, text);
    }
    if (const char* text = valueOf(line, SoundFontKey)) readSoundFont(text);
}

// Cuts the line end (either kind) off; false for a line too long for the buffer.
bool wholeLine(char* line, FILE* f) {
    size_t length = std::strlen(line);
    bool ended = length > 0 && line[length - 1] == '\n';
    if (!ended && !std::feof(f)) {
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {}
        return false;
    }
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
    return true;
}

// The key bindings are taken only when the file's set is whole, so they are gathered first.
void readAddedKeys(FILE* f) {
    std::rewind(f);
    KeyBindings read = defaultBindings();
    std::array<char, LineCapacity> line{};
    while (std::fgets(line.data(), LineCapacity, f)) {
        if (!wholeLine(line.data(), f)) continue;
        readAddedKey(line.data());
        readBindingLine(line.data(), read);
    }
    useReadBindings(read);
}

bool writeAddedKeys(FILE* f) {
    bool ok = true;
    for (const NumberKey& key : NumberKeys) ok = std::fprintf(f, "%s %d\n", key.name, game.*key.field) > 0 && ok;
    ok = std::fprintf(f, "%s %s\n", SoundFontKey, game.soundFont.data()) > 0 && ok;
    writeBindingLines(f);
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
        packClose(f);
        return;
    }
    for (const ConfigKey& key : ConfigKeys) {
        int value = 0;
        if (std::fscanf(f.disk, key.format, &value) == 1) game.*key.field = value;
    }
    readAddedKeys(f.disk);
    packClose(f);
    game.volume = steppedVolume(game.volume, 0);
}

bool writeConfig(const char* path) {
    ReplacingFile out(path, "w");
    bool ok = static_cast<bool>(out);
    for (const ConfigKey& key : ConfigKeys) ok = ok && std::fprintf(out.file, key.format, game.*key.field) > 0;
    ok = ok && writeAddedKeys(out.file);
    if (!ok || !out.commit()) {
        std::printf("I cannot read game.cfg for writing\n");
        showWriteFailure(game, "write game.cfg", path);
        return false;
    }
    return true;
}
