// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the game folder from where the program lies: beside it (portable), the installed
// data folder relative to it, or the compiled-in path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_folder.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

// Builds a scratch tree with several possible layouts and asks findGameFolder for each program
// folder in turn. A data folder beside the program wins, then the share folder relative to it,
// then the first listed path that holds the game; the installed flag is false only for the first
// kind.
TEST(GameFolder, FoundBesideTheProgramThenInstalledThenCompiledIn) {
    ScratchFolder scratch("qz_folder_");
    // The parent folders come first, because ofstream does not create them.
    auto touch = [&](const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    };
    fs::path root = scratch.dir;
    touch(root / "build/game/data/cells.txt");
    touch(root / "dist/game.dat");
    touch(root / "usr/share/games/quarzel/game.dat");
    fs::create_directories(root / "usr/bin");
    touch(root / "opt/quarzel/game.dat");
    fs::create_directories(root / "elsewhere/bin");

    GameFolder build = findGameFolder((root / "build/game").string(), {});
    EXPECT_EQ(build.path, (root / "build/game").string());
    EXPECT_FALSE(build.installed);
    EXPECT_FALSE(findGameFolder((root / "dist").string(), {}).installed);

    std::string opt = (root / "opt/quarzel").string(), nowhere = (root / "nowhere").string();
    // The opt path is also valid here, so this shows that the relative folder goes before the
    // listed ones.
    GameFolder installed = findGameFolder((root / "usr/bin").string(), {opt.c_str()});
    // Both sides are made canonical, so a result spelt with ".." still compares equal.
    EXPECT_EQ(fs::canonical(installed.path), fs::canonical(root / "usr/share/games/quarzel"));
    EXPECT_TRUE(installed.installed);

    GameFolder compiledIn = findGameFolder((root / "elsewhere/bin").string(), {nowhere.c_str(), opt.c_str()});
    EXPECT_EQ(compiledIn.path, opt);
    EXPECT_TRUE(compiledIn.installed);

    // An empty program folder and an empty listed path are both passed over, not taken as the
    // current folder.
    GameFolder withoutProc = findGameFolder("", {"", opt.c_str()});
    EXPECT_EQ(withoutProc.path, opt);
    EXPECT_EQ(findGameFolder((root / "elsewhere/bin").string(), {nowhere.c_str()}).path, "");
    EXPECT_EQ(findGameFolder("", {""}).path, "");
}
