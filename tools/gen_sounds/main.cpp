// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the game's sound effects, data/sound/<name>.wav, from the recipes.
// Run by the build as `gen_sounds GAME_DIR SOURCE_DIR`.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/gen_sounds/recipes.h"
#include "tools/gen_sounds/wav_writer.h"

// Turns each entry of Recipes into one 16-bit WAV file: render to floats, balance the loudness,
// write. The first failed write ends the run with status 1 and leaves the files already written in
// place.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_sounds GAME_DIR [SOURCE_DIR]\n");
        return 1;
    }
    std::filesystem::path folder = std::filesystem::path(argv[1]) / "data" / "sound";
    // Taking an error code keeps a filesystem failure from throwing; a folder that could not be
    // made shows up below as a failed write.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const Recipe& recipe : Recipes) {
        std::vector<int16_t> samples =
            balanceLoudness(renderRecipe(recipe, WavSampleRate), recipe.loudnessDb, WavSampleRate);
        std::string path = (folder / (std::string(recipe.name) + ".wav")).string();
        if (!writeWav(path.c_str(), samples)) {
            std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
