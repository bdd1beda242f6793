// The opening of every file the library reads (file.cpp).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zarn {

// Every file the library reads is opened by one of the two calls below, which check the
// opened descriptor itself (never the path again, which could have been swapped meanwhile):
// it must be a regular file of at most `limit` bytes. Devices, FIFOs, sockets and directories
// are refused before anything is read, and opening never blocks. Each returns the descriptor
// (the caller closes it) and stores the file's size in *size (if not null), or returns -1 with
// the French reason in `reason`.
int open_regular_file(const char* path, uint64_t limit, uint64_t* size, std::string& reason);
// The same for the relative `name` inside `directory`: a name, or a symbolic link met on the
// way, that leads outside the directory is refused, and then *outside (if not null) is set.
int open_inside_directory(const char* directory, const std::string& name, uint64_t limit,
                          uint64_t* size, std::string& reason, bool* outside = nullptr);
// Checks an opened descriptor as the two calls above do.
bool check_regular_file(int fd, uint64_t limit, uint64_t* size, std::string& reason);
// An SDL_RWops that reads the descriptor and closes it when it is closed itself; null (and the
// descriptor closed) if it cannot be made. The decoders read files only through these.
SDL_RWops* rwops_from_descriptor(int fd);
// Closes an SDL_RWops when it goes out of scope; release() hands it to a decoder that closes it.
struct RWopsCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWopsHandle = std::unique_ptr<SDL_RWops, RWopsCloser>;
// The file open at `fd` read through an SDL_RWops, once it is known to be a regular file of at
// most `limit` bytes; otherwise `fd` is closed, one line names `what` and `name` with the
// reason, and the result is null.
RWopsHandle checked_rwops(int fd, uint64_t limit, const char* what, const char* name);
// Reads the whole regular file at `path` into `bytes`, at most `limit` bytes; on failure
// writes the reason into `reason` and returns false.
bool read_whole_file(const char* path, size_t limit, std::vector<char>& bytes, std::string& reason);

}  // namespace zarn
