// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's frames: input to actions page by page, the test-play in the real cave
// (frames of its own while it runs), and the way back to the main menu or into a cave
// of MY CAVES.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "editor/editor.h"
#include "editor/editor_draw.h"
#include "editor/editor_session.h"
#include "editor/editor_solve.h"
#include "editor/test_play.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "level/cave_object.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/player.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_actions.h"
#include "music/music_player.h"
#include "play/cave_screen.h"
#include "play/current_level.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/input.h"
#include "play/keys.h"
#include "play/quit_request.h"
#include "play/test_events.h"
#include "record/recording.h"
#include "record/watch.h"
#include "sim/crystal_supply.h"

namespace {
constexpr uint32_t EditorFrameWait = 10;  // ms between editor frames: nothing there moves fast
constexpr int LeftButton = 1, MiddleButton = 2, RightButton = 3, WheelUp = 4, WheelDown = 5;
constexpr int FindingsPage = 5;
constexpr int ListPage = 10;
constexpr int MaxCrystals = 999;
constexpr int GraphicSets = 3;
constexpr int TenCrystals = 10;
enum SettingsField { TitleField, CrystalsField, TimeField, GraphicField, MusicField, HelpIconField, HelpField, FieldCount };

bool ctrl(SDLMod mod) { return (mod & KMOD_CTRL) != 0; }

int clampTo(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// The second corner of a selection being made follows the cursor.
void followCursor(EditorSession& s) {
    if (!s.selectingCorner) return;
    s.selCol1 = s.cursorCol;
    s.selRow1 = s.cursorRow;
}

void moveCursor(EditorSession& s, int dc, int dr) {
    s.cursorCol = clampTo(s.cursorCol + dc, 0, GridColumns - 1);
    s.cursorRow = clampTo(s.cursorRow + dr, 0, GridRows - 1);
    followCursor(s);
}

void stepPalette(EditorSession& s, int step) {
    int i = paletteIndexOf(s.chosen);
    s.chosen = Palette[((i + step) % PaletteSize + PaletteSize) % PaletteSize].byte;
}

// Keys 1 to 5 step through the palette's groups in their order: figures, earth, loose
// things, devices, walls.
void nextOfGroup(EditorSession& s, PaletteGroup group) {
    int from = paletteIndexOf(s.chosen);
    for (int step = 1; step <= PaletteSize; ++step) {
        int i = ((from < 0 ? 0 : from) + step) % PaletteSize;
        if (Palette[i].group != group) continue;
        s.chosen = Palette[i].byte;
        return;
    }
}

// ---------------------------------------------------------------------------
// Test-play: the cave as it stands, in the real game's world step, one step a frame of
// 20 ms, recorded as every play is, so its keys replay exactly. Escape gives the editor
// back its cave.

constexpr const char* ProofComment = "# proven by a test-play in the editor\n";
constexpr std::size_t ProofTextSize = 512 * 1024;  // a full recording's runs fit

void testPlayCompleted(EditorSession& s, const std::string& played, const Recording& recording) {
    std::string text(ProofTextSize, '\0');
    long length = recording.full ? -1 : recording.write(text.data(), text.size(), ProofComment);
    if (length < 0) return s.say("COMPLETED, TOO LONG TO KEEP");
    text.resize(static_cast<std::size_t>(length));
    s.testPlayCompleted(played, text);
}

// While the miner lies dead the play waits for a rewind or for Escape, as the game's
// game-over menu offers both.
constexpr const char* DiedLine = "THE MINER DIED: BACKSPACE REWINDS, ESC LEAVES";
constexpr int DiedLineX = 16, DiedLineY = 284, DiedBandTop = DiedLineY - 4, DiedBandHeight = 40;
constexpr uint8_t BandRed = 16, BandGreen = 16, BandBlue = 28;  // the editor's panels

void drawTestPlayFrame(bool dead) {
    clearScreen();
    drawGameCave();
    if (dead) {
        fillScreenRect(0, DiedBandTop, game.screenWidth, DiedBandHeight, BandRed, BandGreen, BandBlue);
        drawText(DiedLineX, DiedLineY, "%s", DiedLine);
    }
    flipScreen();
}

// True once the next step is due, which it then counts as taken.
bool stepDue(uint32_t& last) {
    if (currentTicks() - last < StepLength) return false;
    last += StepLength;
    if (currentTicks() - last > StepLength * 5) last = currentTicks();  // a stall is not caught up
    return true;
}

uint32_t editorFrames = 0;  // for the test's "frame N" answers

bool testPlayEvents() {
    bool asked = takeFrameRequest();
    SDL_Event event;
    bool leave = false;
    while (SDL_PollEvent(&event)) {
        handleInputEvent(event);
        if (event.type != SDL_KEYDOWN) continue;
        if (event.key.keysym.sym == SDLK_ESCAPE) leave = true;
        if (event.key.keysym.sym == SDLK_F10) requestQuit();
    }
    if (asked) answerFrameRequest(++editorFrames);
    // A way out of the game leaves the test-play first: the editor asks about unsaved changes.
    return leave || quitRequested();
}

// The cave with its only start on the cursor's cell: a test-play from there proves nothing.
std::string caveStartingAtCursor(const EditorSession& s) {
    EditorCave from = s.cave;
    for (uint8_t& cell : from.grid)
        if (cell == StartCellChar) cell = EmptyCellChar;
    from.grid[cellIndex(s.cursorCol, s.cursorRow)] = StartCellChar;
    return writeEditorCave(from);
}

// The running test-play: while it runs, its frames take the editor's place.
struct TestPlayRun {
    bool running = false;
    std::string text;  // what is played, and proven when completed from the start
    bool fromCursor = false;
    uint32_t lastStep = 0;
};
TestPlayRun& testPlayRun() {
    static TestPlayRun run;  // one test-play at a time
    return run;
}

// One frame of a test-play: its input, and once a step is due a rewind on Backspace, else
// one step unless the miner is dead, and the picture. False once it is over.
bool testPlayFrame(EditorSession& s, TestPlayRun& run) {
    if (testPlayEvents()) {
        testEvent("test-play left");
        if (currentOutcome() == PlayOutcome::Dead)
            s.say(gameCaveOutOfTime() ? "OUT OF TIME: TRY AGAIN" : "THE MINER DIED: TRY AGAIN");
        return false;
    }
    if (!stepDue(run.lastStep)) return true;
    bool dead = currentOutcome() == PlayOutcome::Dead;
    // While Backspace is held the cave stands between its rewinds, as the game holds it.
    bool rewinding = rewindTestPlayOnBackspace(currentTicks()) || game.keys[Key::Backspace] != 0;
    if (!rewinding && !dead) {
        PlayOutcome outcome = testPlayStep(heldKeyBits());
        if (outcome == PlayOutcome::Solved) {
            if (run.fromCursor) s.say("COMPLETED FROM THE CURSOR: NO PROOF");
            else testPlayCompleted(s, run.text, testPlayRecording());
            testEvent("test-play completed");  // once the proof is on the disk
            return false;
        }
        if (outcome == PlayOutcome::Dead) testEvent(gameCaveOutOfTime() ? "test-play out-of-time" : "test-play died");
    }
    drawTestPlayFrame(currentOutcome() == PlayOutcome::Dead);
    return true;
}

void beginTestPlay(EditorSession& s, bool fromCursor) {
    TestPlayRun& run = testPlayRun();
    s.keepAutosave();
    run.fromCursor = fromCursor;
    run.text = fromCursor ? caveStartingAtCursor(s) : s.testPlayText();
    const char* file = s.caveIndex >= 0 ? s.caves.caves[s.caveIndex].file.data() : "";
    startTestPlay(run.text, file);
    testEvent("test-play start");
    run.lastStep = currentTicks();
    run.running = true;
}

// After the test-play's last frame the editor's pages come back.
void finishTestPlay(EditorSession& s) {
    testPlayRun().running = false;
    endTestPlay();
    stopMusic();
    game.dropPlayer();
    game.keys = {};
    restartClock();
    s.previewStale = true;
}

// ---------------------------------------------------------------------------
// MY CAVES and the copy chooser

void playFromMyCaves(EditorSession& s) {
    // With an empty list the cursor is 0 and so is the count, so this also stops a play when there
    // is nothing to choose.
    if (s.listCursor >= s.caves.count) return;
    if (!s.caves.caves[s.listCursor].readable) return s.say("THIS CAVE CANNOT BE READ");
    // Nothing starts here: runEditor sees leave, tidies up and then starts the cave from
    // playIndex.
    s.playIndex = s.listCursor;
    s.leave = true;
}

// With Ctrl: Up and Down move the cave in the pack's order, D duplicates it.
void onMyCavesControlKey(EditorSession& s, SDLKey key) {
    int step = key == SDLK_UP ? -1 : key == SDLK_DOWN ? 1 : 0;
    if (step != 0) {
        if (s.caves.moveEntry(s.listCursor, step)) s.listCursor += step;
        else if (s.listCursor + step >= 0 && s.listCursor + step < s.caves.count) s.say("CANNOT WRITE MY CAVES: NOTHING CHANGED");
        return;
    }
    if (key != SDLK_d) return;
    int copy = s.caves.duplicate(s.listCursor);
    if (copy < 0) return s.say("CANNOT DUPLICATE: NOTHING CHANGED");
    s.listCursor = copy;
    s.say("DUPLICATED AS A NEW CAVE");
}

void onMyCavesKey(EditorSession& s, SDLKey key, SDLMod mod) {
    if (ctrl(mod)) return onMyCavesControlKey(s, key);
    switch (key) {
    case SDLK_UP: s.listCursor = std::max(0, s.listCursor - 1); break;
    case SDLK_DOWN: s.listCursor = std::max(0, std::min(s.caves.count - 1, s.listCursor + 1)); break;
    case SDLK_PAGEUP: s.listCursor = std::max(0, s.listCursor - ListPage); break;
    case SDLK_PAGEDOWN: s.listCursor = std::max(0, std::min(s.caves.count - 1, s.listCursor + ListPage)); break;
    case SDLK_n: s.newCave(); break;
    case SDLK_e:
    case SDLK_RETURN: s.openCave(s.listCursor); break;
    case SDLK_p: playFromMyCaves(s); break;
    case SDLK_w: s.watchBestRun(); break;
    case SDLK_t:
        s.packTyping = s.caves.pack;
        s.packField = 0;
        s.page = EditorPage::PackSettings;
        testEvent("editor-page pack");
        break;
    case SDLK_c:
        s.page = EditorPage::CopyChooser;
        testEvent("editor-page copy");
        break;
    case SDLK_x: s.exportCave(s.listCursor); break;
    case SDLK_i:
        s.loadShareFiles();
        s.page = EditorPage::ImportChooser;
        testEvent("editor-page import %d", s.shareFileCount);
        break;
    case SDLK_DELETE:
    case SDLK_d:
        if (s.listCursor < s.caves.count) s.page = EditorPage::ConfirmDelete;
        break;
    case SDLK_ESCAPE: s.leave = true; break;
    default: break;
    }
}

void onConfirmDeleteKey(EditorSession& s, SDLKey key) {
    if (key == SDLK_y) {
        bool shared = s.caves.sharedFile(s.listCursor);
        if (!s.caves.remove(s.listCursor)) s.say("CANNOT DELETE: NOTHING CHANGED");
        else s.say(shared ? "DELETED; ITS FILE STAYS FOR THE OTHER ENTRY" : "DELETED");
        s.listCursor = std::max(0, std::min(s.listCursor, s.caves.count - 1));
    }
    if (key == SDLK_y || key == SDLK_n || key == SDLK_ESCAPE) s.page = EditorPage::MyCavesList;
}

void onCopyChooserKey(EditorSession& s, SDLKey key) {
    switch (key) {
    case SDLK_UP: s.shippedCursor = std::max(0, s.shippedCursor - 1); break;
    case SDLK_DOWN: s.shippedCursor = std::min(s.shippedCount - 1, s.shippedCursor + 1); break;
    case SDLK_PAGEUP: s.shippedCursor = std::max(0, s.shippedCursor - 10); break;
    case SDLK_PAGEDOWN: s.shippedCursor = std::min(s.shippedCount - 1, s.shippedCursor + 10); break;
    case SDLK_RETURN: {
        // The count is tested first so that an empty list never indexes the shipped table.
        int index = s.shippedCount > 0 ? copyShippedLevel(s.caves, s.shipped[s.shippedCursor].file.data()) : -1;
        if (index < 0) return s.say("CANNOT COPY THIS LEVEL");
        // Puts the MY CAVES cursor on the copy, so the list shows it selected when the drawing
        // page is left.
        s.listCursor = index;
        s.openCave(index);
        break;
    }
    case SDLK_ESCAPE: s.page = EditorPage::MyCavesList; break;
    default: break;
    }
}

void onImportChooserKey(EditorSession& s, SDLKey key) {
    switch (key) {
    case SDLK_UP: s.shareCursor = std::max(0, s.shareCursor - 1); break;
    case SDLK_DOWN: s.shareCursor = std::max(0, std::min(s.shareFileCount - 1, s.shareCursor + 1)); break;
    case SDLK_PAGEUP: s.shareCursor = std::max(0, s.shareCursor - 10); break;
    case SDLK_PAGEDOWN: s.shareCursor = std::max(0, std::min(s.shareFileCount - 1, s.shareCursor + 10)); break;
    case SDLK_RETURN: s.importShareFile(s.shareCursor); break;
    case SDLK_ESCAPE: s.page = EditorPage::MyCavesList; break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Drawing the cave

void leaveDrawPage(EditorSession& s) {
    if (s.anchorCol >= 0 || s.teleporterCol >= 0 || s.hasSelection()) {
        s.anchorCol = s.teleporterCol = -1;
        s.clearSelection();
        return;
    }
    if (s.dirty && !s.leaveWarned) {
        s.leaveWarned = true;  // a second Escape leaves, and the changes are lost
        return s.say("UNSAVED! ESC AGAIN LEAVES");
    }
    if (s.leaveWarned) {
        s.messageUntil = 0;  // the warning is answered: the changes are given up
        s.discardChanges();
    }
    s.caves.load();
    s.page = EditorPage::MyCavesList;
    testEvent("editor-page mycaves");
}

bool onDrawControlKey(EditorSession& s, SDLKey key) {
    switch (key) {
    case SDLK_z: s.undo(); return true;
    case SDLK_y: s.redo(); return true;
    case SDLK_c: s.copySelection(); return true;
    case SDLK_x: s.cutSelection(); return true;
    case SDLK_v: s.pasteAtCursor(); return true;
    case SDLK_h: s.transformSelection(mirroredLeftRight); return true;
    case SDLK_j: s.transformSelection(mirroredUpDown); return true;
    case SDLK_r: s.transformSelection(turnedClockwise); return true;
    case SDLK_s:
        if (s.save()) testEvent("cave-saved %s", s.caves.caves[s.caveIndex].file.data());
        return true;
    default: return false;
    }
}

// Shift and an arrow move the selected region a cell.
bool onSelectionMoveKey(EditorSession& s, SDLKey key, SDLMod mod) {
    if (!s.hasSelection() || (mod & KMOD_SHIFT) == 0) return false;
    switch (key) {
    case SDLK_UP: s.moveSelection(0, -1); return true;
    case SDLK_DOWN: s.moveSelection(0, 1); return true;
    case SDLK_LEFT: s.moveSelection(-1, 0); return true;
    case SDLK_RIGHT: s.moveSelection(1, 0); return true;
    default: return false;
    }
}

void onDrawKey(EditorSession& s, SDLKey key, SDLMod mod) {
    if (ctrl(mod) && onDrawControlKey(s, key)) return;
    if (ctrl(mod) || onSelectionMoveKey(s, key, mod)) return;
    switch (key) {
    case SDLK_UP: moveCursor(s, 0, -1); break;
    case SDLK_DOWN: moveCursor(s, 0, 1); break;
    case SDLK_LEFT: moveCursor(s, -1, 0); break;
    case SDLK_RIGHT: moveCursor(s, 1, 0); break;
    case SDLK_SPACE:
    case SDLK_RETURN: s.applyTool(s.cursorCol, s.cursorRow, s.chosen); break;
    case SDLK_BACKSPACE: {
        EditorTool tool = s.tool;
        s.tool = EditorTool::Brush;
        s.applyTool(s.cursorCol, s.cursorRow, EmptyCellChar);
        s.tool = tool;
        break;
    }
    case SDLK_1:
    case SDLK_2:
    case SDLK_3:
    case SDLK_4:
    case SDLK_5: nextOfGroup(s, static_cast<PaletteGroup>(key - SDLK_1)); break;
    case SDLK_0: s.stepRecentElement(); break;
    case SDLK_b: s.tool = EditorTool::Brush; break;
    case SDLK_l: s.tool = EditorTool::Line; break;
    case SDLK_r: s.tool = EditorTool::Rectangle; break;
    case SDLK_q: s.tool = EditorTool::FilledBox; break;
    case SDLK_m:
        s.tool = EditorTool::Select;
        s.clearSelection();
        break;
    case SDLK_i: s.pickElement(s.cursorCol, s.cursorRow); break;
    case SDLK_f: s.tool = EditorTool::Fill; break;
    case SDLK_g: s.tool = EditorTool::Target; break;
    case SDLK_PAGEUP:
        if (s.showFindings) s.findingsFirst = std::max(0, s.findingsFirst - FindingsPage);
        else stepPalette(s, -1);
        break;
    case SDLK_PAGEDOWN:
        if (s.showFindings) s.findingsFirst = std::max(0, std::min(s.findings.count - 1, s.findingsFirst + FindingsPage));
        else stepPalette(s, 1);
        break;
    case SDLK_LEFTBRACKET: stepPalette(s, -1); break;
    case SDLK_RIGHTBRACKET: stepPalette(s, 1); break;
    case SDLK_TAB: s.page = EditorPage::Palette; break;
    case SDLK_o: s.page = EditorPage::Settings; break;
    case SDLK_c: s.showFindings = !s.showFindings; break;
    case SDLK_t: beginTestPlay(s, (mod & KMOD_SHIFT) != 0); break;
    case SDLK_v: solveEditedCave(s); break;
    case SDLK_ESCAPE: leaveDrawPage(s); break;
    default: break;
    }
}

// The results can lie outside the grid, so callers test them with insideGrid or pass them to a
// method that does.
void cellUnderMouse(int x, int y, int& col, int& row) {
    col = x / CellSize;
    row = y / CellSize;
}

void onDrawMouseDown(EditorSession& s, int button, int x, int y) {
    int strip = stripEntryAt(s, x, y);
    if (strip >= 0 && button == LeftButton) {
        s.chosen = Palette[strip].byte;
        return;
    }
    int col, row;
    cellUnderMouse(x, y, col, row);
    if (!insideGrid(col, row)) return;
    s.cursorCol = col;
    s.cursorRow = row;
    if (button == RightButton) {
        EditorTool tool = s.tool;
        s.tool = EditorTool::Brush;
        s.stroking = false;
        s.applyTool(col, row, EmptyCellChar);
        s.stroking = true;
        s.tool = tool;
        return;
    }
    if (button == MiddleButton) return s.pickElement(col, row);
    if (button != LeftButton) return;
    s.stroking = false;
    if (s.tool == EditorTool::Select) s.selectingCorner = false;  // a press starts a new selection
    s.applyTool(col, row, s.chosen);
    s.stroking = s.tool == EditorTool::Brush;
}

void onDrawMouseMove(EditorSession& s, int x, int y, Uint8 buttons) {
    int col, row;
    cellUnderMouse(x, y, col, row);
    if (!insideGrid(col, row) || stripEntryAt(s, x, y) >= 0) return;
    s.cursorCol = col;
    s.cursorRow = row;
    followCursor(s);
    if (!s.stroking) return;
    EditorTool tool = s.tool;
    s.tool = EditorTool::Brush;
    if (buttons & SDL_BUTTON(RightButton)) s.applyTool(col, row, EmptyCellChar);
    else if (buttons & SDL_BUTTON(LeftButton)) s.applyTool(col, row, s.chosen);
    s.tool = tool;
}

void onDrawMouseUp(EditorSession& s, int button, int x, int y) {
    s.stroking = false;
    int col, row;
    cellUnderMouse(x, y, col, row);
    // A drag selects the rectangle it spans; a click leaves the second corner to the next one.
    if (button == LeftButton && s.selectingCorner && (col != s.selCol0 || row != s.selRow0) && insideGrid(col, row))
        return s.applyTool(col, row, s.chosen);
    if (button != LeftButton || s.anchorCol < 0) return;
    if (col != s.anchorCol || row != s.anchorRow) s.finishShape(col, row, s.chosen);
}

// ---------------------------------------------------------------------------
// Palette and settings pages

void onPaletteKey(EditorSession& s, SDLKey key) {
    switch (key) {
    case SDLK_LEFT: stepPalette(s, -1); break;
    case SDLK_RIGHT: stepPalette(s, 1); break;
    case SDLK_UP: s.chosen = Palette[paletteEntryAbove(s.palette, paletteIndexOf(s.chosen), -1)].byte; break;
    case SDLK_DOWN: s.chosen = Palette[paletteEntryAbove(s.palette, paletteIndexOf(s.chosen), 1)].byte; break;
    case SDLK_RETURN:
    case SDLK_TAB:
    case SDLK_ESCAPE: s.page = EditorPage::Draw; break;
    default: break;
    }
}

void onPaletteClick(EditorSession& s, int x, int y) {
    int i = paletteEntryAt(s.palette, x, y);
    if (i < 0) return;
    s.chosen = Palette[i].byte;
    s.page = EditorPage::Draw;
}

bool isTyped(uint16_t unicode) { return unicode >= ' ' && unicode <= '~'; }

// Appends or deletes one character and returns whether the text changed. Keys without a printable
// ASCII character, such as the arrows, are ignored. Besides the caller's limit, room is kept for
// the terminator: with N = 8 the seventh character goes to text[6], the zero to text[7], and an
// eighth is refused.
template <size_t N>
bool typeInto(std::array<char, N>& text, SDLKey key, uint16_t unicode, size_t longest) {
    size_t length = std::strlen(text.data());
    if (key == SDLK_BACKSPACE) {
        if (length == 0) return false;
        text[length - 1] = '\0';
        return true;
    }
    if (unicode < ' ' || unicode > '~' || length >= longest || length + 1 >= N) return false;
    text[length] = static_cast<char>(unicode);
    text[length + 1] = '\0';
    return true;
}

void cycleMusic(EditorSession& s, int step) {
    // "No music" is one more place in the ring, before the first tune. With three tunes, a step on
    // from 2 gives 3 and wraps to -1, and a step back from -1 gives -2 and wraps to 2. A tune that
    // is not in the list counts as -1 too.
    int current = -1;  // -1: no music
    for (int i = 0; i < s.tuneCount; ++i)
        if (std::strcmp(s.tunes[i].data(), s.cave.music.data()) == 0) current = i;
    int next = current + step;
    if (next < -1) next = s.tuneCount - 1;
    if (next >= s.tuneCount) next = -1;
    s.cave.setMusic(next < 0 ? "" : s.tunes[next].data());
}

void cycleHelpIcon(EditorSession& s, int step) {
    int i = -1;
    for (int k = 0; k < PaletteSize; ++k)
        if (pictureFor(Palette[k].byte, 0) == s.helpIcon) i = k;
    // One round at most, so the loop ends with the icon unchanged if no entry has a picture above
    // 0.
    for (int tries = 0; tries < PaletteSize; ++tries) {
        i = (i + step + PaletteSize) % PaletteSize;
        int picture = pictureFor(Palette[i].byte, 0);
        if (picture > 0) {
            s.helpIcon = picture;
            return;
        }
    }
}

// Every change of a setting is one undo step, like a stroke of the brush.
void changeSetting(EditorSession& s, SDLKey key, uint16_t unicode) {
    int step = key == SDLK_LEFT ? -1 : key == SDLK_RIGHT ? 1 : key == SDLK_PAGEDOWN ? -TenCrystals : key == SDLK_PAGEUP ? TenCrystals : 0;
    EditorCave before = s.cave;
    switch (s.settingsField) {
    case TitleField:
        if (!typeInto(s.cave.title, key, unicode, LongestShownTitle) && isTyped(unicode))
            s.say("THE LEVEL LIST SHOWS 30 CHARACTERS OF A TITLE");
        break;
    case CrystalsField: s.cave.crystals = clampTo(s.cave.crystals + step, 0, MaxCrystals); break;
    case TimeField: s.cave.timeLimit = clampTo(s.cave.timeLimit + step, 0, LongestTimeLimit); break;
    case GraphicField:
        if (step != 0) s.cave.graphicSet = (s.cave.graphicSet + (step > 0 ? 1 : GraphicSets - 1)) % GraphicSets;
        break;
    case MusicField:
        if (step != 0) cycleMusic(s, step > 0 ? 1 : -1);
        break;
    case HelpIconField:
        if (step != 0) cycleHelpIcon(s, step > 0 ? 1 : -1);
        if (key == SDLK_RETURN) s.cave.addHelpIcon(s.helpIcon);
        break;
    case HelpField:
        if (key == SDLK_RETURN) {
            s.cave.addHelpText(s.helpTyping.data());
            s.helpTyping = {};
        } else if (key == SDLK_BACKSPACE && s.helpTyping[0] == '\0') {
            if (s.cave.helpCount > 0) --s.cave.helpCount;
        } else {
            if (!typeInto(s.helpTyping, key, unicode, LongestShownHelp) && isTyped(unicode))
                s.say("THE HELP SCREEN SHOWS 50 CHARACTERS OF A LINE");
        }
        break;
    default: break;
    }
    s.settingChanged(before, s.settingsField == TitleField && unicode > ' ' && unicode <= '~');
}

void onSettingsKey(EditorSession& s, SDLKey key, SDLMod mod, uint16_t unicode) {
    if (ctrl(mod)) {
        onDrawControlKey(s, key);
        return;
    }
    if (key == SDLK_UP || key == SDLK_DOWN || key == SDLK_ESCAPE) s.typingWord = false;
    switch (key) {
    case SDLK_UP: s.settingsField = (s.settingsField + FieldCount - 1) % FieldCount; break;
    case SDLK_DOWN: s.settingsField = (s.settingsField + 1) % FieldCount; break;
    case SDLK_ESCAPE: s.page = EditorPage::Draw; break;
    default: changeSetting(s, key, unicode); break;
    }
}

// The pack's title and author: typed, Return writes them into the list, Escape drops them.
void onPackKey(EditorSession& s, SDLKey key, uint16_t unicode) {
    switch (key) {
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_TAB: s.packField = 1 - s.packField; break;
    case SDLK_RETURN: s.savePack(); break;
    case SDLK_ESCAPE: s.page = EditorPage::MyCavesList; break;
    default: {
        auto& text = s.packField == 0 ? s.packTyping.title : s.packTyping.author;
        if (!typeInto(text, key, unicode, PackTextSize - 1) && isTyped(unicode))
            s.say("PLAY SHOWS 30 CHARACTERS OF EACH");
        break;
    }
    }
}

// ---------------------------------------------------------------------------

void onRestoreOfferKey(EditorSession& s, SDLKey key) {
    if (key == SDLK_r || key == SDLK_y) s.restoreAutosave();
    if (key == SDLK_d || key == SDLK_n) {
        s.discardChanges();
        s.page = EditorPage::MyCavesList;
    }
}

void onKey(EditorSession& s, const SDL_keysym& keysym) {
    if (keysym.sym == SDLK_F10) {
        requestQuit();  // asked about like the window's close button
        return;
    }
    switch (s.page) {
    case EditorPage::MyCavesList: onMyCavesKey(s, keysym.sym, keysym.mod); break;
    case EditorPage::ConfirmDelete: onConfirmDeleteKey(s, keysym.sym); break;
    case EditorPage::RestoreOffer: onRestoreOfferKey(s, keysym.sym); break;
    case EditorPage::CopyChooser: onCopyChooserKey(s, keysym.sym); break;
    case EditorPage::ImportChooser: onImportChooserKey(s, keysym.sym); break;
    case EditorPage::Draw: onDrawKey(s, keysym.sym, keysym.mod); break;
    case EditorPage::Palette: onPaletteKey(s, keysym.sym); break;
    case EditorPage::Settings: onSettingsKey(s, keysym.sym, keysym.mod, keysym.unicode); break;
    case EditorPage::PackSettings: onPackKey(s, keysym.sym, keysym.unicode); break;
    }
}

// The wheel is the arrow keys of the page: up and down through a list, through the
// palette, or a setting's value; a click picks a list entry, and one on the picked entry
// acts on it as Return does.
SDLKey wheelKey(EditorPage page, int button) {
    bool up = button == WheelUp;
    if (page == EditorPage::Settings || page == EditorPage::Draw) return up ? SDLK_RIGHT : SDLK_LEFT;
    return up ? SDLK_UP : SDLK_DOWN;
}

void onListClick(EditorSession& s, int y, int& cursor, SDLKey pick) {
    int entry = listEntryAt(s, y);
    if (entry < 0) return;
    if (entry != cursor) {
        cursor = entry;
        return;
    }
    SDL_keysym keysym{};
    keysym.sym = pick;
    onKey(s, keysym);
}

void onDialogClick(EditorSession& s, int x, int y, SDLKey first, SDLKey second) {
    int answer = dialogAnswerAt(x, y);
    SDL_keysym keysym{};
    keysym.sym = answer == 0 ? first : second;
    onKey(s, keysym);
}

void onMouseDown(EditorSession& s, int button, int x, int y) {
    if (button == WheelUp || button == WheelDown) {
        if (s.page == EditorPage::Draw) return stepPalette(s, button == WheelUp ? -1 : 1);
        SDL_keysym keysym{};
        keysym.sym = wheelKey(s.page, button);
        return onKey(s, keysym);
    }
    if (button != LeftButton && s.page != EditorPage::Draw) return;
    switch (s.page) {
    case EditorPage::Draw: onDrawMouseDown(s, button, x, y); break;
    case EditorPage::Palette: onPaletteClick(s, x, y); break;
    case EditorPage::MyCavesList: onListClick(s, y, s.listCursor, SDLK_e); break;
    case EditorPage::CopyChooser: onListClick(s, y, s.shippedCursor, SDLK_RETURN); break;
    case EditorPage::ImportChooser: onListClick(s, y, s.shareCursor, SDLK_RETURN); break;
    case EditorPage::ConfirmDelete: onDialogClick(s, x, y, SDLK_y, SDLK_n); break;
    case EditorPage::RestoreOffer:
        if (dialogAnswerAt(x, y) >= 0) onDialogClick(s, x, y, SDLK_r, SDLK_d);
        break;
    case EditorPage::Settings: {
        int field = settingsFieldAt(y);
        if (field >= 0) s.settingsField = field;
        break;
    }
    case EditorPage::PackSettings: {
        int field = settingsFieldAt(y);
        if (field == 0 || field == 1) s.packField = field;
        break;
    }
    }
}

// Events after the one that starts a test-play are the test-play's.
void pumpEvents(EditorSession& s) {
    SDL_Event event;
    while (!testPlayRun().running && SDL_PollEvent(&event)) {
        handleInputEvent(event);
        EditorPage page = s.page;
        switch (event.type) {
        case SDL_KEYDOWN: onKey(s, event.key.keysym); break;
        case SDL_MOUSEBUTTONDOWN: onMouseDown(s, event.button.button, event.button.x, event.button.y); break;
        case SDL_MOUSEBUTTONUP:
            if (s.page == EditorPage::Draw) onDrawMouseUp(s, event.button.button, event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (s.page == EditorPage::Draw) onDrawMouseMove(s, event.motion.x, event.motion.y, event.motion.state);
            break;
        default: break;
        }
        if (s.page != page && s.page == EditorPage::Draw) testEvent("editor-page draw");
    }
}

// Every way out of the game (F10, the window's close button, a termination signal) asks
// once while the cave has unsaved changes; asked again, the game ends and the autosave
// stays to be offered next time.
void answerQuitRequest(EditorSession& s) {
    if (!quitRequested()) return;
    if (s.dirty && !s.quitWarned) {
        clearQuitRequest();
        s.quitWarned = true;
        s.say("UNSAVED! CTRL+S SAVES, QUIT AGAIN TO LEAVE");
        testEvent("editor-unsaved quit");
        return;
    }
    game.quit = 1;
}

// A cave of MY CAVES played in the game: the pack's list is loaded like any other, so
// solving it marks it there and the game's own flow takes over.
int startMyCave(const EditorSession& s) {
    loadLevelList(CustomListFile);
    int index = -1;
    for (int i = 0; i < levelList.count; ++i)
        if (std::strcmp(levelList.entries[i].file, s.caves.caves[s.playIndex].file.data()) == 0) index = i;
    if (index < 0) return MenuId::Main;
    game.scenario = Scenario::MyCaves;  // a saved game comes back to this list
    if (s.watchOnLeave && !prepareWatch(index)) return MenuId::Main;
    game.levelIndex = index;
    game.givePlayer();
    startLevel(index);
    if (s.watchOnLeave) return MenuResult::CloseAll;  // a watched run starts past the help, as in PLAY
    return game.level() && game.level()->helpLineCount != 0 ? MenuId::GameHelp : MenuResult::CloseAll;
}
}  // namespace

namespace {
std::unique_ptr<EditorSession> session;

// A frame of the editor's pages. A test-play started by its input takes the next frame.
void editorPageFrame(EditorSession& s) {
    updateClock();
    bool asked = takeFrameRequest();
    pumpEvents(s);
    if (testPlayRun().running) {
        if (asked) answerFrameRequest(++editorFrames);
        return;
    }
    answerQuitRequest(s);
    s.keepAutosave();
    if (asked) answerFrameRequest(++editorFrames);
    if (s.page == EditorPage::Draw) refreshPreview(s);
    if (s.page == EditorPage::MyCavesList) s.refreshBestTimes();
    else s.timesStale = true;
    drawEditorPage(s);
    flipScreen();
}

int leaveEditor(const EditorSession& s) {
    releaseCurrentLevel();
    game.keys = {};
    game.mouseLeftDown = 0;
    restartClock();
    if (s.playIndex >= 0 && !game.quit) return startMyCave(s);
    return MenuId::Main;
}
}  // namespace

void startEditor() {
    session = std::make_unique<EditorSession>();
    EditorSession& s = *session;
    SDL_EnableUNICODE(1);
    s.caves.load();
    s.loadShippedLevels();
    s.loadTunes();
    s.loadShareFiles();
    releaseCurrentLevel();
    game.dropPlayer();
    game.keys = {};
    handleHeldBackInput();  // the key that opened the editor is let go here, not after it
    testEvent("editor-page mycaves");
    s.offerRestore();
}

bool editorFrame(int& result) {
    if (!session) return false;
    EditorSession& s = *session;
    TestPlayRun& run = testPlayRun();
    if (run.running) {
        if (!testPlayFrame(s, run)) finishTestPlay(s);
    } else if (solveRunning()) {
        solveFrame(s);
    } else if (!s.leave && !game.quit) {
        editorPageFrame(s);
    }
    if (run.running || (!s.leave && !game.quit)) return true;
    result = leaveEditor(s);
    session.reset();
    return false;
}

uint32_t restBeforeEditorFrame() {
    const TestPlayRun& run = testPlayRun();
    if (!run.running) return EditorFrameWait;
    uint32_t since = currentTicks() - run.lastStep;
    return since >= StepLength ? 0 : StepLength - since;
}
