// The 32 examples as the browser lists them, from the project's list of the examples
// (examples.tsv). The program names are those that the build gives (level_number_topic); the
// texts are for students, in French.
#include "examples_table.h"

namespace browser {

namespace {
constexpr const char* kTerminal =
    "Cet exemple n'ouvre pas de fenêtre : il écrit dans le "
    "terminal d'où la liste a été lancée, et l'aperçu le montre "
    "quand il se termine.";
}  // namespace

// One entry per line of examples.tsv, made from it by tools/browser/CMakeLists.txt.
const ExampleInfo kExamples[] = {
#include "examples_list.inc"
};

// Computed here because the header declares the array without a size, so sizeof cannot be applied
// to it elsewhere; loops over the table need this count as their bound, since no end marker
// follows the last row. It follows the rows by itself when one is added or removed.
const std::size_t kExampleCount = sizeof kExamples / sizeof kExamples[0];
// Stops the build when a row is lost or added without updating this number: 10 beginner, 10 medium
// and 12 advanced rows make 32. It checks the count alone, so a duplicated row that replaces
// another, a wrong order or a mistyped program name still passes.
static_assert(sizeof kExamples / sizeof kExamples[0] == 32, "the browser lists the 32 examples");

// The result points to a string literal, which lives as long as the program: callers must neither
// free nor modify it.
const char* level_name(Level level) {
    // There is no default case, so compilers that warn about unhandled enumerators can point here
    // when a level is added to the enum.
    switch (level) {
        case Level::beginner: return "Débutant";
        case Level::medium: return "Intermédiaire";
        case Level::advanced: return "Avancé";
    }
    // Reached only by a value outside the three enumerators, such as static_cast<Level>(3).
    // Without this return, such a value would run off the end of the function, which is undefined
    // behaviour; with it, the caller still gets a non-null pointer.
    return "";
}

}  // namespace browser
