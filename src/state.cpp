// The library's single state, and the orderly end of a program. The state is built before the
// library's other static objects and never destroyed, so that no destructor touches SDL after
// exit() has begun.
#include <cstdlib>

#include "state.h"
#include "text.h"
#include "window.h"

namespace zarn {

LibraryHolder::LibraryHolder() : state() {}
__attribute__((init_priority(101))) LibraryHolder library_holder;

void shut_down_and_exit(int status) {
    Library& lib = library();
    if (lib.close_audio) lib.close_audio();
    close_text();
    close_window();
    SDL_Quit();
    std::exit(status);
}

}  // namespace zarn
