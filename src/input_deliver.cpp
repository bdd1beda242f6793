// The second half of the input path: plain inputs queued for the program, the input boxes
// and the waits. Every queueing rule is here; nothing here reads a clock or SDL.
#include <utility>

#include "input.h"

namespace zarn {
namespace {

constexpr size_t kQueueLimit = 1024;

// Key presses still waiting for their text are marked by this flag in `character`.
constexpr int kAwaitingText = -1;

// The code point that starts `text` (valid UTF-8) at byte `i`, and the byte after it.
int code_point_at(const std::string& text, size_t i, size_t* next) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data()) + i;
    int length = s[0] < 0x80 ? 1 : (s[0] & 0xE0) == 0xC0 ? 2
                               : (s[0] & 0xF0) == 0xE0   ? 3
                                                         : 4;
    if (i + size_t(length) > text.size()) length = int(text.size() - i);
    int cp = length == 1 ? s[0] : length == 2 ? s[0] & 0x1F
                              : length == 3   ? s[0] & 0x0F
                                              : s[0] & 0x07;
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (s[k] & 0x3F);
    *next = i + size_t(length);
    return cp;
}

void push(InputEvent&& event) {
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

void deliver_key(const PlainInput& in) {
    Library& lib = library();
    // held keys repeat only for an input box; otherwise the repeats never queue up, nor
    // the text they type
    if (in.repeat && !lib.input_filter) {
        if (in.down) lib.stray_text = Library::StrayText::REPEAT;
        return;
    }
    ++lib.pace.inputs_arrived;
    InputEvent event;
    event.kind = ZARN_KEY;
    event.key = in.key;
    event.modifier = in.modifier;
    event.state = in.down ? ZARN_PRESSED : ZARN_RELEASED;
    event.repeat = in.repeat;
    if (in.down) {
        event.character = in.character;
        if (event.character == 0 && in.text_follows) event.character = kAwaitingText;
        // text from now on belongs to this press, or to none
        lib.stray_text = Library::StrayText::KEYLESS;
    } else if (lib.stray_text == Library::StrayText::REPEAT) {
        lib.stray_text = Library::StrayText::KEYLESS;  // the repeats' text came before
    }
    push(std::move(event));
}

// Text typed with no key press of its own: each character is a press of no known key that
// carries it, followed by its release.
void deliver_keyless_text(const PlainInput& in) {
    for (size_t i = 0; i < in.text.size();) {
        size_t next = i;
        InputEvent press;
        press.kind = ZARN_KEY;
        press.key = ZARN_KEYBOARD_UNKNOWN;
        press.modifier = in.modifier;
        press.character = code_point_at(in.text, i, &next);
        press.text = in.text.substr(i, next - i);
        InputEvent release = press;
        release.state = ZARN_RELEASED;
        release.character = 0;
        release.text.clear();
        push(std::move(press));
        push(std::move(release));
        i = next;
    }
}

void deliver_text(const PlainInput& in) {
    Library& lib = library();
    ++lib.pace.inputs_arrived;
    if (in.text.empty()) return;
    std::deque<InputEvent>& queue = lib.queue;
    // the text belongs to the key press just before it (a few events back at most), if that
    // press is waiting for it
    int looked = 0;
    for (auto it = queue.rbegin(); it != queue.rend() && looked < 3; ++it, ++looked) {
        if (it->kind == ZARN_KEY && it->state == ZARN_PRESSED) {
            if (it->character != kAwaitingText) break;
            it->text = in.text;
            size_t next = 0;
            it->character = code_point_at(it->text, 0, &next);
            return;
        }
    }
    const Library::StrayText owner = lib.stray_text;
    lib.stray_text = Library::StrayText::KEYLESS;
    if (owner == Library::StrayText::REPEAT) return;  // dropped with its repeat
    if (owner == Library::StrayText::LATE) {
        // the text of a press that went out without it: the press was delivered already, so
        // the text goes to the input boxes alone
        InputEvent late;
        late.kind = INPUT_LATE_TEXT;
        late.modifier = in.modifier;
        late.text = in.text;
        push(std::move(late));
        return;
    }
    deliver_keyless_text(in);
}

void deliver_gave_up() {
    Library& lib = library();
    for (InputEvent& event : lib.queue) {
        if (awaits_text(event)) {
            event.character = 0;
            lib.stray_text = Library::StrayText::LATE;
            return;
        }
    }
}

void deliver_button(const PlainInput& in) {
    ++library().pace.inputs_arrived;
    InputEvent event;
    event.kind = ZARN_MOUSE_BUTTON;
    event.button = in.button;
    event.state = in.down ? ZARN_PRESSED : ZARN_RELEASED;
    event.x = in.x;
    event.y = in.y;
    event.modifier = in.modifier;
    push(std::move(event));
}

void deliver_motion(const PlainInput& in) {
    std::deque<InputEvent>& queue = library().queue;
    ++library().pace.inputs_arrived;
    if (!queue.empty() && queue.back().kind == ZARN_MOUSE_MOTION) {
        // a motion replaces the motion queued just before it
        queue.back().x = in.x;
        queue.back().y = in.y;
        return;
    }
    InputEvent event;
    event.kind = ZARN_MOUSE_MOTION;
    event.x = in.x;
    event.y = in.y;
    push(std::move(event));
}

}  // namespace

bool awaits_text(const InputEvent& event) {
    return event.kind == ZARN_KEY && event.character == kAwaitingText;
}

void Delivery::add(const PlainInput& in) {
    switch (in.kind) {
        case PlainInput::KEY: deliver_key(in); break;
        case PlainInput::TEXT: deliver_text(in); break;
        case PlainInput::BUTTON: deliver_button(in); break;
        case PlainInput::MOTION: deliver_motion(in); break;
        case PlainInput::CLOSE: close_requested_ = true; break;
        case PlainInput::TEXT_GAVE_UP: deliver_gave_up(); break;
    }
}

void Delivery::finish() {
    if (!close_requested_) return;
    close_requested_ = false;
    ++library().pace.inputs_arrived;
    handle_close_request();
}

void deliver(const PlainInput* inputs, size_t count) {
    Delivery delivery;
    for (size_t i = 0; i < count; ++i) delivery.add(inputs[i]);
    delivery.finish();
}

}  // namespace zarn
