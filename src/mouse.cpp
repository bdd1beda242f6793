// Mouse: the current state of the mouse's buttons and of the pointer, read from SDL without
// going through the library's events. Owns no state: the mouse's state is SDL's.

#include <algorithm>

#include "internal.h"
#include "session.h"

extern "C" {

int ZARN_get_mouse_button_state(int button) {
    return zarn::guarded(ZARN_RELEASED, [&]() -> int {
        zarn::session::anchor("ZARN_get_mouse_button_state");
        if (!zarn::has_window()) return ZARN_RELEASED;
        if (button != ZARN_BUTTON_LEFT && button != ZARN_BUTTON_MIDDLE &&
            button != ZARN_BUTTON_RIGHT) {
            return ZARN_RELEASED;
        }
        // a replay answers what was recorded, without pumping
        if (zarn::session::replaying())
            return zarn::session::replayed_button_state(button) ? ZARN_PRESSED : ZARN_RELEASED;
        // The library's button codes are SDL's. Pumping brings SDL's view of the mouse up
        // to date; the events stay queued in SDL for the library's own event pump.
        SDL_PumpEvents();
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        const bool pressed = (buttons & SDL_BUTTON(button)) != 0;
        zarn::session::observe_button_state(button, pressed);
        return pressed ? ZARN_PRESSED : ZARN_RELEASED;
    });
}

void ZARN_get_mouse_position(int* x, int* y) {
    zarn::guarded([&] {
        zarn::session::anchor("ZARN_get_mouse_position");
        int px = 0, py = 0;
        if (zarn::has_window() && zarn::session::replaying()) {
            zarn::session::replayed_pointer(&px, &py);
        } else if (zarn::has_window()) {
            SDL_PumpEvents();
            // Window pixels: SDL keeps the last position seen in the window once the pointer
            // has left it; while a button is held it may follow the pointer outside.
            SDL_GetMouseState(&px, &py);
            zarn::window_to_drawing(&px, &py);
            const zarn::Library& lib = zarn::library();
            px = std::clamp(px, 0, std::max(lib.width - 1, 0));
            py = std::clamp(py, 0, std::max(lib.height - 1, 0));
            zarn::session::observe_pointer(px, py);
        }
        if (x) *x = px;
        if (y) *y = py;
    });
}

}  // extern "C"
