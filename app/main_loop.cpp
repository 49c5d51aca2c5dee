// SPDX-License-Identifier: GPL-3.0-or-later
// The game's spine: start-up in order, one frame loop, shut-down in order.
#include "app/main_loop.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/game_folder.h"
#include "app/intro.h"
#include "app/lost_notice.h"
#include "app/silence_notice.h"
#include "app/version.h"
#include "archive/archive.h"
#include "archive/player_files.h"
#include "gfx/animation.h"
#include "gfx/font.h"
#include "gfx/present.h"
#include "gfx/video.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/player.h"
#include "menu/editor_hook.h"
#include "menu/level_list.h"
#include "menu/menu.h"
#include "menu/menu_actions.h"
#include "menu/menu_control.h"
#include "menu/menu_options.h"
#include "menu/menu_screens.h"
#include "menu/record_screens.h"
#include "music/midi_output.h"
#include "play/cave_screen.h"
#include "play/config.h"
#include "play/current_level.h"
#include "play/doc_opener.h"
#include "play/game_cave.h"
#include "play/game_state.h"
#include "play/gamepad.h"
#include "play/hint_hook.h"
#include "play/input.h"
#include "play/key_bindings.h"
#include "play/keys.h"
#include "play/notice.h"
#include "play/quit_request.h"
#include "play/test_events.h"
#include "record/rewind.h"
#include "record/run_control.h"
#include "record/watch.h"
#include "sim/cave.h"
#include "sound/samples.h"
#include "sound/sound_play.h"
#include "sound/sound_system.h"

namespace {
constexpr const char* OutOfTimeCaption = "OUT OF TIME";

bool held(int key) { return game.keys[key] != 0; }

// The in-game help screen covers the whole cave, so the cave is not drawn behind it.
bool caveHidden() { return game.menu && (game.menu->id == MenuId::GameHelp || game.menu->id == MenuId::Help); }

// Data the game cannot show itself without: said in the window's caption, where no font is
// needed, in a notice and on standard output.
void tellUnreadable(const char* what) {
    std::array<char, 4096> folder{};
    if (!getcwd(folder.data(), folder.size())) folder[0] = '\0';
    std::array<char, NoticeTextSize> problem{};
    std::snprintf(problem.data(), problem.size(), "I cannot read %s in %s", what, folder.data());
    std::printf("%s\n", problem.data());
    showProblemInCaption(problem.data());
    showNotice(game, problem.data());
}

void initGameState() {
    game.quit = 0;
    game.fps = 0;
    game.cave->crystalsCollected = 0;
    game.levelIndex = 0;
    game.scenario = 0;
    // A table that names no picture it could load (garbage, or pictures gone) shows nothing.
    if (loadCellTable(CellTableFile) != 0 || sheetCount == 0) tellUnreadable(CellTableFile);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

constexpr float VolumeToGain = 0.01f;  // volume 0..100 as the sound system's gain 0..1

void applyVolume() {
    if (gameSound) gameSound->setVolume(static_cast<float>(game.volume) * VolumeToGain);
}

void startSound() {
    gameSound = new SoundSystem();
    gameSound->loadSampleList("data/sound.txt");
    applyVolume();
}

void releaseSound() {
    delete gameSound;
    gameSound = nullptr;
}

void changeVolume(FrameLoopState& loop, int delta) {
    game.volume = steppedVolume(game.volume, delta);
    applyVolume();
    testEvent("volume %d", game.volume);
    loop.volumeShownUntil = game.now + VolumeShownFor;
}

// A volume key steps at once when pressed, then about ten times a second while held,
// whatever the frame rate (once per frame, a fast machine ran through the range at once).
void stepVolumeWhileHeld(FrameLoopState& loop) {
    bool plus = held(Key::KeypadPlus) || held(Key::Plus) || held(Key::Equals);
    bool minus = held(Key::KeypadMinus) || held(Key::Minus);
    if (!plus && !minus) {
        loop.volumeKeyHeld = false;
        return;
    }
    if (loop.volumeKeyHeld && game.now < loop.volumeStepDue) return;
    loop.volumeKeyHeld = true;
    loop.volumeStepDue = game.now + VolumeStepEvery;
    if (plus) changeVolume(loop, +VolumeStep);
    if (minus) changeVolume(loop, -VolumeStep);
}

bool controlWith(int key) { return held(Key::LeftControl) && held(key); }

// Escape, P and Pause during play open the in-game menu (PAUSED) once per press; an open
// menu reads Escape itself. So does the window losing the focus: the cave must not run on
// unwatched.
void pauseOnKeyOrFocusLoss() {
    bool focusGone = takeFocusLoss();
    if (game.menu) return;
    constexpr int PauseKeys[] = {Key::Escape, Key::P, Key::Pause};
    bool pressed = false;
    for (int key : PauseKeys) pressed = pressed || held(key);
    if (!pressed && !(focusGone && game.level() && game.player())) return;
    openMenu(MenuId::InGame);
    if (pressed) waitMs(HotKeyWait);
    for (int key : PauseKeys) game.keys[key] = 0;
}

// F1 opens the key help over whatever is on screen, once per press.
void openHelpOnF1() {
    if (!held(Key::F1)) return;
    game.keys[Key::F1] = 0;
    openHelpOver();
}

// H asks for a hint while the cave is played, once per press.
void hintOnH() {
    if (!held(Key::H)) return;
    game.keys[Key::H] = 0;
    if (!game.menu) requestHint();
}

// R restarts the running cave; a restart throws away the attempt, so the first press only
// asks for a second one while its notice shows.
void restartOnR(FrameLoopState& loop) {
    if (!held(Key::R)) return;
    game.keys[Key::R] = 0;
    if (game.menu || !game.player() || !isListedLevel(game.levelIndex)) return;
    bool confirmed = loop.restartAskedAt != 0 && currentTicks() - loop.restartAskedAt < NoticeShownFor;
    if (!confirmed) {
        loop.restartAskedAt = currentTicks() | 1;  // never 0, which means "not asked"
        char key[KeyNameSize], text[NoticeTextSize];
        keyName(keyBindings.keys[Action::Restart][0], key);
        std::snprintf(text, sizeof text, "Press %s again to restart the cave", key);
        showNotice(game, text);
        return;
    }
    loop.restartAskedAt = 0;
    clearNotice();
    restartLevel();
}

// Ctrl+L repeats once per wait while held; a missing saved game changes nothing.
void loadOnControlL() {
    if (!controlWith(Key::L)) return;
    loadSavedGame();
    waitMs(HotKeyWait);
}

void endWatchedRun() {
    finishWatch();
    returnToLevelSelection(watchedEntry());
}

// The game-over menu says why the attempt ended when the time ran out: its caption is
// the menu file's own otherwise.
void openGameOverMenu() {
    openMenu(MenuId::GameOver);
    if (!gameCaveOutOfTime() || !game.menu || game.menu->id != MenuId::GameOver) return;
    std::snprintf(game.menu->items[0].text, sizeof game.menu->items[0].text, "%s", OutOfTimeCaption);
}

// While no menu is open the cave runs (recorded, or a best run watched); finishing it or
// dying opens the menu that follows. The verdict is the one every driver gives: a level
// finished in the step that killed the player is a death. A new best time is shown
// before the end of level.
void runCave() {
    if (!game.level() || game.menu) return;
    PlayFrame frame = runPlaySteps();
    if (frame == PlayFrame::WatchOver) endWatchedRun();
    if (frame != PlayFrame::Played) return;
    switch (currentOutcome()) {
    case PlayOutcome::Solved:
        testEvent("solved %d", game.levelIndex);
        markCompletedLevelSolved();
        openMenu(keepBestRun() ? MenuId::NewTopScore : levelEndMenu());
        break;
    case PlayOutcome::Dead:
        if (gameCaveOutOfTime()) testEvent("out-of-time %d", game.levelIndex);
        else testEvent("dead %d", game.levelIndex);
        playSample(Sample::PlayerDead);
        openGameOverMenu();
        break;
    case PlayOutcome::Running:
        break;
    }
    if (!game.menu) warnWhenBeyondCompletion();
}

// The open menus and the pointer on top; with neither menu nor level the main menu returns.
void drawMenusAndPointer() {
    if (game.menu) {
        drawMenus();
        drawRecordTexts();
        drawAnimation(Anim::MousePointer, game.mouseX, game.mouseY);
    } else if (!game.level()) {
        openMenu(MenuId::Main);
    }
}

void releasePlayer() {
    game.dropPlayer();
}

// Ctrl+S repeats once per wait while held, like every Control hot key.
void saveOnControlS() {
    if (!controlWith(Key::S)) return;
    saveRunningGame();
    waitMs(HotKeyWait);
}

// Ctrl+N: the crystals of the cave count as collected, so the completion check ends it.
// Tests only: a player's game never finishes a cave for them.
void completeOnControlN() {
    if (!testEventsOn() || !controlWith(Key::N) || !game.level()) return;
    game.cave->crystalsCollected = game.level()->crystalsNeeded;
    markPlayUnfair();
}

// After the intro, or at once without one.
void enterMainMenu() {
    if (playerFolders().nowhere) showNotice(game, NoPlayerFolderNotice);
    replaceCurrentLevel(MainLevelFile);
    openMenu(MenuId::Main);
}

// The intro's frames come before the main menu's, which opens as the intro ends.
bool runIntroFrame() {
    if (!introRunning()) return false;
    if (!introFrame()) enterMainMenu();
    return true;
}

// The main menu always has the backdrop cave behind it.
void loadBackdropBehindMainMenu() {
    if (game.menu && game.menu->id == MenuId::Main && !game.level()) replaceCurrentLevel(MainLevelFile);
}
}  // namespace

void measureFrameRate(FrameLoopState& loop) {
    ++loop.fpsFrames;
    uint32_t elapsed = game.now - loop.fpsSince;
    if (elapsed > FpsInterval) {
        game.fps = static_cast<int32_t>(loop.fpsFrames * 1000u / elapsed);
        if (game.fps < 1) game.fps = 1;
        loop.fpsSince = game.now;
        loop.fpsFrames = 0;
    }
}

void handleHotKeys(FrameLoopState& loop) {
    // Control keys act only while the cave is played; Ctrl+L (load the saved game) goes first.
    // A watched best run takes no keys: the first one ends it.
    if (stopWatchingOnKey()) endWatchedRun();
    openHelpOnF1();
    pauseOnKeyOrFocusLoss();
    restartOnR(loop);
    hintOnH();
    if (!game.menu) rewindOnBackspace();
    if (!game.menu) loadOnControlL();
    if (!game.menu) saveOnControlS();
    if ((held(Key::LeftAlt) || held(Key::RightAlt)) && held(Key::Return)) {
        game.fullscreen = game.fullscreen ? 0 : 1;
        if (setVideoMode() != 0) {  // keep the mode that worked
            game.fullscreen = game.fullscreen ? 0 : 1;
            setVideoMode();
        }
        refreshOptionTexts();  // the options menu may be open, showing the old setting
        waitMs(FullScreenWait);
        game.keys[Key::Return] = 0;  // one toggle per press
    }
    stepVolumeWhileHeld(loop);
}

void drawStatusText(FrameLoopState& loop) {
    drawPlayTexts();
    if (game.showFps) {
        drawText(5, 5, "FPS: %d", game.fps);
    } else if (loop.volumeShownUntil != 0) {
        drawText(5, 5, "VOLUME: %d", game.volume);
        if (loop.volumeShownUntil < game.now) loop.volumeShownUntil = 0;  // stays one frame past its deadline
    }
}

bool quitKeysHeld() { return held(Key::F10) || (held(Key::LeftAlt) && held(Key::F4)); }

bool quitAsked() { return quitKeysHeld() || quitRequested(); }

int startUp() {
    initTestEvents();
    std::printf("Initializing SDL.\n");
    prepareGamepads();
    game.showFps = 0;
    readConfig();
    setSoundFont(game.soundFont.data());
    // A missing archive adds no members. patch.dat first, so it overrides.
    const std::array<const char*, 2> archives{PatchArchiveFile, GameArchiveFile};
    std::array<int, 2> mounted{};
    for (size_t i = 0; i < archives.size(); ++i) mounted[i] = mountArchive(archives[i], WholeFile);
    if (initVideo(GameNameAndVersion) != 0) return -1;
    game.keys.fill(0);  // no key is held as the window opens
    for (size_t i = 0; i < archives.size(); ++i)
        if (archiveUnreadable(archives[i], mounted[i])) tellUnreadable(archives[i]);
    catchQuitSignals();
    startGamepads();
    testEvent("video");
    initGameState();
    startSound();
    if (game.playDemo) startIntro();
    else enterMainMenu();
    return 0;
}

namespace {
// The frame's last part: the input that came while it ran (and while its wait ran).
void endFrame(FrameLoopState& loop) {
    pollInputAnsweringTests(++loop.frames);
    if (quitAsked()) game.quit = 1;
}

// A frame that asked for waits ends once they are over; the time waited never reaches
// the game clock.
void startWait(FrameLoopState& loop) {
    if (game.waitAsked == 0) return;
    loop.waitFor = game.waitAsked;
    game.waitAsked = 0;
    loop.waitBegan = currentTicks();
    game.lastTicks = loop.waitBegan;
}

// The last frame ends once its wait is over and the editor it opened has been left: then
// its input is read. True when the next frame may run.
bool lastFrameEnded(FrameLoopState& loop) {
    if (!loop.frameEnding) return true;
    if (loop.waitFor != 0) {
        game.lastTicks = currentTicks();
        if (waitLeft(loop) != 0) return false;
        loop.waitFor = 0;
    }
    if (runEditorFrame()) return false;
    loop.frameEnding = false;
    endFrame(loop);
    return !game.quit;
}
}  // namespace

uint32_t waitLeft(const FrameLoopState& loop) {
    uint32_t waited = currentTicks() - loop.waitBegan;
    return waited >= loop.waitFor ? 0 : loop.waitFor - waited;
}

uint32_t restLeft(const FrameLoopState& loop) {
    if (loop.waitFor != 0) return waitLeft(loop);
    return editorOpen() ? editorRest() : 0;
}

void runFrame(FrameLoopState& loop) {
    if (!lastFrameEnded(loop) || runIntroFrame()) return;
    updateClock();
    reapDocumentOpeners();
    watchGamepads();
    measureFrameRate(loop);
    handleHotKeys(loop);
    clearScreen();
    completeOnControlN();
    if (!caveHidden()) drawGameCave();
    runCave();
    if (!caveHidden()) showHint();
    runMenus();
    drawMenusAndPointer();
    loadBackdropBehindMainMenu();  // after the menus have run
    drawStatusText(loop);
    tellWhatIsSilent();
    drawSilenceLine();
    drawNotice(game);
    flipScreen();
    startWait(loop);
    loop.frameEnding = true;
    lastFrameEnded(loop);
}

void shutDown() {
    testEvent("quit");
    writeConfig();
    freeFonts();
    closeAllMenus();
    releaseCurrentLevel();
    releasePlayer();
    releaseSound();
    freeCellBitmaps();
    unmountArchives();
    std::printf("Quiting SDL.\n");
    stopGamepads();
    shutDownVideo();
    std::printf("Quiting....\n");
    std::fflush(stdout);
}

int runGame() {
    if (startUp() != 0) return -1;
    FrameLoopState loop;
    loop.pacer.beforeSleep = showHeldBackParts;
    while (!game.quit) {
        runFrame(loop);
        if (game.quit) break;
        if (loop.frameEnding) sleepMs(restLeft(loop));
        else loop.pacer.waitForNextFrame(game.fpsLimit);
    }
    shutDown();
    return 0;
}
