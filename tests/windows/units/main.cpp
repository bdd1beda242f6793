// The Windows unit tests' entry: SDL's drivers that need no display and no sound card, unless
// the environment already names others, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void set_default(const char* name, const char* value) {
    const char* now = std::getenv(name);
    if (!now || !*now) _putenv_s(name, value);
}

}  // namespace

int main(int argc, char** argv) {
    set_default("SDL_VIDEODRIVER", "offscreen");
    set_default("SDL_AUDIODRIVER", "dummy");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
