// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry: the game folder is the packed data the page loaded, the player's files
// live in the browser's storage (mounted by the page before the game starts), and every
// frame ends by handing the display back to the browser.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "app/main_loop.h"
#include "archive/player_files.h"
#include "editor/editor.h"
#include "gfx/video.h"
#include "menu/editor_hook.h"

extern "C" {
void qz_web_wait_frame();
void qz_web_sync_files();
}

namespace {
constexpr const char* WebGameFolder = "/game";
constexpr const char* WebConfigFolder = "/save/config";
constexpr const char* WebDataFolder = "/save/data";
}  // namespace

int main() {
    if (chdir(WebGameFolder) != 0) {
        std::printf("I cannot enter the game folder %s\n", WebGameFolder);
        return 1;
    }
    usePlayerFolders(PlayerFolders{WebConfigFolder, WebDataFolder});
    setPlayerFileWrittenHook(qz_web_sync_files);
    setFrameShownHook(qz_web_wait_frame);
    setEditorEntry(runEditor);
    int result = runGame();
    EM_ASM(if (Module['onGameEnded']) Module['onGameEnded']());
    return result;
}
