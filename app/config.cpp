// Reading and writing game.cfg. Each key is scanned with its own format in table
// order, so a key is found only where it comes next in the file.
#include "app/config.h"

#include <array>
#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "app/key_bindings.h"
#include "app/notice.h"
#include "archive/file_functions.h"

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

constexpr int ExtraLineSize = 80;

// The lines after the seven settings, in any order: unknown ones are skipped, so a file
// written by a later version still reads.
void readExtraLines(std::FILE* file) {
    KeyBindings read = defaultBindings();
    char line[ExtraLineSize];
    while (std::fgets(line, sizeof line, file)) readBindingLine(line, read);
    useReadBindings(read);
}
}  // namespace

void readConfig(const char* path) {
    game.showFps = 0;
    PackFile f = packOpen(path, "r");
    if (!f.disk) {
        std::printf("I cannont read game.cfg\n");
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
    readExtraLines(f.disk);
    packClose(f);
}

bool writeConfig(const char* path) {
    std::string temp = std::string(path) + ".new";
    PackFile f = packOpen(temp.c_str(), "w");
    if (!f.disk) {
        std::printf("I cannont read game.cfg for writing\n");
        showNotice(game, "Could not write game.cfg");
        return false;
    }
    bool ok = true;
    for (const ConfigKey& key : ConfigKeys) ok = std::fprintf(f.disk, key.format, game.*key.field) > 0 && ok;
    writeBindingLines(f.disk);
    ok = packClose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        std::printf("I cannont read game.cfg for writing\n");
        showNotice(game, "Could not write game.cfg");
        return false;
    }
    return true;
}
