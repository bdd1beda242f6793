// The table of the 32 examples that the browser lists: for each, its level, its number, the
// program built from it, and what the list shows of it (a title and one line, in French).
#pragma once

#include <cstddef>

namespace browser {

enum class Level { beginner,
                   medium,
                   advanced };

struct ExampleInfo {
    Level level;
    int number;             // its number within its level, from 1
    const char* program;    // the built program, e.g. "beginner_1_hello_world"
    const char* source;     // its source file, e.g. "beginner/1_hello_world.cpp"
    const char* title;      // short title shown in the list
    const char* summary;    // one line saying what it shows
    const char* no_window;  // for an example that opens no window, where its output goes;
                            // null for the others
};

// The 32 examples, by level, then by number.
extern const ExampleInfo kExamples[];
extern const std::size_t kExampleCount;

// "Débutant", "Intermédiaire", "Avancé".
const char* level_name(Level level);

}  // namespace browser
