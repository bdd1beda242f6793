// The library's single state, its one-line messages, the opening of every file it reads (the
// opened descriptor checked, never the path again), and the orderly end of a program.
// The state is built before the library's other static objects and never destroyed, so that
// no destructor touches SDL after exit() has begun.
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "internal.h"
#include "platform.h"
#include "session.h"

namespace zarn {

LibraryHolder::LibraryHolder() : state() {}
__attribute__((init_priority(101))) LibraryHolder library_holder;

// Length of the valid UTF-8 sequence at s[i] (shortest form, no surrogate, at most U+10FFFF),
// or 0 when the bytes there are not one.
size_t utf8_length_at(const unsigned char* s, size_t i, size_t n) {
    const unsigned char c = s[i];
    size_t length;
    uint32_t code, min;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) { length = 2; code = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { length = 3; code = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { length = 4; code = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + length > n) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (s[i + k] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::string escape_invalid_utf8(const char* text, size_t size) {
    std::string out;
    out.reserve(size);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < size;) {
        const size_t length = utf8_length_at(s, i, size);
        if (length == 0) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(s[i]));
            out += escaped;
            ++i;
        } else {
            out.append(text + i, length);
            i += length;
        }
    }
    return out;
}

void report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line;
    if (size > 0) {
        std::vector<char> text(size_t(size) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        // A file name need not be valid UTF-8: its stray bytes are shown as \xNN, so that the
        // line itself always is; a line end inside would split the one line in two.
        line = escape_invalid_utf8(text.data(), size_t(size));
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
    }
    va_end(again);
    // one write for the whole line, which another thread's lines cannot then cut
    line = "ZARN : " + line + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void report_file(const char* what, const char* file, const char* reason) {
    char directory[PATH_MAX];
    if (!getcwd(directory, sizeof directory)) std::snprintf(directory, sizeof directory, "?");
    report("impossible de lire %s « %s » (répertoire courant : %s) : %s", what,
           file ? file : "(aucun nom)", directory, reason && *reason ? reason : "erreur inconnue");
}

void report_exception(const std::exception* error) {
    if (dynamic_cast<const std::bad_alloc*>(error))
        report("erreur interne : mémoire insuffisante");
    else if (dynamic_cast<const std::length_error*>(error))
        report("erreur interne : taille demandée trop grande");
    else
        report("erreur interne inattendue");
}

// French reason for a file that cannot be opened or read.
const char* file_error_text(int error) {
    switch (error) {
    case ENOENT: return "fichier introuvable";
    case ENOTDIR: return "chemin invalide";
    case EACCES:
    case EPERM: return "accès refusé";
    case EISDIR: return "c'est un répertoire";
    case ENOMEM: return "mémoire insuffisante";
    case ELOOP: return "trop de liens symboliques";
    case ENAMETOOLONG: return "nom de fichier trop long";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    case ENXIO:
    case ENODEV: return "périphérique absent";
    case EIO: return "erreur d'entrée-sortie du disque";
    default: return "erreur de lecture";
    }
}

std::string size_text(uint64_t bytes) {
    char text[32];
    if (bytes >= (uint64_t(1) << 20) && bytes % (uint64_t(1) << 20) == 0)
        std::snprintf(text, sizeof text, "%llu Mio", (unsigned long long)(bytes >> 20));
    else if (bytes >= (uint64_t(1) << 20)) {  // one decimal, after a comma as French writes it
        uint64_t whole = bytes >> 20;
        uint64_t tenths = ((bytes & ((uint64_t(1) << 20) - 1)) * 10 + (uint64_t(1) << 19)) >> 20;
        if (tenths == 10) {
            ++whole;
            tenths = 0;
        }
        std::snprintf(text, sizeof text, "%llu,%llu Mio", (unsigned long long)whole,
                      (unsigned long long)tenths);
    }
    else
        std::snprintf(text, sizeof text, "%llu octets", (unsigned long long)bytes);
    return text;
}

bool check_regular_file(int fd, uint64_t limit, uint64_t* size, std::string& reason) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        reason = file_error_text(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = file_error_text(EISDIR);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISFIFO(info.st_mode)  ? "c'est un tube nommé (FIFO), pas un fichier ordinaire"
                 : S_ISCHR(info.st_mode) ? "c'est un périphérique, pas un fichier ordinaire"
                 : S_ISBLK(info.st_mode) ? "c'est un périphérique, pas un fichier ordinaire"
                 : S_ISSOCK(info.st_mode) ? "c'est une prise (socket), pas un fichier ordinaire"
                                          : "ce n'est pas un fichier ordinaire";
        return false;
    }
    if (uint64_t(info.st_size) > limit) {
        reason = "fichier trop gros (" + size_text(uint64_t(info.st_size)) + ", au plus " +
                 size_text(limit) + ")";
        return false;
    }
    if (size) *size = uint64_t(info.st_size);
    return true;
}

int open_regular_file(const char* path, uint64_t limit, uint64_t* size, std::string& reason) {
    if (!path || !*path) {
        reason = path ? "nom de fichier vide" : "aucun chemin donné";
        return -1;
    }
    // O_NONBLOCK: opening a FIFO with no writer, or a device, must not wait. The descriptor
    // itself is checked, never the path again, so that nothing can be swapped in between.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        reason = file_error_text(errno);
        return -1;
    }
    if (!check_regular_file(fd, limit, size, reason)) {
        close(fd);
        return -1;
    }
    session::observe_data_file(path, fd);
    return fd;
}

SDL_RWops* rwops_from_descriptor(int fd) {
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, "rb");
    if (!stream) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
    if (!rw) std::fclose(stream);
    return rw;
}

RWopsHandle checked_rwops(int fd, uint64_t limit, const char* what, const char* name) {
    std::string reason;
    if (!check_regular_file(fd, limit, nullptr, reason)) {
        close(fd);
        report_file(what, name, reason.c_str());
        return nullptr;
    }
    RWopsHandle rw(rwops_from_descriptor(fd));
    if (!rw) report_file(what, name, "mémoire insuffisante");
    return rw;
}

namespace {

// Reads what is left of the descriptor into `bytes`, at most `limit` bytes.
bool read_descriptor(int fd, size_t limit, std::vector<char>& bytes, std::string& reason) {
    struct stat info {};
    const size_t hint = fstat(fd, &info) == 0 && info.st_size > 0 ? size_t(info.st_size) : 0;
    // The size is only a hint: the file may grow or shrink while it is read.
    bytes.resize(std::min(hint, limit) + 1);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > limit) {
                reason = "fichier trop gros (au plus " + size_text(limit) + ")";
                return false;
            }
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const ssize_t got = read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = file_error_text(errno);
            return false;
        }
        if (got == 0) break;
        used += size_t(got);
    }
    bytes.resize(used);
    return true;
}

}  // namespace

bool read_whole_file(const char* path, size_t limit, std::vector<char>& bytes, std::string& reason) {
    const int fd = open_regular_file(path, limit, nullptr, reason);
    if (fd < 0) return false;
    const bool ok = read_descriptor(fd, limit, bytes, reason);
    close(fd);
    return ok;
}

// ------------------------------------------------------------------ files inside a directory

int open_inside_directory(const char* directory, const std::string& name, uint64_t limit,
                          uint64_t* size, std::string& reason, bool* outside) {
    int fd = -1;
    if (name.empty() || name[0] == '/')
        reason = kOutsideDirectory;
    else
        fd = platform::open_beneath(directory && *directory ? directory : ".", name, limit, size, reason);
    if (fd >= 0) session::observe_data_file((std::string(directory && *directory ? directory : ".") + "/" + name).c_str(), fd);
    if (outside)
        *outside = fd < 0 && reason.compare(0, std::strlen(kOutsideDirectory), kOutsideDirectory) == 0;
    return fd;
}

void shut_down_and_exit(int status) {
    Library& lib = library();
    if (lib.close_audio) lib.close_audio();
    close_text();
    close_window();
    SDL_Quit();
    std::exit(status);
}

}  // namespace zarn
