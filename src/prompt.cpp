// Input boxes: the blocking box of ZARN_wait_prompt and the boxes of the window that deliver
// their lines as ZARN_PROMPT events. Both edit and draw their line with the same routines; the
// event boxes, the one that has the keyboard and a running blocking box are kept in one
// registry, and reach the inputs through the library's input filter.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "session.h"

// One input box: where it lies, its colours, its message and the line being typed.
struct ZARN_Prompt {
    ZARN_HANDLE_STORAGE(zarn::Handle::prompt)
    int x = 0, y = 0, width = 0, height = 0;
    ZARN_Color border = 0, text = 0, background = 0;
    std::string message;    // valid UTF-8
    std::string line;       // valid UTF-8, what the user has typed
    uintptr_t window = 0;   // token of the window the box belongs to (see window_token)
    unsigned revision = 0;  // grows with every change of the line
    bool validated = false;

    // Where the shown part of message + line starts, for the text and width it was found for.
    std::string laid_text;
    int laid_width = -1;
    size_t laid_start = 0;
};

namespace zarn {
namespace {

// Space kept at the end of the text for the cursor: a gap of one pixel, then the cursor.
constexpr int kCursorSpace = 2;
// Number of mouse-button bits tracked (buttons 1 to 31).
constexpr int kButtonBits = 32;

struct PromptRegistry {
    std::vector<ZARN_Prompt*> boxes;  // the event boxes not yet freed, in creation order
    ZARN_Prompt* keyboard = nullptr;  // the event box that has the keyboard, if any
    ZARN_Prompt* blocking = nullptr;  // the box of the ZARN_wait_prompt running now, if any
    // Keys and buttons whose press a box took: their release is taken too, so that the
    // program never sees a release without its press. They belong to one window.
    std::vector<int> held_keys;
    uint32_t held_buttons = 0;
    uintptr_t held_window = 0;
    uintptr_t last_token = 0;  // the last window token given
};

PromptRegistry& registry() {
    static PromptRegistry* boxes = new PromptRegistry();
    return *boxes;
}

// A window's identity for its boxes: a number kept in the window's own data, so that it goes
// with the window, and that no later window shares (SDL numbers windows afresh each time its
// video restarts). Given on first need; 0 without a window or, unless `give`, without token.
constexpr const char* kWindowToken = "zarn.prompt.window";

uintptr_t window_token(bool give) {
    Library& lib = library();
    if (!lib.window) return 0;
    auto token = reinterpret_cast<uintptr_t>(SDL_GetWindowData(lib.window, kWindowToken));
    if (!token && give) {
        token = ++registry().last_token;
        SDL_SetWindowData(lib.window, kWindowToken, reinterpret_cast<void*>(token));
    }
    return token;
}

uintptr_t current_window() { return window_token(false); }

// Typed characters come from SDL's text input (accents and dead keys composed), which the
// window turns on; a box makes sure it still is when it takes the keyboard.
void ensure_text_input() {
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

// ------------------------------------------------------------------ editing
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Start of the character that ends just before byte `end` of a valid UTF-8 text.
size_t previous_character(const std::string& text, size_t end) {
    size_t i = end;
    while (i > 0) {
        --i;
        if (!is_continuation(static_cast<unsigned char>(text[i]))) break;
    }
    return i;
}

uint32_t code_point_at(const std::string& text, size_t i) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data()) + i;
    if (s[0] < 0x80) return s[0];
    if ((s[0] & 0xE0) == 0xC0) return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    if ((s[0] & 0xF0) == 0xE0) return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    return ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
}

// Combining marks, which belong to the letter before them (e followed by U+0301 is one é).
bool is_combining_mark(uint32_t c) {
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Control characters are never put in a line.
bool is_control(uint32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Removes the last character of the line, with the combining marks that follow its letter.
// False if the line was empty.
bool erase_last_character(std::string& line) {
    if (line.empty()) return false;
    while (!line.empty()) {
        const size_t start = previous_character(line, line.size());
        const uint32_t c = code_point_at(line, start);
        line.erase(start);
        if (!is_combining_mark(c)) break;
    }
    return true;
}

// Appends the printable characters of `typed` (valid UTF-8) to the line; false if none.
bool append_typed(std::string& line, const std::string& typed) {
    bool added = false;
    for (size_t i = 0; i < typed.size();) {
        size_t next = i + 1;
        while (next < typed.size() && is_continuation(static_cast<unsigned char>(typed[next]))) ++next;
        if (!is_control(code_point_at(typed, i))) {
            line.append(typed, i, next - i);
            added = true;
        }
        i = next;
    }
    return added;
}

bool is_validation(const InputEvent& event) {
    return event.key == ZARN_KEYBOARD_RETURN || event.key == ZARN_KEYBOARD_KP_ENTER;
}

// Applies a key press to the box's line (Backspace, or the text it typed), or text that came
// late for its press. Validation and Escape are the caller's.
void edit(ZARN_Prompt& box, const InputEvent& press) {
    bool changed;
    if (press.key == ZARN_KEYBOARD_BACKSPACE) changed = erase_last_character(box.line);
    else changed = append_typed(box.line, press.text);
    if (changed) ++box.revision;
}

// ------------------------------------------------------------------ drawing
// Width of a text for the search of the shown part (measured as drawn, without rendering).
int text_width(TTF_Font* font, std::string_view text) {
    int w = 0;
    measure_text(font, text, &w, nullptr);
    return w;
}

// Byte where the shown part of `text` starts in an area `width` pixels wide: 0 when the whole
// text fits; otherwise the shortest end of it that overflows the area by less than one
// character (that character is then cut by the clip), so that the end stays in sight.
size_t shown_start(TTF_Font* font, const std::string& text, int width) {
    if (text_width(font, text) <= width) return 0;
    size_t start = text.size();
    while (start > 0) {
        start = previous_character(text, start);
        if (text_width(font, std::string_view(text).substr(start)) > width) break;
    }
    return start;
}

// Draws a box: background, outline, then message + line on one line centred vertically, and
// the cursor after it when `with_cursor`. Everything stays inside the box.
void draw_prompt(ZARN_Prompt& box, bool with_cursor) {
    if (!has_window() || box.width < 1 || box.height < 1) return;
    TTF_Font* font = default_font();
    BoxLayout outline;
    outline.x = box.x;
    outline.y = box.y;
    outline.width = box.width;
    outline.height = box.height;
    draw_box(font, outline, box.border, box.text, box.background);
    if (!font) return;

    const int pad = kBoxBorder + kBoxMargin;
    const int area_x = box.x + pad, area_width = box.width - 2 * pad;
    const int clip_y = box.y + kBoxBorder, clip_height = box.height - 2 * kBoxBorder;
    if (area_width <= 0 || clip_height <= 0) return;

    const std::string text = box.message + box.line;
    const int room = area_width - kCursorSpace;
    if (box.laid_width != room || box.laid_text != text) {
        box.laid_start = shown_start(font, text, room);
        box.laid_text = text;
        box.laid_width = room;
    }
    const std::string shown = text.substr(box.laid_start);
    int shown_width = 0, font_height = 0;
    measure_text(font, shown, &shown_width, &font_height);
    const int text_x = box.laid_start == 0 ? area_x : area_x + room - shown_width;
    const int text_y = box.y + (box.height - font_height) / 2;
    draw_text_clipped(font, text_x, text_y, shown, box.text, area_x, clip_y, area_width, clip_height);

    if (with_cursor) {
        const int cursor_x = text_x + shown_width + kCursorSpace - 1;
        const int top = std::max(text_y, clip_y);
        const int bottom = std::min(text_y + font_height, clip_y + clip_height);
        if (cursor_x >= area_x && cursor_x < area_x + area_width)
            fill_rectangle(cursor_x, top, 1, bottom - top, box.text);
    }
}

// ------------------------------------------------------------------ routing of inputs
ZARN_Prompt* box_at(int x, int y, uintptr_t window) {
    const std::vector<ZARN_Prompt*>& boxes = registry().boxes;
    // the last drawn lies on top
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        const ZARN_Prompt* b = *it;
        if (b->window == window && x >= b->x && y >= b->y && int64_t(x) < int64_t(b->x) + b->width &&
            int64_t(y) < int64_t(b->y) + b->height)
            return *it;
    }
    return nullptr;
}

uint32_t button_bit(int button) {
    return button >= 1 && button < kButtonBits ? 1u << button : 0;
}

// A click gives or takes the keyboard; wheels and side buttons do not.
bool is_click_button(int button) {
    return button == ZARN_BUTTON_LEFT || button == ZARN_BUTTON_MIDDLE || button == ZARN_BUTTON_RIGHT;
}

// The running blocking box takes every key and mouse input until its line is validated.
bool filter_for_blocking(ZARN_Prompt& box, InputEvent& event) {
    if (box.validated) return false;  // what comes after the validation is the program's
    if (event.kind == INPUT_LATE_TEXT) {
        edit(box, event);
    } else if (event.kind == ZARN_KEY && event.state == ZARN_PRESSED) {
        // a held Return does not validate again (nor validate a line it did not start)
        if (is_validation(event)) {
            if (!event.repeat) {
                box.validated = true;
                // its release comes after the wait: it is the box's too
                PromptRegistry& r = registry();
                r.held_keys.push_back(event.key);
                r.held_window = box.window;
            }
        } else if (event.key != ZARN_KEYBOARD_ESCAPE) {
            edit(box, event);
        }
    }
    return true;
}

bool filter_for_event_boxes(InputEvent& event) {
    PromptRegistry& r = registry();
    const uintptr_t window = current_window();
    if (r.keyboard && r.keyboard->window != window) r.keyboard = nullptr;
    if (r.held_window != window) {  // what was held in another window is no longer
        r.held_keys.clear();
        r.held_buttons = 0;
        r.held_window = window;
    }
    ZARN_Prompt* focus = r.keyboard;

    if (event.kind == INPUT_LATE_TEXT) {
        if (focus) edit(*focus, event);
        return focus != nullptr;
    }
    if (event.kind == ZARN_MOUSE_MOTION) return focus != nullptr;
    if (event.kind == ZARN_MOUSE_BUTTON) {
        const uint32_t bit = button_bit(event.button);
        if (event.state == ZARN_RELEASED) {
            if (r.held_buttons & bit) {
                r.held_buttons &= ~bit;
                return true;
            }
            return focus != nullptr;
        }
        if (is_click_button(event.button)) {
            r.keyboard = box_at(event.x, event.y, window);
            if (!r.keyboard) return false;  // a click outside every box is the program's
            ensure_text_input();
            r.held_buttons |= bit;
            return true;
        }
        if (!focus) return false;
        r.held_buttons |= bit;
        return true;
    }
    // keys
    if (event.state == ZARN_RELEASED) {
        auto held = std::find(r.held_keys.begin(), r.held_keys.end(), event.key);
        if (held != r.held_keys.end()) {
            r.held_keys.erase(held);
            return true;
        }
        return focus != nullptr;
    }
    if (!focus) return false;
    if (std::find(r.held_keys.begin(), r.held_keys.end(), event.key) == r.held_keys.end())
        r.held_keys.push_back(event.key);
    if (is_validation(event)) {
        if (event.repeat) return true;
        // the line goes out ahead of the inputs that came after it
        InputEvent line;
        line.kind = ZARN_PROMPT;
        line.text = focus->line;
        line.prompt = focus;
        library().queue.push_front(std::move(line));
        focus->line.clear();
        ++focus->revision;
    } else if (event.key == ZARN_KEYBOARD_ESCAPE) {
        if (!event.repeat) r.keyboard = nullptr;
    } else {
        edit(*focus, event);
    }
    return true;
}

bool prompt_filter(InputEvent& event) {
    if (event.kind != ZARN_KEY && event.kind != ZARN_MOUSE_BUTTON && event.kind != ZARN_MOUSE_MOTION &&
        event.kind != INPUT_LATE_TEXT)
        return false;
    PromptRegistry& r = registry();
    if (r.blocking) return filter_for_blocking(*r.blocking, event);
    return filter_for_event_boxes(event);
}

// The filter is in place while a box exists or a blocking box runs. Never called from the
// filter itself.
void update_filter() {
    PromptRegistry& r = registry();
    Library& lib = library();
    if (r.boxes.empty() && !r.blocking && r.held_keys.empty() && !r.held_buttons) {
        lib.input_filter = nullptr;
        r.keyboard = nullptr;
        r.held_keys.clear();
        r.held_buttons = 0;
    } else if (!lib.input_filter) {
        lib.input_filter = prompt_filter;
    }
}

// ------------------------------------------------------------------ the blocking box
// Stores a new copy of `line` in *out (if out is given); false if memory ran out.
bool give_line(char** out, const std::string& line) {
    if (!out) return true;
    *out = static_cast<char*>(std::malloc(line.size() + 1));
    if (!*out) {
        report("mémoire insuffisante pour rendre la ligne saisie");
        return false;
    }
    std::memcpy(*out, line.c_str(), line.size() + 1);
    return true;
}

// Makes `box` the blocking box while it lives, and puts back the one before it (a wait may run
// inside another, from an exit function) when it ends, however it ends.
struct BlockingScope {
    ZARN_Prompt* outer;
    explicit BlockingScope(ZARN_Prompt* box) : outer(registry().blocking) {
        registry().keyboard = nullptr;  // the event boxes lose the keyboard to this one
        registry().blocking = box;
        update_filter();
    }
    ~BlockingScope() {
        registry().blocking = outer;
        update_filter();
    }
};

int wait_prompt(int x, int y, int width, int height, ZARN_Color border, ZARN_Color text,
                ZARN_Color background, const char* message, char** out) {
    if (!has_window()) {
        report("aucune fenêtre n'est ouverte : la zone de saisie ne peut s'afficher, la ligne rendue est vide");
        give_line(out, "");
        return 0;
    }
    ZARN_Prompt box;
    box.x = x;
    box.y = y;
    box.width = width;
    box.height = height;
    box.border = border;
    box.text = text;
    box.background = background;
    box.message = sanitize_utf8(message);
    box.window = window_token(true);

    ensure_text_input();
    Region under;  // the pixels under the box, to be put back
    library().canvas.save(x, y, width, height, under);
    // Lines of event boxes met during the wait, and the input that followed the validation:
    // they go back to the queue, in order, for the program.
    std::vector<InputEvent> kept;
    {
        BlockingScope scope(&box);
        draw_prompt(box, true);
        present();
        unsigned shown = box.revision;
        for (;;) {
            pump_events();
            if (current_window() != box.window) break;  // the window went away meanwhile
            InputEvent event;
            // once Return is taken, take_input hands back the input after it: that one and
            // those still queued stay the program's
            while (!box.validated && take_input(event)) kept.push_back(std::move(event));
            if (box.revision != shown) {
                draw_prompt(box, true);
                present();
                shown = box.revision;
            }
            if (box.validated) break;
            sleep_for_input(-1);
        }
    }
    if (current_window() == box.window) {
        // only over the image they were taken from, not over one of another size
        Canvas& canvas = library().canvas;
        if (canvas.width() == under.canvas_width && canvas.height() == under.canvas_height) canvas.put(under);
        std::deque<InputEvent>& queue = library().queue;
        queue.insert(queue.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    }
    if (!box.validated) {
        give_line(out, "");
        return 0;
    }
    return give_line(out, box.line) ? 1 : 0;
}

}  // namespace
}  // namespace zarn

extern "C" {

int ZARN_wait_prompt(int x, int y, int width, int height, ZARN_Color border_color,
                     ZARN_Color text_color, ZARN_Color background_color, const char* message,
                     char** text) {
    if (text) *text = nullptr;
    const int validated = zarn::guarded(0, [&] {
        zarn::session::anchor("ZARN_wait_prompt", zarn::Activity::BLOCKING_WAIT);
        return zarn::wait_prompt(x, y, width, height, border_color, text_color, background_color,
                                 message, text);
    });
    // the caller always gets a string it can draw and free
    if (text && !*text) zarn::guarded([&] { zarn::give_line(text, ""); });
    return validated;
}

ZARN_Prompt* ZARN_create_prompt(int x, int y, int width, int height, ZARN_Color border_color,
                                ZARN_Color text_color, ZARN_Color background_color,
                                const char* message) {
    return zarn::guarded(static_cast<ZARN_Prompt*>(nullptr), [&]() -> ZARN_Prompt* {
        if (!zarn::has_window()) {
            zarn::report("aucune fenêtre n'est ouverte : la zone de saisie ne peut être créée");
            return nullptr;
        }
        auto* box = new ZARN_Prompt();
        box->x = x;
        box->y = y;
        box->width = width;
        box->height = height;
        box->border = border_color;
        box->text = text_color;
        box->background = background_color;
        box->message = zarn::sanitize_utf8(message);
        box->window = zarn::window_token(true);
        try {
            zarn::registry().boxes.push_back(box);
        } catch (...) {
            delete box;
            throw;
        }
        zarn::update_filter();
        return box;
    });
}

void ZARN_draw_all_prompt(void) {
    zarn::guarded([] {
        zarn::PromptRegistry& r = zarn::registry();
        const uintptr_t window = zarn::current_window();
        if (!window) return zarn::warn_no_window("ZARN_draw_all_prompt", "ne dessine rien");
        for (ZARN_Prompt* box : r.boxes)
            if (box->window == window) zarn::draw_prompt(*box, box == r.keyboard);
    });
}

void ZARN_free_prompt(ZARN_Prompt* prompt) {
    zarn::guarded([&] {
        if (!zarn::usable(zarn::Handle::prompt, prompt, "ZARN_free_prompt")) return;
        zarn::PromptRegistry& r = zarn::registry();
        auto found = std::find(r.boxes.begin(), r.boxes.end(), prompt);
        if (found == r.boxes.end()) return;
        r.boxes.erase(found);
        if (r.keyboard == prompt) r.keyboard = nullptr;
        // lines of this box not fetched yet would carry a dangling handle
        std::deque<zarn::InputEvent>& queue = zarn::library().queue;
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [&](const zarn::InputEvent& e) {
                                       return e.kind == ZARN_PROMPT && e.prompt == prompt;
                                   }),
                    queue.end());
        delete prompt;
        zarn::update_filter();
    });
}

}  // extern "C"
