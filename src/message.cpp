// The library's one-line messages on standard error, in French, and the texts they hold: the
// reason for a file that cannot be read, a size in bytes, an exception that reached an entry
// point.
#include <climits>
#include <cstdarg>
#include <cstdio>

#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "message.h"
#include "platform.h"
#include "utf8.h"

namespace zarn {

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
    std::string directory = platform::current_directory();
    if (directory.empty()) directory = "?";
    report("impossible de lire %s « %s » (répertoire courant : %s) : %s", what,
           file ? file : "(aucun nom)", directory.c_str(), reason && *reason ? reason : "erreur inconnue");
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
    } else
        std::snprintf(text, sizeof text, "%llu octets", (unsigned long long)bytes);
    return text;
}

}  // namespace zarn
