// Opening a file inside a folder by its real path, where no walk without links can be made
// (beneath.h).
#include "beneath.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "internal.h"
#include "platform.h"

namespace zarn {
namespace platform {

// Without O_NOFOLLOW: both real paths are compared, then the opened descriptor is checked to be
// the file that was judged (same device and inode), so that a file swapped in between is
// refused too.
int open_beneath_by_real_paths(const char* directory, const std::string& name, uint64_t limit,
                               uint64_t* size, std::string& reason) {
    char real_directory[PATH_MAX];
    if (!realpath(directory, real_directory)) {
        reason = std::string("répertoire « ") + directory + " » : " + file_error_text(errno);
        return -1;
    }
    std::string joined = std::string(directory) + "/" + name;
    char real_file[PATH_MAX];
    if (!realpath(joined.c_str(), real_file)) {
        reason = file_error_text(errno);
        return -1;
    }
    std::string prefix(real_directory);
    if (prefix.back() != '/') prefix += '/';
    if (std::string(real_file).compare(0, prefix.size(), prefix) != 0) {
        reason = kOutsideDirectory;
        return -1;
    }
    struct stat judged {};
    if (stat(real_file, &judged) != 0) {
        reason = file_error_text(errno);
        return -1;
    }
    const int fd = open_regular_file(real_file, limit, size, reason);
    if (fd < 0) return -1;
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || opened.st_dev != judged.st_dev || opened.st_ino != judged.st_ino) {
        close(fd);
        reason = kOutsideDirectory;
        return -1;
    }
    return fd;
}

}  // namespace platform
}  // namespace zarn
