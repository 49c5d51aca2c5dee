// Quarzel's entry point. The arguments are not used: the game folder is the working directory.
#include <SDL.h>

#include "app/main_loop.h"

int main(int, char**) { return runGame(); }
