// Opening a file inside a folder by walking its name without following links (beneath.h).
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
namespace {

// Splits a relative name into its components, dropping empty ones and ".".
std::vector<std::string> components_of(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        std::string part = name.substr(start, slash - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = slash + 1;
    }
    return parts;
}

// Closes the descriptors of the directories walked through.
struct DirectoryStack {
    std::vector<int> fds;
    ~DirectoryStack() {
        for (int fd : fds) close(fd);
    }
};

}  // namespace

// Walks `name` one component at a time from the directory, each opened relative to the last
// without following links (O_NOFOLLOW). A link met on the way is read and its target walked in
// turn, from the directory it lies in; ".." climbs back to the directory walked before, and
// climbing above `directory` itself is refused. What is finally opened is thus the very file
// that the walk judged inside, whatever is changed on the disk meanwhile.
int open_beneath_walking(const char* directory, const std::string& name, uint64_t limit,
                         uint64_t* size, std::string& reason) {
    DirectoryStack stack;
    const int root = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        reason = std::string("répertoire « ") + directory + " » : " + file_error_text(errno);
        return -1;
    }
    stack.fds.push_back(root);
    std::vector<std::string> pending = components_of(name);
    std::reverse(pending.begin(), pending.end());  // the next component is at the back
    std::string resolved_root;                     // the directory's real path, once needed
    int links = 0;
    while (!pending.empty()) {
        const std::string part = pending.back();
        pending.pop_back();
        if (part == "..") {
            if (stack.fds.size() == 1) {
                reason = kOutsideDirectory;
                return -1;
            }
            close(stack.fds.back());
            stack.fds.pop_back();
            continue;
        }
        const int here = stack.fds.back();
        const bool last = pending.empty();
        struct stat info {};
        if (fstatat(here, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            reason = file_error_text(errno);
            return -1;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > 40) {
                reason = file_error_text(ELOOP);
                return -1;
            }
            char target[PATH_MAX];
            const ssize_t length = readlinkat(here, part.c_str(), target, sizeof target - 1);
            if (length <= 0) {
                reason = file_error_text(length < 0 ? errno : ENOENT);
                return -1;
            }
            target[length] = '\0';
            std::string link(target);
            if (link[0] == '/') {
                // An absolute target stays inside only through the directory's own real path.
                if (resolved_root.empty()) {
                    char real[PATH_MAX];
                    if (!realpath(directory, real)) {
                        reason = kOutsideDirectory;
                        return -1;
                    }
                    resolved_root = real;
                    if (resolved_root.back() != '/') resolved_root += '/';
                }
                if (link.compare(0, resolved_root.size(), resolved_root) != 0) {
                    reason = std::string(kOutsideDirectory) + " (lien symbolique vers « " + link + " »)";
                    return -1;
                }
                link = link.substr(resolved_root.size());
                while (stack.fds.size() > 1) {
                    close(stack.fds.back());
                    stack.fds.pop_back();
                }
            }
            std::vector<std::string> inner = components_of(link);
            for (auto it = inner.rbegin(); it != inner.rend(); ++it) pending.push_back(*it);
            continue;
        }
        if (!last) {
            const int next = openat(here, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0) {
                // ELOOP: the component became a link since it was looked at.
                reason = errno == ELOOP ? kOutsideDirectory : file_error_text(errno);
                return -1;
            }
            stack.fds.push_back(next);
            continue;
        }
        const int fd = openat(here, part.c_str(),
                              O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
        if (fd < 0) {
            reason = errno == ELOOP ? kOutsideDirectory : file_error_text(errno);
            return -1;
        }
        if (!check_regular_file(fd, limit, size, reason)) {
            close(fd);
            return -1;
        }
        return fd;
    }
    reason = file_error_text(EISDIR);  // the name named the directory itself
    return -1;
}

}  // namespace platform
}  // namespace zarn
