/* Preloaded into a program by the benchmark's start-up measure: at the first frame shown
 * after the program rendered a text, it writes the count of shared objects loaded so far to
 * the descriptor named by ZARN_BENCH_FIRST_FRAME_FD and ends the program. The benchmark times
 * from its exec to that write. */
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int text_rendered;

/* Distinct shared objects mapped in the process. */
static int count_shared_objects(void) {
    FILE* maps = fopen("/proc/self/maps", "r");
    if (!maps) return -1;
    char line[4096], seen[512][256];
    int count = 0;
    while (fgets(line, sizeof line, maps)) {
        const char* path = strchr(line, '/');
        if (!path || !strstr(path, ".so")) continue;
        char name[256];
        snprintf(name, sizeof name, "%s", path);
        name[strcspn(name, "\n")] = '\0';
        int known = 0;
        for (int i = 0; i < count && !known; ++i) known = strcmp(seen[i], name) == 0;
        if (!known && count < 512) snprintf(seen[count++], sizeof seen[0], "%s", name);
    }
    fclose(maps);
    return count;
}

static void frame_shown(void) {
    if (!text_rendered) return;
    const char* fd = getenv("ZARN_BENCH_FIRST_FRAME_FD");
    if (fd) {
        char report[32];
        const int n = snprintf(report, sizeof report, "%d\n", count_shared_objects());
        if (write(atoi(fd), report, (size_t)n) < 0) _exit(2);
    }
    _exit(0);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

void SDL_RenderPresent(SDL_Renderer* renderer) {
    NEXT(SDL_RenderPresent)(renderer);
    frame_shown();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    const int result = NEXT(SDL_UpdateWindowSurface)(window);
    frame_shown();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    const int result = NEXT(SDL_UpdateWindowSurfaceRects)(window, rects, count);
    frame_shown();
    return result;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    NEXT(SDL_GL_SwapWindow)(window);
    frame_shown();
}

/* Every way SDL_ttf renders a text or a glyph marks that a text was rendered. */
#define RENDER_TEXT(name, text_type)                                                   \
    SDL_Surface* name(TTF_Font* font, text_type text, SDL_Color fg) {                  \
        text_rendered = 1;                                                             \
        return NEXT(name)(font, text, fg);                                             \
    }
#define RENDER_TEXT_BG(name, text_type)                                                \
    SDL_Surface* name(TTF_Font* font, text_type text, SDL_Color fg, SDL_Color bg) {    \
        text_rendered = 1;                                                             \
        return NEXT(name)(font, text, fg, bg);                                         \
    }
RENDER_TEXT(TTF_RenderUTF8_Blended, const char*)
RENDER_TEXT(TTF_RenderUTF8_Solid, const char*)
RENDER_TEXT(TTF_RenderText_Blended, const char*)
RENDER_TEXT(TTF_RenderText_Solid, const char*)
RENDER_TEXT(TTF_RenderUNICODE_Blended, const Uint16*)
RENDER_TEXT(TTF_RenderGlyph_Blended, Uint16)
RENDER_TEXT(TTF_RenderGlyph32_Blended, Uint32)
RENDER_TEXT(TTF_RenderGlyph_Solid, Uint16)
RENDER_TEXT(TTF_RenderGlyph32_Solid, Uint32)
RENDER_TEXT_BG(TTF_RenderUTF8_Shaded, const char*)
RENDER_TEXT_BG(TTF_RenderUTF8_LCD, const char*)
RENDER_TEXT_BG(TTF_RenderGlyph32_Shaded, Uint32)
