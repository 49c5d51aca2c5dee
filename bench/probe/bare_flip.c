// SPDX-License-Identifier: GPL-3.0-or-later
/* The floor for the game's idle figures: a bare SDL 1.2 program that only flips an
 * 800x600 screen at a steady 60 frames a second, slept between frames, for the given
 * seconds, at the given depth. It touches a few pixels each frame so nothing can tell
 * one frame from the last. Prints frames, the process's CPU (user+system) per frame and in
 * % of one core, and the 99th percentile of the frame periods.
 *   bare_flip BITS_PER_PIXEL SECONDS */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

static double now_s(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static int by_value(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double cpu_s(void) {
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

int main(int argc, char** argv) {
    const int bpp = argc > 1 ? atoi(argv[1]) : 16;
    const double seconds = argc > 2 ? atof(argv[2]) : 10;
    const double period = 1.0 / 60;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    SDL_Surface* screen = SDL_SetVideoMode(800, 600, bpp, 0);
    if (!screen) return 1;
    const long most = (long)(seconds * 60) + 60;
    double* periods = calloc((size_t)most, sizeof *periods);
    if (!periods) return 1;
    const double start = now_s(), cpu0 = cpu_s();
    double last = start;
    long frames = 0;
    while (now_s() - start < seconds && frames < most) {
        ((Uint8*)screen->pixels)[frames % 1000] ^= 0x5A;
        SDL_Flip(screen);
        const double flipped = now_s();
        periods[frames++] = 1000 * (flipped - last);
        last = flipped;
        const double due = start + frames * period, left = due - now_s();
        if (left > 0) {
            struct timespec t = {0, (long)(left * 1e9)};
            nanosleep(&t, NULL);
        }
    }
    const double cpu = cpu_s() - cpu0, wall = now_s() - start;
    qsort(periods + 1, (size_t)(frames - 1), sizeof *periods, by_value);  /* the first is start-up */
    printf("bpp=%d frames=%ld cpu_ms_per_frame=%.3f cpu=%.1f%% p99_ms=%.2f\n", bpp, frames, 1000 * cpu / frames,
           100 * cpu / wall, periods[1 + (long)(0.99 * (frames - 1))]);
    free(periods);
    SDL_Quit();
    return 0;
}
