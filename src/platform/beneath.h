// The two ways of opening a file inside a folder and never outside it (platform::open_beneath
// is one of them, as the platform allows). Both are built on the desktop, where the tests
// compare them, and each platform's layer chooses its own.
#pragma once

#include <cstdint>
#include <string>

namespace zarn {
namespace platform {

// Walks the name one component at a time, each opened relative to the last without following
// links (O_NOFOLLOW, openat): what is opened is the very file judged inside.
int open_beneath_walking(const char* directory, const std::string& name, uint64_t limit,
                         uint64_t* size, std::string& reason);

// Where there is no such walk: compares real paths, then checks that the opened file is the
// one judged (same device and inode).
int open_beneath_by_real_paths(const char* directory, const std::string& name, uint64_t limit,
                               uint64_t* size, std::string& reason);

}  // namespace platform
}  // namespace zarn
