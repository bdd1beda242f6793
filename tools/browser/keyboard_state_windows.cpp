// The keyboard's state on Windows: GetAsyncKeyState sees the keys held in any program's window.
#include "keyboard_state.h"

#include <windows.h>

namespace browser {

int any_key_down() {
    for (int key = 0x08; key <= 0xFE; ++key)  // the mouse's buttons (1 to 6) left out
        if (GetAsyncKeyState(key) & 0x8000) return 1;
    return 0;
}

}  // namespace browser
