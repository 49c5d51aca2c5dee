// Quarzel's entry point. The arguments are not used: the game runs in its game folder,
// found from where the program lies, whatever folder it was started from.
#include <SDL.h>

#include "app/game_folder.h"
#include "app/main_loop.h"
#include "app/quit_request.h"
#include "editor/editor.h"
#include "menu/editor_hook.h"
#include "solve/hint.h"

int main(int, char**) {
    catchQuitSignals();  // before anything else: a signal during start-up still ends the game cleanly
    if (!enterGameFolder()) return 1;
    setEditorEntry(runEditor);
    installHints();
    return runGame();
}
