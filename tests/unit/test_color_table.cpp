// The named colours: the ZARN_COLOR_ macros of ZARN_color.h and the catalogue example's
// generated table, both made by tools/make_color_table.py from the X colour database.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "internal.h"

namespace {

// The macros are constant expressions, usable where C needs one.
static_assert(ZARN_COLOR_RED == 0xFFFF0000u, "red");
// The comparison above would also hold for a wider integer type, so the size is pinned separately.
static_assert(sizeof(ZARN_COLOR_SNOW) == sizeof(ZARN_Color), "type of the macros");

// Paths start from ZARN_SOURCE_DIR, so the working directory of the test does not matter. A file
// that cannot be opened gives an empty string rather than an error, and the patterns then match
// nothing.
std::string read_file(const std::string& relative) {
    std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Entry {
    std::string name;
    unsigned value;
};

// The (name, value) of every ZARN_COLOR_ macro of the header, in order.
std::vector<Entry> header_entries() {
    // Kept in a named variable because the matches found below point into it.
    const std::string text = read_file("include/ZARN/ZARN_color.h");
    // Only this exact layout counts: single spaces, eight upper-case hex digits, the u suffix. A
    // macro written otherwise is passed over and shows up as a missing entry.
    const std::regex define(R"(#define (ZARN_COLOR_\w+) \(\(ZARN_Color\)0x([0-9A-F]{8})u\))");
    std::vector<Entry> out;
    // Takes stoul, as an opaque colour such as 0xFFFF0000 is above the largest 32-bit int and stoi
    // would throw.
    for (std::sregex_iterator m(text.begin(), text.end(), define), end; m != end; ++m)
        out.push_back({(*m)[1], unsigned(std::stoul((*m)[2], nullptr, 16))});
    return out;
}

TEST(ColorTable, LandmarksHaveTheirNamesAndColours) {
    // index is the place of the macro in the header, counted from 0, so an entry added or lost
    // earlier in the list shifts it.
    struct Landmark {
        size_t index;
        const char* name;
        ZARN_Color macro;
        int r, g, b;
    };
    const Landmark landmarks[] = {
        {0, "ZARN_COLOR_SNOW", ZARN_COLOR_SNOW, 255, 250, 250},
        {1, "ZARN_COLOR_GHOST_WHITE", ZARN_COLOR_GHOST_WHITE, 248, 248, 255},
        {2, "ZARN_COLOR_GHOSTWHITE", ZARN_COLOR_GHOSTWHITE, 248, 248, 255},
        {27, "ZARN_COLOR_SEASHELL", ZARN_COLOR_SEASHELL, 255, 245, 238},
        {39, "ZARN_COLOR_WHITE", ZARN_COLOR_WHITE, 255, 255, 255},
        {40, "ZARN_COLOR_BLACK", ZARN_COLOR_BLACK, 0, 0, 0},
        {57, "ZARN_COLOR_GRAY", ZARN_COLOR_GRAY, 190, 190, 190},
        {193, "ZARN_COLOR_RED", ZARN_COLOR_RED, 255, 0, 0},
        {475, "ZARN_COLOR_RED4", ZARN_COLOR_RED4, 139, 0, 0},
        {476, "ZARN_COLOR_DEEPPINK1", ZARN_COLOR_DEEPPINK1, 255, 20, 147},
        {536, "ZARN_COLOR_GRAY0", ZARN_COLOR_GRAY0, 0, 0, 0},
        {729, "ZARN_COLOR_GREY96", ZARN_COLOR_GREY96, 245, 245, 245},
        {750, "ZARN_COLOR_LIGHT_GREEN", ZARN_COLOR_LIGHT_GREEN, 144, 238, 144},
        {751, "ZARN_COLOR_LIGHTGREEN", ZARN_COLOR_LIGHTGREEN, 144, 238, 144},
    };
    const std::vector<Entry> entries = header_entries();
    // Must stop the test on failure: the loop indexes entries up to 751 without a check.
    ASSERT_EQ(entries.size(), 752u);
    for (const Landmark& l : landmarks) {
        SCOPED_TRACE(l.name);
        // The compiled macro is compared with the components, then the text parsed from the header
        // with the macro.
        EXPECT_EQ(l.macro, ZARN_rgba(l.r, l.g, l.b, 255));
        EXPECT_EQ(entries[l.index].name, l.name);
        EXPECT_EQ(entries[l.index].value, l.macro);
    }
}

TEST(ColorTable, NamesAreDistinctAndTheDistributionEntryIsLeftOut) {
    std::set<std::string> names;
    for (const Entry& e : header_entries()) {
        // insert() gives false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_EQ(e.value >> 24, 0xFFu) << e.name << " is opaque";
    }
    EXPECT_EQ(names.count("ZARN_COLOR_DEBIANRED"), 0u);
}

// The catalogue holds the header's names in the same order, each with the same colour.
TEST(ColorTable, CatalogueExampleHoldsTheSameTable) {
    const std::string text = read_file("beginner/9_colors.cpp");
    // The re delimiter is needed because the pattern itself contains a parenthesis followed by a
    // quote. With multiline, a name counts only when it stands alone on its line with its comma.
    const std::regex name(R"re(^\s*"(ZARN_COLOR_\w+)",\s*$)re", std::regex::multiline);
    const std::regex color(R"(couleur\[(\d+)\] = ZARN_rgba\((\d+), (\d+), (\d+), 255\);)");
    std::vector<std::string> names;
    for (std::sregex_iterator m(text.begin(), text.end(), name), end; m != end; ++m) names.push_back((*m)[1]);
    std::vector<ZARN_Color> colors;
    for (std::sregex_iterator m(text.begin(), text.end(), color), end; m != end; ++m) {
        // The written index must equal the number of colours read so far, so a gap, a repeat or a
        // swap stops the test here.
        ASSERT_EQ(std::stoul((*m)[1]), colors.size());
        colors.push_back(ZARN_rgba(std::stoi((*m)[2]), std::stoi((*m)[3]), std::stoi((*m)[4]), 255));
    }
    const std::vector<Entry> entries = header_entries();
    // Equal sizes are required first, since one index then runs through all three vectors.
    ASSERT_EQ(names.size(), entries.size());
    ASSERT_EQ(colors.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(names[i], entries[i].name) << i;
        EXPECT_EQ(colors[i], entries[i].value) << i;
    }
}

// The generated parts are what the script makes from the system's rgb.txt now.
TEST(ColorTable, GeneratedPartsAreUpToDate) {
    // Python is tried only if the colour file opens.
    if (!std::ifstream("/usr/share/X11/rgb.txt") || std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs python3 and /usr/share/X11/rgb.txt (Debian package x11-common)";
    // The quotes keep a source path with spaces in one argument.
    const std::string command =
        "python3 '" + std::string(ZARN_SOURCE_DIR) + "/tools/make_color_table.py' --check";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
