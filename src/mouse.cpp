// Mouse: the current state of the mouse's buttons and of the pointer, read from SDL without
// going through the library's events. Owns no state: the mouse's state is SDL's.

#include <algorithm>

#include "internal.h"

extern "C" {

int ZARN_get_mouse_button_state(int button) {
    return zarn::guarded(ZARN_RELEASED, [&]() -> int {
        if (!zarn::has_window()) return ZARN_RELEASED;
        if (button != ZARN_BUTTON_LEFT && button != ZARN_BUTTON_MIDDLE &&
            button != ZARN_BUTTON_RIGHT) {
            return ZARN_RELEASED;
        }
        // The library's button codes are SDL's. Pumping brings SDL's view of the mouse up
        // to date; the events stay queued in SDL for the library's own event pump.
        SDL_PumpEvents();
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        return (buttons & SDL_BUTTON(button)) != 0 ? ZARN_PRESSED : ZARN_RELEASED;
    });
}

void ZARN_get_mouse_position(int* x, int* y) {
    zarn::guarded([&] {
        int px = 0, py = 0;
        if (zarn::has_window()) {
            SDL_PumpEvents();
            // Window pixels: SDL keeps the last position seen in the window once the pointer
            // has left it; while a button is held it may follow the pointer outside.
            SDL_GetMouseState(&px, &py);
            zarn::window_to_drawing(&px, &py);
            const zarn::Library& lib = zarn::library();
            px = std::clamp(px, 0, std::max(lib.canvas.width() - 1, 0));
            py = std::clamp(py, 0, std::max(lib.canvas.height() - 1, 0));
        }
        if (x) *x = px;
        if (y) *y = py;
    });
}

}  // extern "C"
