/* Preloaded into the windowed game by window_bench.py: writes one line to the file named by
 * TW_PRESENT_LOG for every picture that goes to the window ("p NANOSECONDS") and for every
 * mouse-button press the game reads from SDL ("t NANOSECONDS"), on the monotonic clock. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kMouseButtonDown = 0x401 }; /* SDL_MOUSEBUTTONDOWN */

static int g_log = -2;

static void Note(char kind) {
    if (g_log == -2) {
        const char* path = getenv("TW_PRESENT_LOG");
        g_log = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644) : -1;
    }
    if (g_log < 0) return;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char line[48];
    const int n = snprintf(line, sizeof line, "%c %lld\n", kind, (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
    if (write(g_log, line, (size_t)n) != n) g_log = -1;
}

typedef int (*WindowCall)(void*);
typedef int (*RectsCall)(void*, const void*, int);
typedef void (*RendererCall)(void*);

#define NEXT(name, type)                                            \
    static type next_##name;                                       \
    if (!next_##name) next_##name = (type)dlsym(RTLD_NEXT, #name)

int SDL_UpdateWindowSurface(void* window) {
    NEXT(SDL_UpdateWindowSurface, WindowCall);
    const int r = next_SDL_UpdateWindowSurface(window);
    Note('p');
    return r;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    NEXT(SDL_UpdateWindowSurfaceRects, RectsCall);
    const int r = next_SDL_UpdateWindowSurfaceRects(window, rects, count);
    Note('p');
    return r;
}

void SDL_RenderPresent(void* renderer) {
    NEXT(SDL_RenderPresent, RendererCall);
    next_SDL_RenderPresent(renderer);
    Note('p');
}

int SDL_PollEvent(void* event) {
    NEXT(SDL_PollEvent, WindowCall);
    const int r = next_SDL_PollEvent(event);
    if (r == 1) {
        unsigned type;
        memcpy(&type, event, sizeof type);
        if (type == kMouseButtonDown) Note('t');
    }
    return r;
}
