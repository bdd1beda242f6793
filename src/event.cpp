// Events, the first half of the input path: what SDL reports becomes plain inputs (keys,
// typed text, buttons, motions, close requests), exposures are handled on the way, and a key
// press that waits for its text is given up on after a short while. The second half
// (input_deliver.cpp) queues them; ZARN_get_event hands them out one at a time without waiting.
#include <cstdlib>
#include <cstring>

#include "clock.h"
#include "input.h"
#include "internal.h"
#include "platform.h"
#include "session.h"

namespace zarn {
namespace {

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
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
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

// The pointer position of an SDL mouse event, in drawing-area pixels. SDL's renderer already
// converts its window's events; the window's surface shows the image as it is, or scaled.
void drawing_position(int wx, int wy, int* x, int* y) {
    *x = wx;
    *y = wy;
    if (library().window_surface) window_to_drawing(x, y);
}

// The plain input of an SDL event; false for events that are no input (those are handled
// here: exposures, display changes).
bool plain_from_sdl(const SDL_Event& e, PlainInput& in) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            in.kind = PlainInput::KEY;
            in.key = key_from_sdl(e.key.keysym.sym, e.key.keysym.scancode);
            in.modifier = modifier_from_sdl(e.key.keysym.mod);
            in.down = e.type == SDL_KEYDOWN;
            in.repeat = e.key.repeat != 0;
            if (in.down) {
                in.character = control_character(e.key.keysym.sym);
                in.text_follows = in.character == 0 && may_type_text(e.key.keysym);
            }
            return true;
        case SDL_TEXTINPUT:
            in.kind = PlainInput::TEXT;
            in.text = sanitize_utf8(e.text.text);
            in.modifier = modifier_from_sdl(SDL_GetModState());
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            in.kind = PlainInput::BUTTON;
            in.button = button_from_sdl(e.button.button);
            in.down = e.type == SDL_MOUSEBUTTONDOWN;
            drawing_position(e.button.x, e.button.y, &in.x, &in.y);
            in.modifier = modifier_from_sdl(SDL_GetModState());
            return true;
        case SDL_MOUSEMOTION:
            in.kind = PlainInput::MOTION;
            drawing_position(e.motion.x, e.motion.y, &in.x, &in.y);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                in.kind = PlainInput::CLOSE;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                show_again();
            else if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                pace_follow_display();
            return false;
        case SDL_QUIT:
            in.kind = PlainInput::CLOSE;
            return true;
        default:
            return false;
    }
}

// A key press at the front still waiting for its text: pump a little longer so that it comes
// along, and give up on it when it does not come in time, or when other inputs came after
// the press and the text did not.
void settle_text_of_front() {
    std::deque<InputEvent>& queue = library().queue;
    if (session::replaying()) {
        // the text, or the moment the wait gave up, comes from the recording
        while (queue.size() == 1 && awaits_text(queue.front()) && session::replay_input_due()) pump_events();
        if (!queue.empty() && awaits_text(queue.front()) && session::replay_input_due()) pump_events();
    } else {
        const uint64_t limit = now_ns() + uint64_t(kTextDelayMs) * kNanosecondsPerMillisecond;
        while (queue.size() == 1 && awaits_text(queue.front()) && now_ns() < limit) {
            platform::wait_for_sdl_event(2);
            pump_events();
        }
    }
    if (!queue.empty() && awaits_text(queue.front())) {
        PlainInput gave_up;
        gave_up.kind = PlainInput::TEXT_GAVE_UP;
        session::record_batch(&gave_up, 1);
        deliver(gave_up);
    }
}

}  // namespace

void pump_events() {
    Library& lib = library();
    if (!lib.window) return;
    // Pumped then taken in batches, not with SDL_PollEvent: that one stops at the marker that
    // SDL's waits leave in its queue, and would miss what came after it until the next call.
    SDL_PumpEvents();
    SDL_Event batch[32];
    if (session::replaying()) {
        // SDL's input is ignored; in watch mode the window's close button ends the replay
        int count = 0;
        while (lib.window && (count = SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
            for (int i = 0; i < count && lib.window; ++i) {
                PlainInput in;
                if (plain_from_sdl(batch[i], in) && in.kind == PlainInput::CLOSE) session::watch_window_closed();
            }
        }
        session::replay_pump();
        return;
    }
    std::vector<PlainInput> inputs;
    int count = 0;
    while (lib.window && (count = SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < count && lib.window; ++i) {
            PlainInput in;
            if (plain_from_sdl(batch[i], in)) inputs.push_back(std::move(in));
        }
    }
    // the recorder writes between the two halves of the input path
    session::record_batch(inputs.data(), inputs.size());
    deliver(inputs.data(), inputs.size());
}

bool take_input(InputEvent& out) {
    Library& lib = library();
    while (!lib.queue.empty()) {
        if (awaits_text(lib.queue.front())) settle_text_of_front();
        if (lib.queue.empty()) return false;
        InputEvent event = std::move(lib.queue.front());
        lib.queue.pop_front();
        ++lib.pace.inputs_taken;
        if (event.kind != ZARN_PROMPT && lib.input_filter && lib.input_filter(event)) continue;
        if (event.kind == INPUT_LATE_TEXT) continue;  // for a box only
        if (event.repeat) continue;                   // a held key gives one press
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
    // the call that was interrupted goes on: what comes now is told apart from what came
    // during the exit function's last call
    session::anchor("ZARN_execute_at_exit");
}

}  // namespace zarn

extern "C" ZARN_Event ZARN_get_event(int* key, int* modifier, int* character, char** text,
                                     ZARN_Prompt** prompt, int* x, int* y, int* button, int* state) {
    return zarn::guarded(ZARN_NONE, [&]() -> ZARN_Event {
        zarn::session::anchor("ZARN_get_event", zarn::Activity::EVENT);
        zarn::pace_poll_starts();
        zarn::hint_on_poll();
        zarn::pump_events();
        zarn::InputEvent event;
        const bool found = zarn::take_input(event) || (zarn::pace_poll_found_nothing() && zarn::take_input(event));
        zarn::pace_poll_ends(found);
        // A web page delivers input only while the program waits: an empty poll lets it run.
        if (!found) return zarn::platform::yield(), ZARN_NONE;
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
