// Blocking waits: for a delay, a key press, a click, or the first of them. They sleep in
// SDL's event wait while a window is open, in a monotonic sleep otherwise; inputs that a
// wait does not name, and releases, are dropped.
#include "clock.h"
#include "internal.h"
#include "platform.h"
#include "session.h"

namespace zarn {
namespace {

bool wait_for_input(unsigned causes, int64_t timeout_ms, InputEvent& out);

void fill_key(const InputEvent& event, int* key, int* modifier, int* character) {
    if (key) *key = event.key;
    if (modifier) *modifier = event.modifier;
    if (character) *character = event.character;
}

void fill_mouse(const InputEvent& event, int* x, int* y) {
    if (x) *x = event.x;
    if (y) *y = event.y;
}

// Waits for the causes, fills the out-parameters of the one that came; returns its kind,
// ZARN_NONE when the delay ended the wait.
ZARN_Event wait_and_fill(unsigned causes, int64_t timeout_ms, int* key, int* modifier, int* character,
                         int* x, int* y) {
    InputEvent event;
    if (!wait_for_input(causes, timeout_ms, event)) return ZARN_NONE;
    if (event.kind == ZARN_KEY) fill_key(event, key, modifier, character);
    else fill_mouse(event, x, y);
    return ZARN_Event(event.kind);
}

int64_t milliseconds(int seconds) { return seconds < 0 ? 0 : int64_t(seconds) * 1000; }

}  // namespace

void sleep_for_input(int64_t timeout_ms) {
    if (session::replaying()) {
        session::replay_sleep_until(timeout_ms < 0 ? kNever : now_ns() + uint64_t(timeout_ms) * kNanosecondsPerMillisecond,
                                    timeout_ms < 0 ? Activity::BLOCKING_WAIT : Activity::TIMED_WAIT);
        return;
    }
    if (has_window()) platform::wait_for_sdl_event(timeout_ms);
    else if (timeout_ms >= 0) platform::sleep_ms(timeout_ms);
}

namespace {

// Blocks until an input of one of the causes arrives (returns true and fills `out`), or
// until `timeout_ms` milliseconds have passed (returns false); a negative timeout waits
// without end. Inputs of other kinds, and releases, are dropped.
bool wait_for_input(unsigned causes, int64_t timeout_ms, InputEvent& out) {
    hint_on_wait();
    const uint64_t deadline = now_ns() + uint64_t(std::max<int64_t>(timeout_ms, 0)) * kNanosecondsPerMillisecond;
    if (!has_window()) {
        if (causes && timeout_ms < 0) {
            report("aucune fenêtre n'est ouverte : l'attente d'une touche ou d'un clic ne peut aboutir");
            return false;
        }
        sleep_until_ns(deadline, Activity::TIMED_WAIT);
        return false;
    }
    // Lines validated in input boxes meanwhile are no input of a wait: they go back to the
    // front of the queue after each pass, in their order, so that they stay for
    // ZARN_get_event, and so that freeing their box or the window drops them as usual.
    std::vector<InputEvent> lines;
    auto put_lines_back = [&] {
        std::deque<InputEvent>& queue = library().queue;
        queue.insert(queue.begin(), std::make_move_iterator(lines.begin()),
                     std::make_move_iterator(lines.end()));
        lines.clear();
    };
    for (;;) {
        pump_events();
        InputEvent event;
        while (take_input(event)) {
            if (event.kind == ZARN_PROMPT) {
                lines.push_back(std::move(event));
                continue;
            }
            if (event.state != ZARN_PRESSED) continue;
            if ((event.kind == ZARN_KEY && (causes & WAIT_KEY)) ||
                (event.kind == ZARN_MOUSE_BUTTON && (causes & WAIT_BUTTON))) {
                out = std::move(event);
                put_lines_back();
                return true;
            }
        }
        put_lines_back();
        if (!has_window()) {
            // freed by an exit function: a delay still lasts its time
            if (timeout_ms >= 0) sleep_until_ns(deadline, Activity::TIMED_WAIT);
            return false;
        }
        int64_t remaining = -1;
        if (timeout_ms >= 0) {
            const uint64_t now = now_ns();
            if (now >= deadline) return false;
            remaining = int64_t((deadline - now) / kNanosecondsPerMillisecond) + 1;
        }
        sleep_for_input(remaining);
    }
}

}  // namespace

}  // namespace zarn

extern "C" {

void ZARN_wait_seconds(int seconds) {
    zarn::guarded([&] {
        zarn::session::anchor("ZARN_wait_seconds");
        zarn::InputEvent ignored;
        zarn::wait_for_input(0, zarn::milliseconds(seconds), ignored);
    });
}

void ZARN_wait_keyboard(int* key, int* modifier, int* character) {
    zarn::guarded([&] {
        zarn::session::anchor("ZARN_wait_keyboard");
        zarn::wait_and_fill(zarn::WAIT_KEY, -1, key, modifier, character, nullptr, nullptr);
    });
}

void ZARN_wait_mouse(int* x, int* y) {
    zarn::guarded([&] {
        zarn::session::anchor("ZARN_wait_mouse");
        zarn::wait_and_fill(zarn::WAIT_BUTTON, -1, nullptr, nullptr, nullptr, x, y);
    });
}

ZARN_Event ZARN_wait_keyboard_or_seconds(int* key, int* modifier, int* character, int seconds) {
    return zarn::guarded(ZARN_NONE, [&] {
        zarn::session::anchor("ZARN_wait_keyboard_or_seconds");
        return zarn::wait_and_fill(zarn::WAIT_KEY, zarn::milliseconds(seconds), key, modifier, character,
                                   nullptr, nullptr);
    });
}

ZARN_Event ZARN_wait_mouse_or_seconds(int* x, int* y, int seconds) {
    return zarn::guarded(ZARN_NONE, [&] {
        zarn::session::anchor("ZARN_wait_mouse_or_seconds");
        return zarn::wait_and_fill(zarn::WAIT_BUTTON, zarn::milliseconds(seconds), nullptr, nullptr,
                                   nullptr, x, y);
    });
}

ZARN_Event ZARN_wait_keyboard_or_mouse(int* key, int* modifier, int* character, int* x, int* y) {
    return zarn::guarded(ZARN_NONE, [&] {
        zarn::session::anchor("ZARN_wait_keyboard_or_mouse");
        return zarn::wait_and_fill(zarn::WAIT_KEY | zarn::WAIT_BUTTON, -1, key, modifier, character, x, y);
    });
}

ZARN_Event ZARN_wait_keyboard_or_mouse_or_seconds(int* key, int* modifier, int* character, int* x, int* y,
                                                  int seconds) {
    return zarn::guarded(ZARN_NONE, [&] {
        zarn::session::anchor("ZARN_wait_keyboard_or_mouse_or_seconds");
        return zarn::wait_and_fill(zarn::WAIT_KEY | zarn::WAIT_BUTTON, zarn::milliseconds(seconds), key,
                                   modifier, character, x, y);
    });
}

}  // extern "C"
