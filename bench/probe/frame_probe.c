// SPDX-License-Identifier: GPL-3.0-or-later
/* Loaded into the game with LD_PRELOAD by bench/idle_frames.sh: notes monotonic times as
 * 8-byte nanosecond counts, the program's start first. QZ_FRAME_PROBE_OUT gets the end of
 * every frame's input poll (the SDL_PollEvent that finds the queue empty, once a frame),
 * so frame periods count frames the game leaves unflipped because nothing changed;
 * QZ_FLIP_PROBE_OUT gets every SDL_Flip and SDL_UpdateRects, the two ways a picture is
 * handed over. Written as they happen, so a game killed
 * outright still leaves its frames behind. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static int frames_out = -1, flips_out = -1;
static int in_flip;  /* SDL_Flip hands the picture over through SDL_UpdateRects: one flip */

static void note_now(int* out) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    int64_t ns = (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
    if (*out >= 0 && write(*out, &ns, sizeof ns) != (ssize_t)sizeof ns) *out = -1;
}

static int open_out(const char* variable) {
    const char* path = getenv(variable);
    return path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
}

__attribute__((constructor)) static void open_probe(void) {
    frames_out = open_out("QZ_FRAME_PROBE_OUT");
    flips_out = open_out("QZ_FLIP_PROBE_OUT");
    note_now(&frames_out);
    note_now(&flips_out);
}

int SDL_Flip(void* screen) {
    static int (*real_flip)(void*);
    if (!real_flip) real_flip = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_Flip");
    in_flip = 1;
    int result = real_flip(screen);
    in_flip = 0;
    note_now(&flips_out);
    return result;
}

void SDL_UpdateRects(void* screen, int count, void* rects) {
    static void (*real_update)(void*, int, void*);
    if (!real_update) real_update = (void (*)(void*, int, void*))dlsym(RTLD_NEXT, "SDL_UpdateRects");
    real_update(screen, count, rects);
    if (!in_flip) note_now(&flips_out);
}

int SDL_PollEvent(void* event) {
    static int (*real_poll)(void*);
    if (!real_poll) real_poll = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    int result = real_poll(event);
    if (!result) note_now(&frames_out);
    return result;
}
