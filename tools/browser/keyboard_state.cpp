// The keyboard's state from the X server (XQueryKeymap), on a connection of the browser's own,
// opened at the first question. Kept apart from the browser's other code, whose names Xlib's
// macros would clash with.
#include "keyboard_state.h"

#ifdef ZARN_BROWSER_X11
#include <X11/Xlib.h>
#endif

namespace browser {

int any_key_down() {
#ifdef ZARN_BROWSER_X11
    static Display* display = XOpenDisplay(nullptr);
    if (!display) return -1;
    char keys[32];
    XQueryKeymap(display, keys);
    for (char k : keys)
        if (k != 0) return 1;
    return 0;
#else
    return -1;
#endif
}

}  // namespace browser
