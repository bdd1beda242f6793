// Opening a file inside a folder and never outside it, both ways the platforms have: the walk
// without links that the desktop uses, and the comparison of real paths that a platform
// without such a walk uses (built here too, so that the desktop's tests check it).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "beneath.h"
#include "platform.h"

namespace {

using Opener = int (*)(const char*, const std::string&, uint64_t, uint64_t*, std::string&);

class Beneath : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zarn-beneath-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        inside_ = root_ + "/inside";
        ASSERT_EQ(mkdir(inside_.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((inside_ + "/sub").c_str(), 0755), 0);
        write(inside_ + "/a.txt", "bonjour");
        write(inside_ + "/sub/b.txt", "au revoir");
        write(root_ + "/secret.txt", "secret");
        link("a.txt", inside_ + "/to_a");                      // inside, relative
        link(inside_ + "/sub/b.txt", inside_ + "/to_b");       // inside, absolute
        link("../secret.txt", inside_ + "/to_secret");         // outside, relative
        link(root_ + "/secret.txt", inside_ + "/abs_secret");  // outside, absolute
        link("..", inside_ + "/sub/up");                       // to the folder itself
        link("loop2", inside_ + "/loop1");
        link("loop1", inside_ + "/loop2");
        ASSERT_EQ(mkfifo((inside_ + "/fifo").c_str(), 0644), 0);
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + root_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    static void write(const std::string& path, const char* text) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
    static void link(const std::string& target, const std::string& path) {
        ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    }
    std::string root_, inside_;
};

TEST_F(Beneath, BothWaysOpenWhatIsInsideAndRefuseWhatLeadsOut) {
    struct Case {
        const char* name;
        uint64_t size;       // of the file opened; 0: refused
        const char* reason;  // the start of the reason when refused
    };
    const Case cases[] = {
        {"a.txt", 7, nullptr},
        {"sub/b.txt", 9, nullptr},
        {"./sub/../a.txt", 7, nullptr},
        {"to_a", 7, nullptr},
        {"to_b", 9, nullptr},
        {"sub/up/a.txt", 7, nullptr},
        {"../secret.txt", 0, zarn::kOutsideDirectory},
        {"sub/../../secret.txt", 0, zarn::kOutsideDirectory},
        {"to_secret", 0, zarn::kOutsideDirectory},
        {"abs_secret", 0, zarn::kOutsideDirectory},
        {"missing.txt", 0, "fichier introuvable"},
        {"sub", 0, "c'est un répertoire"},
        {"fifo", 0, "c'est un tube nommé"},
        {"loop1", 0, nullptr},  // refused, for a reason each way words its own way
    };
    const struct {
        const char* way;
        Opener open;
    } ways[] = {
        {"walking", zarn::platform::open_beneath_walking},
        {"real paths", zarn::platform::open_beneath_by_real_paths},
    };
    for (const auto& w : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.way) + ": " + c.name);
            uint64_t size = 0;
            std::string reason;
            const int fd = w.open(inside_.c_str(), c.name, 1000, &size, reason);
            if (c.size) {
                ASSERT_GE(fd, 0) << reason;
                EXPECT_EQ(size, c.size);
                close(fd);
            } else {
                EXPECT_LT(fd, 0);
                EXPECT_FALSE(reason.empty());
                if (c.reason) {
                    EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
                }
            }
        }
        // the size limit holds either way
        uint64_t size = 0;
        std::string reason;
        EXPECT_LT(w.open(inside_.c_str(), "a.txt", 6, &size, reason), 0) << w.way;
        EXPECT_EQ(reason.rfind("fichier trop gros", 0), 0u) << reason;
    }
}

}  // namespace
