// Expected screens for the end-to-end tests: a window of the library in the test's own
// process, on SDL's off-screen driver, where a test draws what an example's window should
// show; the count of pixels by which a capture differs from it; and the check that waits for
// a window to show it.
//
// A test draws with the library's own calls, so the text, shapes and blending are exactly the
// library's, and the example's window must match those pixels one for one:
//
//     e2e::Reference reference(640, 480);
//     reference.clear();
//     ZARN_draw_text(10, 10, "Bonjour", ZARN_rgba(0, 255, 0, 255));
//     e2e::expect_shows(window, reference.image(), "the greeting");
//
// Include it before <X11/Xlib.h>, so that Xlib's macros (None, Bool...) stay out of the headers
// it includes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "internal.h"
#include "rig.h"

namespace e2e {

// The library's window in this process, on SDL's off-screen driver, to draw expected screens
// into with the library's own calls. It is created at construction, width x height, and freed
// at destruction; only one can exist at a time, as the library has one window.
class Reference {
  public:
    Reference(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ZARN_create_window("reference", "reference", width, height);
    }
    ~Reference() { ZARN_free_window(); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // Starts a new drawing: the whole area black.
    void clear() {
        ZARN_draw_filled_rectangle(0, 0, ZARN_get_window_width(), ZARN_get_window_height(),
                                   ZARN_rgba(0, 0, 0, 255));
    }
    // A copy of what has been drawn so far (the off-screen image, without needing
    // ZARN_actualise_window()).
    Image image() const {
        const zarn::Library& lib = zarn::library();
        Image out;
        out.width = lib.canvas.width();
        out.height = lib.canvas.height();
        for (uint32_t p : lib.canvas.pixels()) out.pixels.emplace_back(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
        return out;
    }
};

// Number of pixels of `got` that differ from `want`; images of different sizes differ by more
// than `want` has pixels. When `where` is given, it receives the first few differences (or
// the wrong size), for failure messages.
inline long differences(const Image& got, const Image& want, std::string* where = nullptr) {
    std::ostringstream out;
    long count = 0;
    if (got.width != want.width || got.height != want.height) {
        out << " size " << got.width << "x" << got.height << " instead of " << want.width << "x"
            << want.height;
        count = long(want.pixels.size()) + 1;
    } else {
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x)
                if (got.at(x, y) != want.at(x, y) && ++count <= 4)
                    out << " (" << x << ", " << y << ") is " << got.at(x, y) << ", not "
                        << want.at(x, y) << ";";
    }
    if (where) *where = out.str();
    return count;
}

// Captures the window until what it shows, seen through `view` (the capture itself by
// default), is `want`, or until `timeout` seconds have passed; expects the match, naming
// `what` and the differences otherwise (a non-fatal failure: the test goes on). Returns the
// last capture.
inline Image expect_shows(const Window& window, const Image& want, const std::string& what,
                          const std::function<Image(const Image&)>& view = nullptr, double timeout = 3) {
    auto seen = [&](const Image& capture) { return view ? view(capture) : capture; };
    Image last;
    try {
        last = window.wait_until([&](const Image& now) { return differences(seen(now), want) == 0; },
                                 what, timeout);
    } catch (const Failure&) {
        last = window.capture();
        std::string where;
        const long count = differences(seen(last), want, &where);
        ADD_FAILURE() << what << ": " << count << " pixels differ:" << where;
    }
    return last;
}

}  // namespace e2e
