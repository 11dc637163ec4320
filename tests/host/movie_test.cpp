// The movie player's loop, behind the headless clock.
#include "headless.h"
#include "host.h"
#include "movie.h"
#include "../../firmware/firmware.h"
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<uint64_t, uint32_t>> Seen;
constexpr uint32_t PoweredOn = 999;

void RecordingPowerOn() {
    Seen.push_back({HeadlessNowMs(), PoweredOn});
    for (;;) {
        uint32_t code = GetKeyEvent();
        Seen.push_back({HeadlessNowMs(), code});
        if (code == 0) return;
    }
}

// Plays the movie file in a loop behind the run loop for settleMs.
void PlayFor(const std::string& path, uint32_t settleMs) {
    HeadlessConfig config;
    config.settleMs = settleMs;
    HeadlessResetForNewRun(config);
    RunLoopPowerOn = RecordingPowerOn;
    MovieFilePath = path;
    MovieStartPlayback();
    Seen.clear();
    HeadlessCall([] { RunLoop(); }, config);
    RunLoopPowerOn = FirmwarePowerOn;
}

TEST(MoviePlayer, LoopsAndDeliversTheLastKeyBeforeSwitchingOff) {
    std::string path = ::testing::TempDir() + "/loop_movie.dat";
    {
        std::ofstream f(path, std::ios::binary);
        const char records[10] = {0, 40, 0, 0, 0, 1, 50, 0, 0, 0};   // POWER at 2 s, F1 at 2.5 s
        f.write(records, sizeof records);
    }
    PlayFor(path, 6000);
    std::vector<std::pair<uint64_t, uint32_t>> expected = {
        {2000, PoweredOn}, {2500, 1}, {2550, 0},   // the last key is read before the switch-off
        {4550, PoweredOn}, {5050, 1}, {5100, 0},   // and the movie starts over with the same spacing
    };
    EXPECT_EQ(Seen, expected);
}

TEST(MoviePlayer, EmptyFilePlaysAsNothing) {
    std::string path = ::testing::TempDir() + "/empty_movie.dat";
    std::ofstream(path, std::ios::binary).close();
    PlayFor(path, 1000);
    EXPECT_TRUE(Seen.empty());
    EXPECT_EQ(MovieState, MoviePlaying);
}

// ---- the recorder and the commands on files that do not behave ----

std::string MovieDir() {
    std::string dir = ::testing::TempDir() + "/movie_" + std::to_string(getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("rm -rf '" + dir + "'").c_str());
    mkdir(dir.c_str(), 0755);
    return dir;
}

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A fresh idle host whose movie is path; Yes/No boxes answer yes.
HeadlessConfig UseMovie(const std::string& path) {
    HeadlessConfig config;
    HeadlessResetForNewRun(config);
    MovieFilePath = path;
    return config;
}

// A file size limit stands in for a full disk: the write that crosses it is
// cut short, every later one fails.
struct FileSizeLimit {
    rlimit saved{};
    void (*oldHandler)(int);
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
};

TEST(MovieRecorder, AFullDiskStopsTheRecordingAtAWholeRecordAndSaysSo) {
    std::string path = MovieDir() + "/full.dat";
    UseMovie(path);
    MovieRecordCommand();
    ASSERT_EQ(MovieState, MovieRecording);
    {
        FileSizeLimit limit(12);   // room for two records and two bytes
        for (uint32_t code = 1; code <= 4; ++code) PutKeyEvent(code);
    }
    EXPECT_EQ(MovieState, MovieIdle);
    EXPECT_NE(HeadlessLastWarning().find("Recording stopped"), std::string::npos) << HeadlessLastWarning();
    std::string bytes = Slurp(path);
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[5], 2);
}

TEST(MovieRecorder, APartRecordLeftBeforeIsDroppedBeforeAppending) {
    std::string path = MovieDir() + "/cut.dat";
    {
        std::ofstream f(path, std::ios::binary);
        const char bytes[8] = {1, 7, 0, 0, 0, 2, 9, 0};   // a record and three bytes of the next
        f.write(bytes, sizeof bytes);
    }
    UseMovie(path);
    MovieState = MovieRecording;   // as if recording had gone on through the fault
    MovieTick = 0x01020304;
    PutKeyEvent(5);
    const std::string expected = {1, 7, 0, 0, 0, 5, 4, 3, 2, 1};
    EXPECT_EQ(Slurp(path), expected);
    EXPECT_EQ(MovieState, MovieRecording);
}

// Each case: what is at the movie's path, then Record (answered Yes) and
// Play. A path that cannot take records never shows Record checked, and
// nothing blocks: a FIFO is never opened for reading or writing as a file.
TEST(MovieCommands, PathsThatAreNoMovieAreReportedAndNeverHang) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        bool records;             // Record starts
        const char* recordWarning;   // part of the warning, "" for none
        const char* playWarning;
    } cases[] = {
        {"folder", [](const std::string& p) { mkdir(p.c_str(), 0755); }, false, "Cannot delete", "not a regular file"},
        {"fifo", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, true, "", "not a regular file"},
        {"dangling link", [](const std::string& p) { symlink("no/such/folder/movie.dat", p.c_str()); }, true, "",
         "No such file"},
        {"missing folder", [](const std::string&) {}, false, "Cannot record", "Movie not found: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = MovieDir();
        std::string path = std::string(c.name) == "missing folder" ? dir + "/gone/movie.dat" : dir + "/movie.dat";
        c.make(path);
        UseMovie(path);
        MoviePlayCommand();
        EXPECT_EQ(MovieState, MovieIdle);
        EXPECT_NE(HeadlessLastWarning().find(c.playWarning), std::string::npos) << HeadlessLastWarning();

        UseMovie(path);
        MovieRecordCommand();
        EXPECT_EQ(MovieState, c.records ? MovieRecording : MovieIdle);
        EXPECT_NE(HeadlessLastWarning().find(c.recordWarning), std::string::npos) << HeadlessLastWarning();
        if (c.records) {
            PutKeyEvent(3);
            EXPECT_EQ(Slurp(path).size(), 5u);
            EXPECT_EQ(MovieState, MovieRecording);
        }
    }
}

TEST(MovieCommands, DeleteThatFailsIsReported) {
    std::string path = MovieDir() + "/movie.dat";
    mkdir(path.c_str(), 0755);
    UseMovie(path);
    MovieDeleteCommand();
    EXPECT_NE(HeadlessLastWarning().find("Cannot delete the movie file"), std::string::npos) << HeadlessLastWarning();
    struct stat st{};
    EXPECT_EQ(stat(path.c_str(), &st), 0);   // a folder is never emptied away
}

TEST(MoviePlayer, AFifoSwappedInWhilePlayingIsSkippedWithoutBlocking) {
    std::string path = MovieDir() + "/swap.dat";
    mkfifo(path.c_str(), 0644);
    PlayFor(path, 500);
    EXPECT_TRUE(Seen.empty());
}

TEST(MovieFile, ReadingAndCheckingRefusesWhatCannotBePlayedInTime) {
    std::string dir = MovieDir();
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    std::string sparse = dir + "/zeros.dat";
    ASSERT_EQ(truncate(write("zeros.dat", "").c_str(), static_cast<off_t>(MovieMaxRecords * MovieRecordSize + 1)), 0);
    mkfifo((dir + "/fifo").c_str(), 0644);
    struct Case {
        std::string path;
        const char* problem;   // "" when it may be played
    } cases[] = {
        {write("ok.dat", std::string("\x00\x02\x00\x00\x00\x01\x10\x00\x00", 9)), ""},   // a short last record
        {write("empty.dat", ""), ""},
        {write("years.dat", std::string("\x00\x02\x00\x00\x00\x01\xff\xff\xff\x7f", 10)), "past the limit"},
        {write("edge.dat", std::string("\x00\x00\xac\x07\x01", 5)), ""},   // exactly 10 days: 17280000 ticks
        {write("over.dat", std::string("\x00\x01\xac\x07\x01", 5)), "past the limit"},
        {sparse, "more than the"},
        {dir + "/fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir, "not a regular file"},
        {dir + "/missing.dat", "No such file"},
    };
    for (const Case& c : cases) {
        std::string problem = MoviePlayProblem(c.path);
        if (*c.problem == 0) EXPECT_EQ(problem, "") << c.path;
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << c.path << ": " << problem;
    }
    // Play refuses what the headless tool refuses, and says why instead of
    // leaving a panel that ignores its keys.
    std::string png = write("ZOLMARmv.dat", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    for (const std::string& path : {png, write("years2.dat", std::string("\x00\x01\xac\x07\x01", 5)), sparse}) {
        UseMovie(path);
        MoviePlayCommand();
        EXPECT_EQ(MovieState, MovieIdle) << path;
        EXPECT_NE(HeadlessLastWarning().find("Cannot play the movie file: "), std::string::npos) << HeadlessLastWarning();
        EXPECT_NE(HeadlessLastWarning().find(MoviePlayProblem(path)), std::string::npos) << HeadlessLastWarning();
    }
    std::vector<MovieRecord> records = DecodeMovie(reinterpret_cast<const uint8_t*>("\x00\x02\x00\x00\x00\x6a\x10"), 7);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].code, 106u);
    EXPECT_EQ(records[1].tick, 16u);
}

}  // namespace
