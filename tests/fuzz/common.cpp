/*
 * One process-wide temporary path ties this together: start() sets it, write_file() puts each
 * input under it, and an exit handler deletes the tree.
 */
#include "common.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "internal.h"

namespace fuzz {

namespace {
std::string temporary;

void remove_temporary() {
    // An exception leaving an exit handler would end in std::terminate, so removal errors land
    // here.
    std::error_code ignored;
    if (!temporary.empty()) std::filesystem::remove_all(temporary, ignored);
}
}  // namespace

void start() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zarn-fuzz-XXXXXX";
    // mkdtemp overwrites the six X's in place, leaving the real path in pattern.
    if (!mkdtemp(pattern.data())) {
        perror("mkdtemp");
        abort();
    }
    temporary = pattern;
    atexit(remove_temporary);
}

const std::string& directory() { return temporary; }

std::string write_file(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = temporary + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    // Size 0 skips fwrite and leaves an empty file; fclose is checked because buffered bytes may
    // fail only then.
    if (!file || (size > 0 && fwrite(data, 1, size, file) != size) || fclose(file) != 0) {
        perror(path.c_str());
        abort();
    }
    return path;
}

std::string write_file(const std::string& name, const std::string& bytes) {
    return write_file(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void reset_texts() { zarn::close_text(); }

}  // namespace fuzz
