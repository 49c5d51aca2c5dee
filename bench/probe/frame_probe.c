/* Loaded into the game with LD_PRELOAD by bench/idle_frames.sh: notes the monotonic time
 * of every SDL_Flip, and of the program's start, as 8-byte nanosecond counts in the file
 * QZ_FRAME_PROBE_OUT names. Written as they happen, so a game killed outright still
 * leaves its frames behind. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static int out = -1;

static void note_now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    int64_t ns = (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
    if (out >= 0 && write(out, &ns, sizeof ns) != (ssize_t)sizeof ns) out = -1;
}

__attribute__((constructor)) static void open_probe(void) {
    const char* path = getenv("QZ_FRAME_PROBE_OUT");
    if (path) out = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    note_now();
}

int SDL_Flip(void* screen) {
    static int (*real_flip)(void*);
    if (!real_flip) real_flip = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_Flip");
    int result = real_flip(screen);
    note_now();
    return result;
}
