// SPDX-License-Identifier: GPL-3.0-or-later
// game.cfg: every line read on its own wherever it stands, each value brought into its
// range, defaults kept, every line written back (lines of other versions too).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "play/config.h"
#include "play/game_state.h"
#include "play/key_bindings.h"
#include "play/keys.h"

namespace {
namespace fs = std::filesystem;

// Gives each test its own directory, named after the process and the test, so tests running side
// by side do not share a game.cfg. SetUp resets `game` but not the global `keyBindings`, so a test
// that compares bindings has to put them in a known state itself.
struct ConfigTest : ::testing::Test {
    fs::path dir;
    std::string path;
    void SetUp() override {
        game = GameState{};
        dir = fs::temp_directory_path() / ("qz_config_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        path = (dir / "game.cfg").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // readConfig opens the file. Binary mode keeps "\r\n" and "\n" exactly as the case spells
    // them.
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string read() {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// One file text and the values expected from it. SHOW_FPS has no column; the test works it out
// from the case name.
struct ReadCase {
    const char* name;
    const char* file;
    int fullscreen, colorDepth, playDemo, playerFigure, musicOn, volume;
};

// A key without a usable line is expected at 0, or 16 for the colour depth. So "VOLUME 5 and more"
// gives volume 0, not 5, while "VOLUME 500" is a good number and is clamped to 100.
const ReadCase ReadCases[] = {
    {"AllSeven", "FULLSCREEN 1\nCOLOR_DEPTH 32\nSHOW_FPS 1\nPLAY_DEMO 1\nPLAYER 1\nMUSIC 1\nVOLUME 55\n", 1, 32, 1, 1, 1, 55},
    {"OnlyVolume", "VOLUME 40\n", 0, 16, 0, 0, 0, 40},
    // Once read only in table order, by one scan over the whole file: a key out of order, a
    // missing key or garbage after a value hid every key after it.
    {"FullscreenAfterVolume", "VOLUME 40\nFULLSCREEN 1\n", 1, 16, 0, 0, 0, 40},
    {"AMissingKeyHidesNothing", "SHOW_FPS 0\nPLAYER 1\nMUSIC 1\nVOLUME 70\n", 0, 16, 0, 1, 1, 70},
    {"GarbageSpoilsOnlyItsOwnLine", "FULLSCREEN 1x\nMUSIC 1\nVOLUME 5 and more\nPLAYER 1\n", 0, 16, 0, 1, 1, 0},
    {"EveryValueIsClamped", "FULLSCREEN 7\nCOLOR_DEPTH -16\nPLAY_DEMO -1\nPLAYER -3\nMUSIC 2\n", 1, 16, 0, 0, 1, 0},
    {"WindowsLineEnds", "FULLSCREEN 1\r\nCOLOR_DEPTH 24\r\nSHOW_FPS 0\r\nPLAY_DEMO 0\r\nPLAYER 1\r\nMUSIC 0\r\nVOLUME 9\r\n", 1, 24, 0, 1, 0, 9},
    {"VolumeAboveTheRangeIsClamped", "VOLUME 500\n", 0, 16, 0, 0, 0, 100},
    {"TheLargestVolumeIsClamped", "VOLUME 2147483647\n", 0, 16, 0, 0, 0, 100},
    {"NegativeVolumeIsClamped", "VOLUME -2147483648\n", 0, 16, 0, 0, 0, 0},
};
}  // namespace

TEST_F(ConfigTest, ReadsEveryLineOnItsOwnAndClampsItsValue) {
    for (const ReadCase& c : ReadCases) {
        SCOPED_TRACE(c.name);
        // Without this reset a value read for one row could make the next row pass.
        game = GameState{};
        write(c.file);
        readConfig(path.c_str());
        EXPECT_EQ(game.fullscreen, c.fullscreen);
        EXPECT_EQ(game.colorDepth, c.colorDepth);
        // AllSeven is the one row that sets SHOW_FPS to 1, so a new row that does so needs this
        // line changed. The std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(game.showFps, c.name == std::string("AllSeven") ? 1 : 0);
        EXPECT_EQ(game.playDemo, c.playDemo);
        EXPECT_EQ(game.playerFigure, c.playerFigure);
        EXPECT_EQ(game.musicOn, c.musicOn);
        EXPECT_EQ(game.volume, c.volume);
    }
}

// A missing file is not treated like an empty one: volume 60 and music on are expected here,
// whereas a file that merely lacks those lines gives 0 for both.
TEST_F(ConfigTest, MissingFileStartsWithSoundAndMusicOnAndSaysSo) {
    // Set to 1 first, so that the 0 expected below proves the read puts the default back.
    game.showFps = 1;
    ::testing::internal::CaptureStdout();
    readConfig((dir / "absent.cfg").string().c_str());
    // The message says game.cfg although the path given ends in absent.cfg: its text is fixed.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "I cannot read game.cfg\n");
    EXPECT_EQ(game.showFps, 0);
    EXPECT_EQ(game.colorDepth, 16);
    EXPECT_EQ(game.volume, 60);
    EXPECT_EQ(game.musicOn, 1);
}

TEST_F(ConfigTest, WritesTheSevenLinesThenTheAddedOnesThatReadBack) {
    game.fullscreen = 1, game.playerFigure = 1, game.musicOn = 1, game.volume = 73;
    game.fpsLimit = 0, game.scale = 3, game.showClock = 1;
    // The spaces check that the whole rest of the line is taken as the path, not just its first
    // word.
    std::snprintf(game.soundFont.data(), game.soundFont.size(), "/home/me/My Fonts/piano.sf2");
    // The bindings are global and may have been changed by an earlier test, and the exact text
    // below includes them.
    keyBindings = defaultBindings();
    ASSERT_TRUE(writeConfig(path.c_str()));
    // Compares the whole file, so the order of the lines is pinned as well as their values. In the
    // KEY lines a second number of 0 means no second key, and 1025 is PositionBase + 25, the
    // default second key for up.
    EXPECT_EQ(read(),
              "FULLSCREEN 1\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 1\nMUSIC 1\nVOLUME 73\n"
              "FPS_LIMIT 0\nSCALE 3\nCLOCK 1\nSOUNDFONT /home/me/My Fonts/piano.sf2\n"
              "KEY_UP 273 1025\nKEY_DOWN 274 1039\nKEY_LEFT 276 1038\nKEY_RIGHT 275 1040\n"
              "KEY_RESTART 1027 0\nKEY_HELP 282 0\n");
    // The write goes through a side file with this suffix, and none may be left behind after a
    // success.
    EXPECT_FALSE(fs::exists(path + ".new"));
    // Clears the values in memory, so what is checked below can only have come from the file.
    game = GameState{};
    readConfig(path.c_str());
    EXPECT_EQ(game.volume, 73);
    EXPECT_EQ(game.musicOn, 1);
    EXPECT_EQ(game.fpsLimit, 0);
    EXPECT_EQ(game.scale, 3);
    EXPECT_EQ(game.showClock, 1);
    EXPECT_STREQ(game.soundFont.data(), "/home/me/My Fonts/piano.sf2");
}

namespace {
// Player, music and volume differ from the 0 that a missing line gives, so a test can tell that
// these lines were really read.
constexpr const char* OldSeven = "FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 1\nMUSIC 1\nVOLUME 20\n";

// `file` is a std::string because most rows are joined from OldSeven and further lines.
struct AddedCase {
    const char* name;
    std::string file;
    int fpsLimit, scale;
    const char* soundFont;
};
}  // namespace

// The added keys follow another rule than the old seven: a value out of range is dropped and the
// default stays, with no clamping. FPS_LIMIT 100000 gives 60, not the ceiling, and SCALE 5 gives
// 0. FPS_LIMIT 0 is a good value and means no limit.
TEST_F(ConfigTest, AddedKeysKeepTheirDefaultsUnlessALineGivesAGoodValue) {
    // Serves both as a font path that is too long and as an unknown line. In both rows a SCALE
    // line follows, to show that the rest of an overlong line does not swallow or spoil the next
    // one.
    const std::string tooLong(400, 'x');
    const AddedCase cases[] = {
        {"OldSevenLineFile", OldSeven, 60, 0, DefaultSoundFont},
        {"AllGiven", std::string(OldSeven) + "FPS_LIMIT 144\nSCALE 2\nSOUNDFONT /a/b.sf2\n", 144, 2, "/a/b.sf2"},
        {"UnlimitedFrames", std::string(OldSeven) + "FPS_LIMIT 0\n", 0, 0, DefaultSoundFont},
        {"AnyOrderAndWindowsLineEnds", std::string(OldSeven) + "SCALE 4\r\nFPS_LIMIT 30\r\n", 30, 4, DefaultSoundFont},
        {"FpsBelowTheFloor", std::string(OldSeven) + "FPS_LIMIT 5\n", 60, 0, DefaultSoundFont},
        {"FpsAboveTheCeiling", std::string(OldSeven) + "FPS_LIMIT 100000\n", 60, 0, DefaultSoundFont},
        {"FpsNegative", std::string(OldSeven) + "FPS_LIMIT -60\n", 60, 0, DefaultSoundFont},
        {"FpsNotANumber", std::string(OldSeven) + "FPS_LIMIT fast\nSCALE 2x\n", 60, 0, DefaultSoundFont},
        {"FpsHugeNumber", std::string(OldSeven) + "FPS_LIMIT 99999999999999999999\n", 60, 0, DefaultSoundFont},
        {"ScaleOutOfRange", std::string(OldSeven) + "SCALE 5\n", 60, 0, DefaultSoundFont},
        {"ScaleNegative", std::string(OldSeven) + "SCALE -1\n", 60, 0, DefaultSoundFont},
        {"EmptySoundFont", std::string(OldSeven) + "SOUNDFONT \n", 60, 0, DefaultSoundFont},
        {"SoundFontTooLong", std::string(OldSeven) + "SOUNDFONT /" + tooLong + "\nSCALE 1\n", 60, 1, DefaultSoundFont},
        {"OverlongUnknownLineThenAKey", std::string(OldSeven) + tooLong + "\nSCALE 2\n", 60, 2, DefaultSoundFont},
        {"UnknownLinesIgnored", std::string(OldSeven) + "WIDESCREEN 1\nSCALEX 3\n# note\nSCALE 2\n", 60, 2, DefaultSoundFont},
        {"LastLineWithoutLineEnd", std::string(OldSeven) + "SCALE 3", 60, 3, DefaultSoundFont},
        {"AddedKeysWithoutTheOldOnes", "SCALE 2\nFPS_LIMIT 120\n", 120, 2, DefaultSoundFont},
    };
    for (const AddedCase& c : cases) {
        SCOPED_TRACE(c.name);
        game = GameState{};
        write(c.file);
        readConfig(path.c_str());
        EXPECT_EQ(game.fpsLimit, c.fpsLimit);
        EXPECT_EQ(game.scale, c.scale);
        // Compares the text up to the terminator, since the font path is kept in a fixed character
        // buffer.
        EXPECT_STREQ(game.soundFont.data(), c.soundFont);
    }
}

// The reverse of the test above: here the added lines are present and the old keys must still read
// as 1, 1 and 20.
TEST_F(ConfigTest, TheAddedLinesLeaveTheOldKeysAsTheyRead) {
    write(std::string(OldSeven) + "FPS_LIMIT 30\nSCALE 2\nSOUNDFONT /x.sf2\n");
    readConfig(path.c_str());
    EXPECT_EQ(game.playerFigure, 1);
    EXPECT_EQ(game.musicOn, 1);
    EXPECT_EQ(game.volume, 20);
}

TEST_F(ConfigTest, FailedWriteKeepsThePreviousFile) {
    write("VOLUME 12\n");
    // A directory already standing at the side file's path makes opening it for writing fail,
    // without depending on file permissions.
    fs::create_directories(path + ".new");  // the new file cannot be created
    // Differs from the 12 on disk, so a write that touched the old file would show.
    game.volume = 99;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(writeConfig(path.c_str()));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "I cannot read game.cfg for writing\n");
    EXPECT_EQ(read(), "VOLUME 12\n");
}

// Covers a plain letter, a key position that another action already holds, and a named key.
TEST_F(ConfigTest, RemappedKeysSurviveAWriteAndARead) {
    keyBindings = defaultBindings();
    keyBindings.rebind(Action::Up, 'i');
    keyBindings.rebind(Action::Restart, PositionBase + 40);  // D's position: right takes R in exchange
    keyBindings.rebind(Action::Help, Key::Space);
    // The copy is taken after all three rebinds, so it includes the exchange that the second one
    // caused.
    KeyBindings remapped = keyBindings;
    ASSERT_TRUE(writeConfig(path.c_str()));
    // Back to the defaults, so that equality below has to come from the file.
    keyBindings = defaultBindings();
    readConfig(path.c_str());
    EXPECT_EQ(keyBindings.keys, remapped.keys);
    // Restart's old position, 27, is now the second key for right. Checking it by number pins the
    // exchange itself, which comparing two copies would not.
    EXPECT_EQ(keyBindings.keys[Action::Right][1], PositionBase + 27);
}

// A refused KEY line must give the default keys, not whatever was bound before the read. Just the
// two keys for up are compared, and isSound covers the set as a whole. In AKeyBoundTwice, 274 is
// already the default first key for down, so the line for up is refused.
TEST_F(ConfigTest, BindingLinesThatCannotBeTrustedLeaveTheDefaults) {
    const std::string seven = "FULLSCREEN 0\nCOLOR_DEPTH 16\nSHOW_FPS 0\nPLAY_DEMO 0\nPLAYER 0\nMUSIC 1\nVOLUME 5\n";
    struct Case {
        const char* name;
        const char* lines;
        int32_t up0, up1;
    } cases[] = {
        {"OnlyTheSeven", "", Key::Up, PositionBase + 25},
        {"OneChanged", "KEY_UP 105 0\n", 105, NoKey},
        {"UnknownLinesSkipped", "FPS_LIMIT 60\nKEY_JUMP 1 2\nKEY_UP 105 273\n", 105, Key::Up},
        {"AKeyBoundTwice", "KEY_UP 274 0\n", Key::Up, PositionBase + 25},
        {"NoFirstKey", "KEY_UP 0 273\n", Key::Up, PositionBase + 25},
        {"CodesOutOfRange", "KEY_UP 999 0\nKEY_DOWN -5 0\nKEY_LEFT 1256 0\n", Key::Up, PositionBase + 25},
        // Keys the controls page refuses: bound to a move, Return walked the menus.
        {"KeysThatKeepTheirMeaning", "KEY_UP 13 0\nKEY_DOWN 27 0\nKEY_LEFT 291 0\nKEY_RIGHT 306 0\n", Key::Up,
         PositionBase + 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(seven + c.lines);
        // Moves up away from its default before each read, so that a read which left the bindings
        // alone would fail the rows expecting defaults.
        keyBindings.rebind(Action::Up, 'x');
        ::testing::internal::CaptureStdout();
        readConfig(path.c_str());
        ::testing::internal::GetCapturedStdout();
        // A bad KEY line must not disturb the seven old values in the same file.
        EXPECT_EQ(game.volume, 5);
        EXPECT_EQ(keyBindings.keys[Action::Up][0], c.up0);
        EXPECT_EQ(keyBindings.keys[Action::Up][1], c.up1);
        EXPECT_TRUE(keyBindings.isSound());
    }
}

// A NUL byte once ended the scan, and the keys after it read as 0.
TEST_F(ConfigTest, ANulByteSpoilsOnlyItsOwnLine) {
    // The length is given because a string built from the bare literal would end at the NUL. The
    // 46 counts every byte, the NUL included, and has to change with the text.
    write(std::string("FULLSCREEN 1\nCOLOR_\0DEPTH 24\nMUSIC 1\nVOLUME 5\n", 46));
    readConfig(path.c_str());
    EXPECT_EQ(game.fullscreen, 1);
    // The default, not 24: the NUL splits the key's name, so that line is not recognised, while
    // the lines after it still count.
    EXPECT_EQ(game.colorDepth, 16);
    EXPECT_EQ(game.musicOn, 1);
    EXPECT_EQ(game.volume, 5);
}

// Lines of another version of the game come back after the game's own; negative values
// are written back brought into range.
TEST_F(ConfigTest, LinesItDoesNotKnowAreWrittenBackAndValuesInRange) {
    // The unknown line and the note stand between two known lines, so finding them at the end
    // shows that they were moved there.
    write("VOLUME -5\nFUTURE_KEY 3\n# a note\nPLAYER 9\n");
    readConfig(path.c_str());
    ASSERT_TRUE(writeConfig(path.c_str()));
    std::string text = read();
    // The clamped values are looked for in the written text, -5 as 0 and 9 as 1, so the file
    // itself is put right and not just the values in memory.
    EXPECT_NE(text.find("VOLUME 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PLAYER 1\n"), std::string::npos) << text;
    // Compares the exact tail of the file: both unknown lines, unchanged, in their first order and
    // with nothing after them.
    EXPECT_EQ(text.substr(text.size() - std::string("FUTURE_KEY 3\n# a note\n").size()), "FUTURE_KEY 3\n# a note\n");
}
