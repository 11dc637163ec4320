// Output files are replaced whole or left as they were.
#include "atomic_file.h"
#include "file_lock.h"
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
#include <sys/wait.h>
#include <cerrno>
#include <vector>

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

// A link is followed: the file it names is replaced, the temporary made
// beside that file, and the link stays a link. A dangling link makes its
// target.
TEST(AtomicFile, ALinkIsFollowedToTheFileItNames) {
    std::string dir = Folder();
    mkdir((dir + "/shared").c_str(), 0755);
    ASSERT_TRUE(WriteFileAtomically((dir + "/shared/course.img").c_str(), "old", 3, nullptr));
    ASSERT_EQ(symlink("shared/course.img", (dir + "/mine.img").c_str()), 0);
    ASSERT_EQ(symlink("mine.img", (dir + "/again.img").c_str()), 0);   // a link to a link
    std::string error;
    ASSERT_TRUE(WriteFileAtomically((dir + "/again.img").c_str(), "new", 3, &error)) << error;
    EXPECT_EQ(Read(dir + "/shared/course.img"), "new");
    struct stat st{};
    ASSERT_EQ(lstat((dir + "/mine.img").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(OtherEntries(dir + "/shared", "course.img"), 0);

    ASSERT_EQ(symlink("shared/later.img", (dir + "/dangling.img").c_str()), 0);
    ASSERT_TRUE(WriteFileAtomically((dir + "/dangling.img").c_str(), "made", 4, &error)) << error;
    EXPECT_EQ(Read(dir + "/shared/later.img"), "made");
    EXPECT_TRUE(SameFile(dir + "/dangling.img", dir + "/shared/later.img"));
    EXPECT_TRUE(SameFile(dir + "/shared/../mine.img", dir + "/shared/course.img"));
    EXPECT_TRUE(SameFile(dir + "/new.png", dir + "/shared/../new.png"));   // neither exists yet
    EXPECT_FALSE(SameFile(dir + "/mine.img", dir + "/shared/later.img"));
}

// What a new file in its place would break is refused, and the file stays.
TEST(AtomicFile, HardLinksAndWriteProtectionAreRefused) {
    std::string dir = Folder();
    const struct {
        const char* name;
        const char* says;
    } cases[] = {{"linked.bin", "it has 2 hard links"}, {"protected.bin", "it is read-only"}};
    ASSERT_TRUE(WriteFileAtomically((dir + "/linked.bin").c_str(), "old", 3, nullptr));
    ASSERT_EQ(link((dir + "/linked.bin").c_str(), (dir + "/second.bin").c_str()), 0);
    ASSERT_TRUE(WriteFileAtomically((dir + "/protected.bin").c_str(), "old", 3, nullptr));
    chmod((dir + "/protected.bin").c_str(), 0444);   // refused even for the superuser
    for (const auto& c : cases) {
        std::string path = dir + "/" + c.name, error;
        EXPECT_FALSE(CheckFileWritable(path.c_str(), &error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_FALSE(WriteFileAtomically(path.c_str(), "new", 3, &error)) << c.name;
        EXPECT_EQ(Read(path), "old") << c.name;
    }
    EXPECT_EQ(Read(dir + "/second.bin"), "old");
}

// A FIFO is never opened for reading in a way that waits for a writer.
TEST(AtomicFile, OnlyRegularFilesAreOpenedForReading) {
    std::string dir = Folder();
    mkfifo((dir + "/fifo").c_str(), 0644);
    EXPECT_EQ(OpenRegularFile((dir + "/fifo").c_str()), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(OpenRegularFile(dir.c_str()), -1);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(OpenRegularFile((dir + "/none").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(WriteFileAtomically((dir + "/f").c_str(), "12345", 5, nullptr));
    EXPECT_TRUE(ReadRegularFile((dir + "/f").c_str(), bytes, 5));
    EXPECT_EQ(bytes.size(), 5u);
    EXPECT_FALSE(ReadRegularFile((dir + "/f").c_str(), bytes, 4));
}

// One holder at a time, named to the second; a lock file left by a holder
// that died is no lock; letting go removes it.
TEST(FileLocks, OneHolderNamedToTheSecondAndNoneLeftByACrash) {
    std::string dir = Folder();
    std::string path = dir + "/course.img", text;
    FileLock first, second;
    ASSERT_EQ(LockFile(path, first, text), LockResult::Taken) << text;
    EXPECT_EQ(LockFile(path, second, text), LockResult::Held);
    EXPECT_EQ(text, "zolmar (process " + std::to_string(getpid()) + ")");
    ASSERT_EQ(symlink("course.img", (dir + "/link.img").c_str()), 0);
    EXPECT_EQ(LockFile(dir + "/link.img", second, text), LockResult::Held);   // the file the link names
    UnlockFile(first);
    EXPECT_EQ(OtherEntries(dir, "link.img"), 0);

    // A holder that dies without letting go leaves its file, not its lock.
    pid_t child = fork();
    if (child == 0) {
        FileLock mine;
        std::string t;
        _exit(LockFile(path, mine, t) == LockResult::Taken ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(access((dir + "/.course.img.lock").c_str(), F_OK), 0);
    EXPECT_EQ(LockFile(path, second, text), LockResult::Taken) << text;
    UnlockFile(second);

    chmod(dir.c_str(), 0555);
    if (geteuid() != 0) EXPECT_EQ(LockFile(path, second, text), LockResult::Failed);
    chmod(dir.c_str(), 0755);
}

}  // namespace
