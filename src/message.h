// The library's one-line messages on standard error (message.cpp), and the guard that turns
// any C++ exception into one, so that none leaves the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "ZARN/ZARN_text.h"  // ZARN_PRINTF_FORMAT

namespace zarn {

// Writes one line on standard error, prefixed with "ZARN : " (printf format, French).
void report(const char* format, ...) ZARN_PRINTF_FORMAT(1, 2);
// The same for a file that cannot be read: names the file and the working directory.
void report_file(const char* what, const char* file, const char* reason);

// French reason for a file that cannot be opened or read, from its errno.
const char* file_error_text(int error);
// A size in bytes as a message shows it ("16 Mio", "734 octets").
std::string size_text(uint64_t bytes);

// Gives the libraries that SDL loads for sound and windows (ALSA, Wayland, JACK) handlers
// that keep their own complaints off standard error; call it before starting SDL's audio or
// video. Only the first call does anything.
void quiet_backends();

// The French line for an exception that reached a C entry point (its own text is English).
void report_exception(const std::exception* error);

// Runs `body`, turning any C++ exception into a message, so that none leaves the library.
template <class R, class F>
R guarded(R fallback, F&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        report_exception(&e);
    } catch (...) {
        report_exception(nullptr);
    }
    return fallback;
}
template <class F>
void guarded(F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        report_exception(&e);
    } catch (...) {
        report_exception(nullptr);
    }
}

}  // namespace zarn
