// The one hint of the library: a program that draws but never calls ZARN_actualise_window
// shows a black window and is told nothing else. Once it has drawn, and before it has had a
// frame shown, the hint is told when it starts a blocking wait, when it ends, or when it has
// polled for about a second (an event loop that never shows). It is told once per program,
// adds no wait, and a program that had a frame shown once never hears it.
#include <cstdlib>

#include "internal.h"
#include "platform.h"

namespace zarn {
namespace {

constexpr uint64_t kPollingBeforeHint_ns = 1000000000;  // about a second of polling

// Whether the hint is due now: drawings in an open window that no show of the program's
// has ever followed.
bool due() {
    const Library& lib = library();
    return !lib.hint.told && !lib.hint.shown && lib.window && lib.canvas.changed();
}

void tell() {
    library().hint.told = true;
    report("rien n'est encore affiché : les dessins n'apparaissent qu'après ZARN_actualise_window()");
}

void at_exit() {
    guarded([] { hint_on_end(); });
}

// Registered when the library is loaded: a program that returns with its window open ends
// here.
struct AtExit {
    AtExit() { std::atexit(at_exit); }
} at_exit_registration;

}  // namespace

void hint_on_wait() {
    if (due()) tell();
}

void hint_on_end() {
    if (due()) tell();
}

void hint_on_poll() {
    if (!due()) return;
    Library& lib = library();
    const uint64_t now = platform::now_ns();
    if (lib.hint.polling_since_ns == 0) lib.hint.polling_since_ns = now;
    else if (now - lib.hint.polling_since_ns >= kPollingBeforeHint_ns) tell();
}

void hint_on_show() {
    Library& lib = library();
    lib.hint.shown = true;
    lib.canvas.mark_shown();
}

}  // namespace zarn
