// Output files are replaced whole or left as they were.
#include "atomic_file.h"
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty folder of the test's own.
std::string Folder() {
    std::string dir = ::testing::TempDir() + "/atomic_" + std::to_string(getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("rm -rf '" + dir + "'").c_str());
    mkdir(dir.c_str(), 0755);
    return dir;
}

std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Names in the folder other than the one given: temporaries left behind.
int OtherEntries(const std::string& dir, const std::string& keep) {
    int n = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && name != keep) ++n;
    }
    closedir(d);
    return n;
}

TEST(AtomicFile, CreatesAndReplacesWhole) {
    std::string dir = Folder();
    std::string path = dir + "/out.bin";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "first", 5, &error)) << error;
    EXPECT_EQ(Read(path), "first");
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "2nd", 3, &error)) << error;
    EXPECT_EQ(Read(path), "2nd");
    struct stat st{};
    stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);   // a replaced file keeps its permissions
    EXPECT_EQ(OtherEntries(dir, "out.bin"), 0);
}

// A file size limit stands in for a full disk: the write fails part-way.
TEST(AtomicFile, FailedWriteLeavesTheOldFileAndNoTemporary) {
    std::string dir = Folder();
    std::string path = dir + "/full.bin";
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "old", 3, nullptr));
    std::string big(64 * 1024, 'x');
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    bool ok = WriteFileAtomically(path.c_str(), big.data(), big.size(), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(OtherEntries(dir, "full.bin"), 0);
}

TEST(AtomicFile, RefusesPathsItCannotWrite) {
    std::string dir = Folder();
    // A device is never replaced by a file, whoever runs the program.
    const std::string cases[] = {"", dir, dir + "/", dir + "/missing/x.bin", "/proc/zolmar_cannot_be_here",
                                 "/dev/null", "/dev/full"};
    for (const std::string& path : cases) {
        std::string error;
        EXPECT_FALSE(CheckFileWritable(path.c_str(), &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        error.clear();
        EXPECT_FALSE(WriteFileAtomically(path.c_str(), "x", 1, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    struct stat st{};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(CheckFileWritable((dir + "/new.bin").c_str(), nullptr));
    EXPECT_EQ(OtherEntries(dir, ""), 0);
}

TEST(AtomicFile, StaleTemporaryOfThisProcessIdIsCleaned) {
    std::string dir = Folder();
    std::string path = dir + "/stale.bin";
    // Every name this process could pick next: as if an earlier process with
    // the same id had crashed while writing.
    for (int n = 0; n < 300; ++n) {
        std::ofstream(dir + "/.stale.bin.tmp" + std::to_string(getpid()) + "-" + std::to_string(n)) << "junk";
    }
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "new", 3, &error)) << error;
    EXPECT_EQ(Read(path), "new");
}

}  // namespace
