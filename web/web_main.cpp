// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry: the game folder is the packed data the page loaded, the player's files
// live in the browser's storage (mounted by the page before the game starts), and the
// browser runs the game's frames, one per display refresh: every screen (the intro, the
// editor and its test-play, the waits after a key) is a state of the one frame function.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "app/hint.h"
#include "app/main_loop.h"
#include "archive/player_files.h"
#include "editor/editor.h"
#include "gfx/video.h"
#include "menu/editor_hook.h"
#include "play/game_state.h"

extern "C" {
void qz_web_store_file(const char* path);
void qz_web_forget_file(const char* path);
}
bool prepareHintWorker();  // web/search_worker.cpp

namespace {
constexpr const char* WebGameFolder = "/game";
constexpr const char* WebConfigFolder = "/save/config";
constexpr const char* WebDataFolder = "/save/data";
constexpr int ByDisplayRefresh = 0;

FrameLoopState loop;

void runOneTurn() {
    runFrame(loop);
    if (!game.quit) return;
    emscripten_cancel_main_loop();
    shutDown();
    EM_ASM(if (Module['onGameEnded']) Module['onGameEnded']());
}
}  // namespace

int main() {
    if (chdir(WebGameFolder) != 0) {
        std::printf("I cannot enter the game folder %s\n", WebGameFolder);
        return 1;
    }
    if (EM_ASM_INT(return typeof WorkerGlobalScope !== 'undefined' ? 1 : 0)) return prepareHintWorker() ? 0 : 1;
    usePlayerFolders(PlayerFolders{WebConfigFolder, WebDataFolder});
    setPlayerFileWrittenHook(qz_web_store_file);
    setPlayerFileRemovedHook(qz_web_forget_file);
    setEditorEntry({startEditor, editorFrame, restBeforeEditorFrame});
    installHints();
    if (startUp() != 0) return -1;
    emscripten_set_main_loop(runOneTurn, ByDisplayRefresh, false);
    return 0;
}
