// Quarzel's entry point. The arguments are not used: the game runs in its game folder,
// found from where the program lies, whatever folder it was started from.
#include <SDL.h>

#include "app/game_folder.h"
#include "app/main_loop.h"
#include "editor/editor.h"
#include "menu/editor_hook.h"
#include "solve/hint.h"

int main(int, char**) {
    if (!enterGameFolder()) return 1;
    setEditorEntry(runEditor);
    installHints();
    return runGame();
}
