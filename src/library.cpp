// The library's single state, its one-line messages, and the orderly end of a program.
// The state is created on first use and never destroyed, so that no destructor touches SDL
// after exit() has begun.
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "internal.h"

namespace zarn {

Library& library() {
    static Library* state = new Library();
    return *state;
}

void report(const char* format, ...) {
    std::fputs("ZARN : ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void report_file(const char* what, const char* file, const char* reason) {
    char directory[PATH_MAX];
    if (!getcwd(directory, sizeof directory)) std::snprintf(directory, sizeof directory, "?");
    report("impossible de lire %s « %s » (répertoire courant : %s) : %s", what,
           file ? file : "(aucun nom)", directory, reason && *reason ? reason : "erreur inconnue");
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
