// SPDX-License-Identifier: GPL-3.0-or-later
// Proofs hold only for the bytes they were played on, and a test-play writes nothing but
// its proof: the cave file, with every line the editor leaves alone, stays as it is. And
// the editor's undo steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/cave_proof.h"
#include "editor/editor_cave.h"
#include "editor/editor_session.h"
#include "editor/my_caves.h"
#include "editor/palette.h"
#include "level/player.h"
#include "record/record_file.h"
#include "record/recording.h"
#include "tests/support/cave_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_files.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* Keys = "40 R\n";

using qztest::readFile;
using qztest::writeFile;

// One step right of the start completes it; `keywords` go before CRYSTALS.
std::string oneStep(const std::string& keywords = "", int crystals = 1) {
    return caveText({"XXXXX", "XS1 X", "XXXXX"}, keywords, crystals, "One step");
}

std::string decorations(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += "DECO " + std::to_string(i % 18 + 1) + " 5 187 0\n";
    return lines;
}

struct ProofTest : ::testing::Test {
    ScratchFolder folder{"qz_proof_"};
    const char* cave = "data/level/custom/cave01.dat";

    // MY CAVES with the one cave `text`, opened in the editor.
    std::unique_ptr<EditorSession> open(const std::string& text) {
        writeFile(cave, text);
        writeFile(CustomListFile, std::string("0 ") + cave + " 0\nEND\n");
        auto s = std::make_unique<EditorSession>();
        s->caves.load();
        s->openCave(0);
        return s;
    }
};
}  // namespace

// Each way a proof can be wrong for the cave beside it shows unproven.
TEST_F(ProofTest, AProofHoldsOnlyForTheBytesItWasPlayedOn) {
    struct Case {
        const char* name;
        std::string caveNow;  // the cave file when asked
        std::string proof;
        bool proven;
    };
    std::string played = oneStep();
    const Case cases[] = {
        {"as played", played, makeProof(played, Keys), true},
        {"changed by hand after", oneStep("DEMO\n"), makeProof(played, Keys), false},
        {"one byte more", played + "\n", makeProof(played, Keys), false},
        {"keys that lose", played, makeProof(played, "40 L\n"), false},
        {"keys without a hash", played, Keys, false},
        {"a hash that lies", played, makeProof(oneStep("DEMO\n"), Keys), false},
        {"a proof that is not keys", played, makeProof(played, "what\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(cave, c.caveNow);
        writeFile("data/level/custom/cave01.txt", c.proof);
        EXPECT_EQ(isProven(cave), c.proven);
    }
}

// A save killed after the new cave is in place but before the old proof went: the old
// proof names other bytes and counts for nothing.
TEST_F(ProofTest, AnOldProofBesideAChangedCaveCountsForNothing) {
    std::string before = oneStep();
    writeFile(cave, before);
    ASSERT_TRUE(writeProof(cave, before, Keys));
    ASSERT_TRUE(isProven(cave));
    writeFile(cave, caveText({"XXXXX", "XS 1X", "XXXXX"}, "", 1, "One step"));
    EXPECT_TRUE(fs::exists("data/level/custom/cave01.txt"));
    EXPECT_FALSE(isProven(cave));
}

// A completed test-play of a saved cave writes its proof and nothing else: a cave with 60
// decorations and lines in its own order keeps every byte.
TEST_F(ProofTest, ACompletedTestPlayWritesOnlyTheProof) {
    std::string text = oneStep();
    text.insert(text.find("CRYSTALS"), decorations(60) + "RANDOM_GRAPHIC 2\n# my note\n");
    text += "after the end\n";
    auto s = open(text);
    ASSERT_EQ(s->page, EditorPage::Draw);
    ASSERT_EQ(s->testPlayText(), text);
    auto stamp = fs::last_write_time(cave);
    s->testPlayCompleted(s->testPlayText(), Keys);
    EXPECT_EQ(readFile(cave), text);
    EXPECT_EQ(fs::last_write_time(cave), stamp);
    EXPECT_TRUE(isProven(cave));
    EXPECT_TRUE(s->caves.caves[0].proven);

    // Saved again unchanged in the editor's own order, every line is still there.
    std::string written = writeEditorCave(s->cave);
    EXPECT_NE(written.find(decorations(60) + "RANDOM_GRAPHIC 2\n# my note\n"), std::string::npos);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), std::count(text.begin(), text.end(), '\n'));
    EXPECT_NE(written.find("CRYSTALS 1\nafter the end\n"), std::string::npos);
}

// A test-play of unsaved changes proves the cave only once exactly that is saved.
TEST_F(ProofTest, ATestPlayOfUnsavedChangesProvesOnSaving) {
    auto s = open(oneStep("", 1));
    s->beginChange();
    s->cave.paint(3, 3, '-');
    s->changed();
    std::string played = s->testPlayText();
    s->testPlayCompleted(played, Keys);
    EXPECT_FALSE(fs::exists("data/level/custom/cave01.txt"));
    EXPECT_EQ(readFile(cave), oneStep("", 1));
    ASSERT_TRUE(s->save());
    EXPECT_EQ(readFile(cave), played);
    EXPECT_TRUE(isProven(cave));
}

TEST_F(ProofTest, CrystalsZeroIsAFindingAndNeverProven) {
    auto s = open(oneStep("", 0));
    EXPECT_TRUE(s->findings.any());
    s->testPlayCompleted(s->testPlayText(), "1 -\n");
    EXPECT_FALSE(fs::exists("data/level/custom/cave01.txt"));
    EXPECT_FALSE(s->caves.caves[0].proven);
}

// Undo steps as a level maker thinks of them: a typed word, a whole stroke; an undo in the
// middle of a stroke ends it, so nothing painted after goes unrecorded.
TEST_F(ProofTest, UndoGoesBackAWordOrAStrokeAtATime) {
    auto s = open(oneStep());
    auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c) {
            EditorCave before = s->cave;
            size_t n = std::strlen(s->cave.title.data());
            s->cave.title[n] = *c;
            s->cave.title[n + 1] = '\0';
            s->settingChanged(before, *c != ' ');
        }
    };
    type(" two words");
    EXPECT_STREQ(s->cave.title.data(), "One step two words");
    s->undo();
    EXPECT_STREQ(s->cave.title.data(), "One step two ");
    s->undo();
    s->undo();
    EXPECT_STREQ(s->cave.title.data(), "One step ");

    s->stroking = false;
    s->applyTool(5, 5, '-');
    s->stroking = true;
    s->applyTool(6, 5, '-');
    s->undo();  // with the button still held
    EXPECT_EQ(s->cave.at(5, 5), ' ');
    EXPECT_FALSE(s->stroking);
    s->applyTool(7, 5, '-');  // the held button paints on: a stroke of its own
    s->undo();
    EXPECT_EQ(s->cave.at(7, 5), ' ');
    s->redo();
    EXPECT_EQ(s->cave.at(7, 5), '-');
    EXPECT_EQ(s->cave.at(5, 5), ' ');
}

TEST(EditorPaletteRows, UpAndDownStepOneRowOnScreen) {
    PaletteLayout layout = layOutPalette();
    for (int i = 0; i < PaletteSize; ++i) {
        int below = paletteEntryAbove(layout, i, 1), above = paletteEntryAbove(layout, i, -1);
        if (below != i) EXPECT_GT(layout.slots[below].y, layout.slots[i].y);
        if (above != i) EXPECT_LT(layout.slots[above].y, layout.slots[i].y);
        for (int j = 0; j < PaletteSize; ++j) {
            bool between = layout.slots[j].y > layout.slots[i].y && layout.slots[j].y < layout.slots[below].y;
            EXPECT_FALSE(below != i && between) << "entry " << j << " lies between " << i << " and " << below;
        }
    }
}

// The editor's MY CAVES page shows a cave's best run as PLAY does, read by the same lookup:
// kept, it shows and W watches it; missing or outdated, W says why and stays.
TEST_F(ProofTest, MyCavesShowsAndWatchesTheBestRunsPlayKept) {
    std::string text = oneStep();
    auto s = open(text);
    writeFile("data/level/custom/cave02.dat", oneStep("DEMO\n"));
    writeFile(CustomListFile, std::string("0 ") + cave + " 0\n0 data/level/custom/cave02.dat 0\nEND\n");
    s->caves.load();
    s->page = EditorPage::MyCavesList;
    auto run = std::make_unique<Recording>();
    run->begin(cave, false);
    for (int i = 0; i < 40; ++i) run->addStep(HeldKey::Right);
    char path[RecordPathSize], comments[RecordPathSize + 128];
    ASSERT_TRUE(recordPathFor(CustomListFile, cave, path, sizeof path));
    recordComments(cave, hashBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()), run->steps, "today",
                   comments, sizeof comments);
    ASSERT_TRUE(writeRecordFile(path, *run, comments));

    s->refreshBestTimes();
    EXPECT_EQ(s->bestTimes[0].state, RecordState::Kept);
    EXPECT_EQ(s->bestTimes[0].steps, 40);
    EXPECT_EQ(s->bestTimes[1].state, RecordState::Missing);
    s->listCursor = 1;
    s->watchBestRun();
    EXPECT_FALSE(s->leave);
    EXPECT_STREQ(s->message.data(), "NO BEST RUN OF THIS CAVE TO WATCH YET");
    s->listCursor = 0;
    s->watchBestRun();
    EXPECT_TRUE(s->leave && s->watchOnLeave);
    EXPECT_EQ(s->playIndex, 0);

    // Changed and saved, the cave has outgrown its best run: shown when the page comes back.
    s->leave = s->watchOnLeave = false;
    writeFile(cave, oneStep("DEMO\n"));
    s->refreshBestTimes();
    EXPECT_EQ(s->bestTimes[0].state, RecordState::Kept) << "read once, not every frame";
    s->timesStale = true;
    s->refreshBestTimes();
    EXPECT_EQ(s->bestTimes[0].state, RecordState::Outdated);
    s->watchBestRun();
    EXPECT_FALSE(s->leave);
}
