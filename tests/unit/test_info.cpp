// Library information: the version is the CMake project's, the address the configured one,
// the licence the one the LICENSE file and gpl.txt give; each string is the library's own
// and the same on every call.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "build_info.h"
#include "internal.h"

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool is_directory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(LibraryInformation, EachStringIsTheSameOnEveryCall) {
    const char* (*const operations[])(void) = {ZARN_get_package_name, ZARN_get_version,
                                               ZARN_get_licence, ZARN_get_web_distribution};
    for (auto operation : operations) {
        const char* first = operation();
        ASSERT_NE(first, nullptr);
        EXPECT_GT(std::strlen(first), 0u);
        EXPECT_EQ(operation(), first);
        EXPECT_EQ(std::strchr(first, '\n'), nullptr) << first;  // each fits on one line
    }
    EXPECT_STREQ(ZARN_get_package_name(), "ZARN");
}

TEST(LibraryInformation, VersionIsTheProjectVersion) {
    const std::string cmake = read_file(ZARN_SOURCE_DIR "/CMakeLists.txt");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(cmake, found,
                                  std::regex(R"(project\s*\(\s*ZARN\s+VERSION\s+([0-9.]+))")));
    EXPECT_EQ(std::string(ZARN_get_version()), found[1].str());
    EXPECT_TRUE(std::regex_match(ZARN_get_version(), std::regex(R"(\d+\.\d+\.\d+)")));
}

TEST(LibraryInformation, AddressIsTheConfiguredOne) {
    // The address is the build's ZARN_SOURCE_URL setting, as this build folder's cache holds
    // it (by default the source directory itself, as a file:// address).
    const std::string cache = read_file(ZARN_BINARY_DIR "/CMakeCache.txt");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(cache, found, std::regex(R"(\nZARN_SOURCE_URL:STRING=([^\n]*))")));
    const std::string address = ZARN_get_web_distribution();
    EXPECT_EQ(address, found[1].str());
    ASSERT_TRUE(std::regex_match(address, std::regex(R"([a-z][a-z0-9+.-]*://\S+)"))) << address;
    // The default address is the source directory itself: it must hold these sources.
    const std::string file = "file://";
    if (address.compare(0, file.size(), file) == 0) {
        const std::string directory = address.substr(file.size());
        EXPECT_TRUE(is_directory(directory + "/include/ZARN")) << address;
        EXPECT_TRUE(is_directory(directory + "/src")) << address;
    }
}

TEST(LibraryInformation, LicenceIsTheGplOfTheLicenseFiles) {
    const std::string licence = ZARN_get_licence();
    EXPECT_NE(licence.find("GPL"), std::string::npos) << licence;
    EXPECT_NE(licence.find('3'), std::string::npos) << licence;
    // The LICENSE file names the same licence, by this short name too.
    const std::string license_file = read_file(ZARN_SOURCE_DIR "/LICENSE");
    EXPECT_NE(license_file.find("GNU General Public License"), std::string::npos);
    EXPECT_NE(license_file.find("version 3"), std::string::npos);
    EXPECT_NE(license_file.find("any later version"), std::string::npos);
    EXPECT_NE(license_file.find("(" + licence + ")"), std::string::npos) << licence;
    // The full text the example points to.
    const std::string gpl = read_file(ZARN_SOURCE_DIR "/gpl.txt");
    EXPECT_EQ(gpl.find("GNU GENERAL PUBLIC LICENSE"), gpl.find_first_not_of(' '));
    EXPECT_NE(gpl.find("Version 3, 29 June 2007"), std::string::npos);
    EXPECT_NE(gpl.find("END OF TERMS AND CONDITIONS"), std::string::npos);
    EXPECT_GT(gpl.size(), 30000u);
}

}  // namespace
