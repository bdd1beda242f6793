// End-to-end tests of the hint that drawings show only after ZARN_actualise_window: small
// programs (hint_cases.c) that draw and forget to show, or show, started side by side on one
// display; each is judged by its standard error once it has ended.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rig.h"

namespace {

const std::string kHint =
    "ZARN : rien n'est encore affiché : les dessins n'apparaissent qu'après ZARN_actualise_window()\n";

struct HintCase {
    const char* program;
    const char* what;
    const char* error;  // what it writes itself on standard error, after the hint if told
    bool told;
    double most_seconds;  // the program's own run, which the hint must not lengthen
};

const HintCase kCases[] = {
    {"zarn_hint_case_1", "draws, then two blocking waits", "après les attentes\n", true, 6},
    {"zarn_hint_case_2", "draws, then frees its window", "", true, 5},
    {"zarn_hint_case_3", "draws, then returns with its window open", "", true, 5},
    {"zarn_hint_case_4", "draws, changes its size, then polls without showing", "après la boucle\n", true, 7.5},
    {"zarn_hint_case_5", "draws, polls under a second, then shows", "", false, 7},
    {"zarn_hint_case_6", "draws nothing, changes its size and waits", "", false, 7},
};

TEST(Hint, ToldOnceWhenDrawingsWereNeverShownAndNeverOnceShown) {
    e2e::Display display;
    std::vector<std::unique_ptr<e2e::Program>> programs;
    for (const HintCase& c : kCases) programs.push_back(std::make_unique<e2e::Program>(display, c.program));
    for (size_t i = 0; i < programs.size(); ++i) {
        const HintCase& c = kCases[i];
        SCOPED_TRACE(c.what);
        e2e::Program& program = *programs[i];
        const e2e::Exit end = program.wait_exit(20);
        EXPECT_TRUE(end.exited) << program.describe();
        EXPECT_EQ(end.status, 0) << program.describe();
        EXPECT_LE(end.seconds, c.most_seconds);
        EXPECT_EQ(program.standard_output(), "");
        EXPECT_EQ(program.standard_error(), (c.told ? kHint : "") + c.error);
    }
}

}  // namespace
