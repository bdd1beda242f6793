// What differs between the platforms the library runs on (the desktop: src/platform/desktop.cpp
// and the walk of src/platform/beneath_walk.cpp; the web: src/platform/web.cpp and its
// companions), behind one set of routines; CMake chooses the platform's files. Every sleep of
// the library goes through them, so that each platform has one place that knows how to sleep
// and how to let its host run (a web page must paint and deliver input while a program waits);
// so do the display's specifics, the default font's source, the reading of numbers and the
// opening of files inside a folder. The facilities hold no platform test of their own.
#pragma once

#include <SDL2/SDL_rwops.h>
#include <SDL2/SDL_ttf.h>

#include <charconv>
#include <cstdint>
#include <ctime>
#include <string>

namespace zarn {

// The start of the reason given for a name that leads out of its folder.
inline constexpr const char* kOutsideDirectory = "ce chemin mène hors de son répertoire";

namespace platform {

// Monotonic time in nanoseconds, from an unspecified start.
uint64_t now_ns();
// Sleeps until the monotonic moment `deadline_ns`; returns at once if it has passed.
void sleep_until_ns(uint64_t deadline_ns);
// Sleeps for `milliseconds` (nothing if it is 0 or less).
void sleep_ms(int64_t milliseconds);
// Sleeps until SDL has an event pending, at most `timeout_ms` (negative: no limit); true when
// an event is pending, false when the time ran out (SDL counts whole milliseconds: a wait may
// end up to one early). Needs SDL's video started (a window open). `just_pumped` says that
// SDL's events were pumped and its queue emptied right before: the wait then starts at once.
bool wait_for_sdl_event(int64_t timeout_ms, bool just_pumped = false);
// Lets the host run for a moment without sleeping: nothing on the desktop, a return to the
// browser's event loop on the web.
void yield();

// Before SDL's video starts: where the environment names an X server alone (DISPLAY set,
// WAYLAND_DISPLAY not) and SDL_VIDEODRIVER names no driver, SDL is asked for its X11 driver,
// so that it tries no other display system whose library would write its own complaint.
void choose_video_driver();
// Why SDL's video did not start, or found no display, in French, as far as the program's
// state and environment tell (no descriptor left, the X server named by DISPLAY unreachable,
// no display named at all...).
std::string video_failure_cause();
// Once a window is open, under X11: the server's connection stays open after the window is
// freed, until the next window's connection is made or the program ends, so that a server
// which resets when its last client leaves does not reset between two windows (and refuse the
// next one meanwhile). And the loss of the connection (the X server ended or unreachable) ends
// the program with one French line on standard error and status 1, instead of Xlib's own.
void keep_display_connection();

// Before SDL starts its audio or video: the libraries it loads that would write their own
// complaints on standard error (ALSA, Wayland's client library, JACK) are given a handler that
// keeps quiet, where the platform has them.
void quiet_backends();

// The library's default font at `size` (the desktop's is inside the library, the web's in the
// page's shared data), or null.
TTF_Font* open_default_font(int size);

// Reads the decimal number that fills [first, last) exactly as std::from_chars(first, last,
// value, std::chars_format::general) reads it, whatever the locale.
std::from_chars_result read_double(const char* first, const char* last, double& value);

// Opens `name`, relative, inside `directory` and never outside it, whatever links lie on the
// way: -1 with `reason` in French (starting with kOutsideDirectory when the name leads out)
// otherwise the descriptor of a regular file of at most `limit` bytes (its size in `size`).
int open_beneath(const char* directory, const std::string& name, uint64_t limit, uint64_t* size,
                 std::string& reason);

// Whether sessions can be recorded and replayed here (ZARN_RECORD, ZARN_REPLAY): on the
// desktop; not in a web page, which has no file to write them to.
bool sessions_available();
// ------------------------------------------------------------------ files, paths, time
// File names are UTF-8 everywhere in the library; the platform converts them for its system
// calls. Files are read through descriptors of the library's own C library.

// What an opened file, or a path, is.
enum class FileKind { regular,
                      directory,
                      fifo,
                      device,
                      socket,
                      other };
// Opens `path` for reading, in binary, not inherited by the programs the program starts, and
// without waiting on a FIFO with no writer or on a device: the descriptor, or -1 with errno set.
int open_for_reading(const char* path);
// What the open descriptor `fd` is, and its size in bytes; false with errno set.
bool describe_file(int fd, FileKind& kind, uint64_t& size);
// What the path names, following links; false with errno set when it names nothing.
bool describe_path(const char* path, FileKind& kind);
// Reads at most `size` bytes of `fd`: their number, 0 at the end, -1 with errno set.
int64_t read_file(int fd, void* buffer, size_t size);
void close_file(int fd);
// An SDL_RWops that reads the descriptor and closes it when it is closed itself; null (and the
// descriptor closed) if it cannot be made.
SDL_RWops* rwops_from_descriptor(int fd);
// The working directory, or "" with errno set.
std::string current_directory();
// True for an absolute path as the platform writes them.
bool is_absolute_path(const char* path);
// True for a character that separates a path's folders: '/', and on Windows the backslash too.
bool is_separator(char c);
// The folder for temporary files that the environment names, or the platform's usual one.
std::string temporary_directory();
// The user's home folder, or "" when neither the environment nor the system gives one.
std::string home_directory();
// The local date and time of `moment`; false if the system cannot tell it.
bool local_time(std::time_t moment, std::tm& local);
// Once, when the library is loaded: the standard descriptors that the program was started
// without are opened on the null device, standard output goes out line by line, and whatever
// else the platform's console needs to show the library's lines.
void prepare_standard_streams();

// ------------------------------------------------------------------ sessions
// What recording and replaying a session needs of the system.

// Removes `name` from the program's environment, so that the programs it starts do not see it.
void unset_environment(const char* name);
// Gives `name` the value `value` unless the environment sets it already.
void set_environment_default(const char* name, const char* value);
// The process's id.
long process_id();
// The path of the library's own file, or of the program when the library is inside it.
std::string library_file();
// Opens `path` for writing, created or emptied, not inherited by the programs the program
// starts; with `append`, every write goes to the end. The descriptor, or -1 with errno set.
int open_for_writing(const char* path, bool append);
// Writes the `size` bytes, again after an interruption: false with errno set.
bool write_file(int fd, const void* data, size_t size);
// Reads at most `size` bytes of `fd` from `offset`, leaving the descriptor's own offset where it
// is: their number, 0 at the end, -1 with errno set.
int64_t read_file_at(int fd, void* buffer, size_t size, uint64_t offset);
// Opens `path` for reading and writing, created or emptied, not inherited, for map_shared.
int open_for_mapping(const char* path);
// A file's first bytes mapped into memory, shared with the file: what is written there is in
// the file at once, and stays there if the program ends without warning, crash or kill.
struct SharedMapping {
    void* data = nullptr;
    size_t size = 0;
    void* system = nullptr;  // what the system needs to unmap it, where it needs more
};
// Makes the open file `fd` `size` bytes long and maps them: false if it cannot.
bool map_shared(int fd, size_t size, SharedMapping& mapping);
void unmap_shared(SharedMapping& mapping);

}  // namespace platform
}  // namespace zarn
