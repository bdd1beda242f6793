// What recording and replaying a session needs of a POSIX system (the desktop and the web).
#include "platform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zarn {
namespace platform {

void unset_environment(const char* name) { unsetenv(name); }

// An existing value wins, even an empty one.
void set_environment_default(const char* name, const char* value) { setenv(name, value, 0); }

long process_id() { return long(getpid()); }

std::string library_file() {
    // The address of this very function leads to the loaded object that contains it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&library_file), &info) && info.dli_fname &&
        info.dli_fname[0] == '/')
        return info.dli_fname;
    return "/proc/self/exe";  // linked into the program itself
}

int open_for_writing(const char* path, bool append) {
    // O_TRUNC empties the file even with `append`; O_APPEND then sends each write to its current
    // end.
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : 0), 0644);
}

int open_for_mapping(const char* path) { return open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644); }

bool write_file(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 sets no errno: the caller still gets a cause.
            if (n == 0) errno = EIO;
            return false;
        }
        // After a partial write, say 4 bytes of 10, the loop sends the remaining 6.
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

// Leaves the descriptor's offset alone; may return fewer than `size` bytes, and 0 at the file's
// end.
int64_t read_file_at(int fd, void* buffer, size_t size, uint64_t offset) {
    for (;;) {
        const ssize_t n = pread(fd, buffer, size, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

bool map_shared(int fd, size_t size, SharedMapping& mapping) {
    // Sized before mapping: touching a page wholly past the file's end raises SIGBUS.
    if (ftruncate(fd, off_t(size)) != 0) return false;
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) return false;
    mapping.data = mapped;
    mapping.size = size;
    return true;
}

void unmap_shared(SharedMapping& mapping) {
    if (mapping.data) munmap(mapping.data, mapping.size);
    // Emptied, so that a second call unmaps nothing.
    mapping = SharedMapping{};
}

}  // namespace platform
}  // namespace zarn
