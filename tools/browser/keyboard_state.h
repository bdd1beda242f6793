// Whether a key of the keyboard is held down now, asked of the X server directly: the browser
// needs it for keys pressed in another program's window, which the library does not see.
#pragma once

namespace browser {

// 1 if some key is down now, 0 if none is, -1 if it cannot be told (no X server, or a browser
// built without Xlib).
int any_key_down();

}  // namespace browser
