// What the web page asks of the window: its « Fermer » button sends the close request that a
// desktop window's cross sends.
#include <emscripten.h>

#include "internal.h"

// Queues a close request for the open window, as its cross would; returns 1, or 0 when no
// window is open.
extern "C" EMSCRIPTEN_KEEPALIVE int zarn_web_request_close(void) {
    return zarn::guarded(0, [] {
        zarn::Library& lib = zarn::library();
        if (!lib.window) return 0;
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = SDL_GetWindowID(lib.window);
        return SDL_PushEvent(&event) == 1 ? 1 : 0;
    });
}
