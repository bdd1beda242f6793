// Events: what SDL reports is translated into the library's own bounded queue (keys with
// their typed character, buttons, motions), exposures and close requests are handled on the
// way, and ZARN_get_event hands the inputs out one at a time without waiting.
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "platform.h"

namespace zarn {
namespace {

constexpr size_t kQueueLimit = 1024;
constexpr int kTextDelayMs = 20;  // how long a key press may wait for the text it types

// SDL 1.2 button numbers: 4 and 5 were the wheel, the side buttons came after.
int button_from_sdl(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return ZARN_BUTTON_LEFT;
        case SDL_BUTTON_MIDDLE: return ZARN_BUTTON_MIDDLE;
        case SDL_BUTTON_RIGHT: return ZARN_BUTTON_RIGHT;
        case SDL_BUTTON_X1: return 6;
        case SDL_BUTTON_X2: return 7;
        default: return button;
    }
}

// The modifier state in SDL 1.2's values, which SDL2 kept for these bits.
int modifier_from_sdl(uint16_t mod) { return mod & 0x7FFF; }

// The character of keys that type no text but have a control code.
int control_character(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        default: return 0;
    }
}

// True for a key that usually types text, whose SDL_TEXTINPUT may still be on its way.
bool may_type_text(const SDL_Keysym& sym) {
    if (sym.mod & (KMOD_CTRL | KMOD_GUI)) return false;
    if (control_character(sym.sym)) return false;
    return (sym.sym >= 32 && sym.sym < 127) || (sym.sym >= 160 && !(sym.sym & SDLK_SCANCODE_MASK)) ||
           (sym.scancode >= SDL_SCANCODE_KP_DIVIDE && sym.scancode <= SDL_SCANCODE_KP_PERIOD);
}

// The first code point of a valid UTF-8 text.
int first_code_point(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (s[0] < 0x80) return s[0];
    if ((s[0] & 0xE0) == 0xC0) return ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    if ((s[0] & 0xF0) == 0xE0) return ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    return ((s[0] & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
}

// Key presses still waiting for their text are marked by this flag in `character`.
constexpr int kAwaitingText = -1;

// The pointer position of an SDL mouse event, in drawing-area pixels. SDL's renderer already
// converts its window's events; the window's surface shows the image as it is, or scaled.
void drawing_position(int wx, int wy, int* x, int* y) {
    *x = wx;
    *y = wy;
    if (library().window_surface) window_to_drawing(x, y);
}

void push(InputEvent&& event) {
    ++library().pace.inputs_arrived;
    std::deque<InputEvent>& queue = library().queue;
    if (queue.size() >= kQueueLimit) {
        // make room by dropping the oldest motion; keys and buttons are never dropped
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (it->kind == ZARN_MOUSE_MOTION) {
                queue.erase(it);
                break;
            }
        }
    }
    queue.push_back(std::move(event));
}

void attach_text(const char* text) {
    ++library().pace.inputs_arrived;
    std::deque<InputEvent>& queue = library().queue;
    // the text belongs to the key press just before it (a few events back at most)
    int looked = 0;
    for (auto it = queue.rbegin(); it != queue.rend() && looked < 3; ++it, ++looked) {
        if (it->kind == ZARN_KEY && it->state == ZARN_PRESSED) {
            if (it->character != kAwaitingText) return;
            it->text = sanitize_utf8(text);
            it->character = it->text.empty() ? 0 : first_code_point(it->text.c_str());
            return;
        }
    }
}

void translate(const SDL_Event& e, bool& close_requested) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            InputEvent event;
            event.kind = ZARN_KEY;
            event.key = key_from_sdl(e.key.keysym.sym, e.key.keysym.scancode);
            event.modifier = modifier_from_sdl(e.key.keysym.mod);
            event.state = e.type == SDL_KEYDOWN ? ZARN_PRESSED : ZARN_RELEASED;
            event.repeat = e.key.repeat != 0;
            // held keys repeat only for an input box; otherwise the repeats never queue up
            if (event.repeat && !library().input_filter) break;
            if (e.type == SDL_KEYDOWN) {
                event.character = control_character(e.key.keysym.sym);
                if (event.character == 0 && may_type_text(e.key.keysym)) event.character = kAwaitingText;
            }
            push(std::move(event));
            break;
        }
        case SDL_TEXTINPUT:
            attach_text(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            InputEvent event;
            event.kind = ZARN_MOUSE_BUTTON;
            event.button = button_from_sdl(e.button.button);
            event.state = e.type == SDL_MOUSEBUTTONDOWN ? ZARN_PRESSED : ZARN_RELEASED;
            drawing_position(e.button.x, e.button.y, &event.x, &event.y);
            event.modifier = modifier_from_sdl(SDL_GetModState());
            push(std::move(event));
            break;
        }
        case SDL_MOUSEMOTION: {
            std::deque<InputEvent>& queue = library().queue;
            int x = 0, y = 0;
            drawing_position(e.motion.x, e.motion.y, &x, &y);
            if (!queue.empty() && queue.back().kind == ZARN_MOUSE_MOTION) {
                // a motion replaces the motion queued just before it
                ++library().pace.inputs_arrived;
                queue.back().x = x;
                queue.back().y = y;
                break;
            }
            InputEvent event;
            event.kind = ZARN_MOUSE_MOTION;
            event.x = x;
            event.y = y;
            push(std::move(event));
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested = true;
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED ||
                     e.window.event == SDL_WINDOWEVENT_SHOWN ||
                     e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                show_again();
            else if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                pace_follow_display();
            break;
        case SDL_QUIT:
            close_requested = true;
            break;
        default:
            break;
    }
}

// A key press still waiting for its text: pump a little longer so that it comes along.
void wait_for_text_of_front() {
    std::deque<InputEvent>& queue = library().queue;
    const uint64_t limit = platform::now_ns() + uint64_t(kTextDelayMs) * 1000000u;
    while (!queue.empty() && queue.front().character == kAwaitingText && queue.size() == 1 &&
           platform::now_ns() < limit) {
        platform::wait_for_sdl_event(2);
        pump_events();
    }
    if (!queue.empty() && queue.front().character == kAwaitingText) queue.front().character = 0;
}

}  // namespace

void pump_events() {
    Library& lib = library();
    if (!lib.window) return;
    bool close_requested = false;
    // Pumped then taken in batches, not with SDL_PollEvent: that one stops at the marker that
    // SDL's waits leave in its queue, and would miss what came after it until the next call.
    SDL_PumpEvents();
    SDL_Event batch[32];
    int count = 0;
    while (lib.window && (count = SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < count && lib.window; ++i) translate(batch[i], close_requested);
    if (close_requested) {
        ++lib.pace.inputs_arrived;
        handle_close_request();
    }
}

bool take_input(InputEvent& out) {
    Library& lib = library();
    while (!lib.queue.empty()) {
        if (lib.queue.front().character == kAwaitingText) wait_for_text_of_front();
        if (lib.queue.empty()) return false;
        InputEvent event = std::move(lib.queue.front());
        lib.queue.pop_front();
        ++lib.pace.inputs_taken;
        if (event.character == kAwaitingText) event.character = 0;
        if (event.kind != ZARN_PROMPT && lib.input_filter && lib.input_filter(event)) continue;
        if (event.repeat) continue;  // a held key gives one press
        out = std::move(event);
        return true;
    }
    return false;
}

void handle_close_request() {
    Library& lib = library();
    if (!lib.exit_function) shut_down_and_exit(0);
    static bool inside = false;  // a close request while the exit function runs is the same one
    if (inside) return;
    inside = true;
    lib.exit_function(lib.exit_data);
    inside = false;
}

}  // namespace zarn

extern "C" ZARN_Event ZARN_get_event(int* key, int* modifier, int* character, char** text,
                              ZARN_Prompt** prompt, int* x, int* y, int* button, int* state) {
    return zarn::guarded(ZARN_NONE, [&]() -> ZARN_Event {
        zarn::pace_poll_starts();
        zarn::hint_on_poll();
        zarn::pump_events();
        zarn::InputEvent event;
        const bool found = zarn::take_input(event) || (zarn::pace_poll_found_nothing() && zarn::take_input(event));
        zarn::pace_poll_ends(found);
#ifdef __EMSCRIPTEN__
        // The browser delivers input only while the program waits: an empty poll lets it run.
        if (!found) return zarn::platform::yield(), ZARN_NONE;
#else
        if (!found) return ZARN_NONE;
#endif
        switch (event.kind) {
            case ZARN_KEY:
                if (key) *key = event.key;
                if (modifier) *modifier = event.modifier;
                if (character) *character = event.character;
                if (state) *state = event.state;
                break;
            case ZARN_MOUSE_BUTTON:
                // no key goes with a click: the key code says so
                if (key) *key = ZARN_KEYBOARD_UNKNOWN;
                if (modifier) *modifier = event.modifier;
                if (x) *x = event.x;
                if (y) *y = event.y;
                if (button) *button = event.button;
                if (state) *state = event.state;
                break;
            case ZARN_MOUSE_MOTION:
                if (x) *x = event.x;
                if (y) *y = event.y;
                break;
            case ZARN_PROMPT:
                if (text) {
                    *text = static_cast<char*>(std::malloc(event.text.size() + 1));
                    if (*text) std::memcpy(*text, event.text.c_str(), event.text.size() + 1);
                }
                if (prompt) *prompt = event.prompt;
                break;
            default:
                break;
        }
        return ZARN_Event(event.kind);
    });
}
