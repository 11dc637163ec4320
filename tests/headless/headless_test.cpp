// The headless host: virtual time, scripts, and the zolmar-headless contract.
#include "headless.h"
#include "host.h"
#include "keys.h"
#include "../../firmware/display/screen_text.h"
#include "run_tool.h"
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Tests the headless host at two levels. The first tests run firmware code inside the test
// process: a script is parsed into the configuration, and HeadlessCall or HeadlessRun then plays
// it on the virtual clock, so times can be compared to the exact millisecond. The later ones start
// the command-line tool as a process of its own and judge it by its exit status, its output and
// the files it leaves. These share the temporary folder, so a check that a file is absent needs a
// name of its own or a removal first.
struct Timed {
    uint64_t ms;
    uint32_t code;
};

// Reads codes as the firmware would and stamps them with the virtual time.
std::vector<Timed> ReadCodes(const std::string& script) {
    HeadlessConfig config;
    std::string error;
    // ASSERT_TRUE can't be used here, because it returns without a value and this function returns
    // a vector.
    EXPECT_TRUE(ParseScript(script, config.script, error)) << error;
    // With no settle time the run ends together with the script, so nothing is read after its last
    // step.
    config.settleMs = 0;
    // Starts the virtual time at 0 again, which lets the tests compare absolute times.
    HeadlessResetForNewRun(config);
    std::vector<Timed> got;
    HeadlessCall(
        [&] {
            // The loop has no exit of its own: the host ends the call when the script is over. The
            // codes are collected in a vector outside the lambda so that they outlast it.
            for (;;) {
                uint32_t code = GetKeyEvent();
                got.push_back({HeadlessNowMs(), code});
            }
        },
        config);
    return got;
}

// A press takes 100 ms of script time and a wait adds to that: F1 at 0, then 100 + 1000 puts the
// next key at 1100, and the others follow at 1200 and 1300.
TEST(HeadlessScript, PressesAreSpacedBy100Ms) {
    std::vector<Timed> got = ReadCodes("F1 wait:1000 1 0 START");
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].code, 1u);
    EXPECT_EQ(got[1].code, 1u);    // digit 1 is F1
    EXPECT_EQ(got[2].code, 14u);   // digit 0 is DOWN
    EXPECT_EQ(got[3].code, 16u);
    EXPECT_EQ(got[0].ms, 0u);
    EXPECT_EQ(got[1].ms, 1100u);
    EXPECT_EQ(got[2].ms, 1200u);
    EXPECT_EQ(got[3].ms, 1300u);
}

// The press itself comes at 0 and the repeats at 500, 600 and so on. The first seven codes are the
// plain 11; the eighth, at 1100, is the first long one, 111. The repeat due at 1200 falls together
// with the end of the hold and must still come before UP, which has the same time.
TEST(HeadlessScript, HoldRepeatsAt500ThenEvery100AndGoesLongFromTheEighthCount) {
    std::vector<Timed> got = ReadCodes("hold:RIGHT:1200 UP");
    std::vector<uint64_t> times = {0, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1200};
    std::vector<uint32_t> codes = {11, 11, 11, 11, 11, 11, 11, 111, 111, 6};
    ASSERT_EQ(got.size(), codes.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].code, codes[i]) << i;
        EXPECT_EQ(got[i].ms, times[i]) << i;
    }
}

// F2 doesn't repeat. A repeating key held for 3000 ms would have sent its second code at 500.
TEST(HeadlessScript, HoldingASingleKeySendsOneCode) {
    std::vector<Timed> got = ReadCodes("hold:F2:3000");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, 2u);
}

// The message must quote the token as it was typed, so that the user can find it in a long script.
// The cases cover unknown keys, lower-case names, and missing or malformed numbers.
TEST(HeadlessScript, BadTokensAreNamed) {
    struct Case {
        const char* script;
        const char* named;
    } cases[] = {{"POWER FOO", "FOO"}, {"wait:", "wait:"}, {"wait:12x", "wait:12x"}, {"hold:UP", "hold:UP"},
                 {"hold:XX:100", "hold:XX:100"}, {"power", "power"}, {"press:F1", "press:F1"},
                 {"press:F1:x", "press:F1:x"}, {"long:F1", "long:F1"}, {"long:UP:", "long:UP:"}};
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, steps, error)) << c.script;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// Fifteen letters typed at 30 keys a second into the operator's name: 60 ms
// after the last key every one is on the LCD and its repaint asked for, and
// the idle host afterwards wakes for the ticks only.
TEST(HeadlessKeys, EveryKeyTypedAtThirtyASecondIsShownSixtyMsAfterTheLast) {
    HeadlessConfig config;
    config.pcLanguage = 0x09;
    std::string error;
    ASSERT_TRUE(ParseScript("POWER wait:2000 UP UP ENTER ENTER wait:500", config.script, error)) << error;
    // Keys 2 and 3 alternate so that each press starts a new letter, A or D; one key repeated
    // would step through its own letters instead. The gaps are 14 times 33 ms, and the 60 ms after
    // the last press is the time allowed before the snap.
    for (int i = 0; i < 15; ++i)
        config.script.push_back({ScriptStep::Kind::Press, uint32_t(KeyForChar(i % 2 ? '3' : '2')), i < 14 ? 33u : 60u});
    config.script.push_back({ScriptStep::Kind::Snap, 0, 0});
    // The second snap comes ten seconds later with no key between, so the difference in pump
    // counts is the cost of an idle host.
    config.script.push_back({ScriptStep::Kind::Wait, 0, 10000});
    config.script.push_back({ScriptStep::Kind::Snap, 0, 0});
    config.settleMs = 0;
    std::string typed;
    bool repaintAsked = false;
    uint64_t pumpsAtFirst = 0, pumpsAtSecond = 0;
    config.onSnap = [&](uint32_t n) {
        // This snap only takes the second count; the screen is judged at the first.
        if (n == 2) {
            pumpsAtSecond = HeadlessPumpCount();
            return;
        }
        pumpsAtFirst = HeadlessPumpCount();
        repaintAsked = !RepaintPending;
        for (size_t i = 0; i < ScreenTextCount(); ++i) {
            const ScreenTextEntry& e = ScreenTextAt(i);
            // Joins every text on this line from x 170 on, so it makes no difference whether the
            // name was drawn in one piece or several.
            if (e.y == 35 && e.x >= 170) typed += ScreenTextUtf8(e);
        }
    };
    HeadlessRun(config);
    EXPECT_EQ(typed, "ADADADADADADADA");
    EXPECT_TRUE(repaintAsked);
    // Ten idle seconds: 200 ticks and 10 seconds, a pump each, and a little
    // for the cursor's blinking and the status line.
    EXPECT_LE(pumpsAtSecond - pumpsAtFirst, 215u);
}

TEST(HeadlessClock, TicksAndSecondsFollowVirtualTime) {
    HeadlessConfig config;
    config.settleMs = 0;
    std::string error;
    // The script only has to outlast the delay. The 2500 ms are over long before the 60000, so
    // HeadlessCall sees its body return and gives true.
    ASSERT_TRUE(ParseScript("wait:60000", config.script, error));
    HeadlessResetForNewRun(config);
    uint32_t delayResult = 0;
    EXPECT_TRUE(HeadlessCall([&] { delayResult = DelayMs(2500); }, config));
    EXPECT_EQ(delayResult, 1u);
    EXPECT_EQ(HeadlessNowMs(), 2500u);
    // TickCount moves every 10 ms, so 2500 ms are 250 ticks, while RtcSeconds counts whole seconds
    // only and stands at 2.
    EXPECT_EQ(TickCount, 250u);
    EXPECT_EQ(RtcSeconds, 2u);
}

// ---- the command-line tool ----

using RunResult = ToolResult;

std::string Slurp(const std::string& path) { return ReadWholeFile(path); }

// A limit above 0 caps the size of the files the tool can write, which stands in for a full disk.
// The default of 0 sets no cap.
RunResult RunTool(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
    return RunHeadlessTool(args, fileSizeLimit);
}

// Also true for a folder, and false whenever stat fails for whatever reason, not only when the
// file is missing.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// The two runs differ only in the name of the PNG. Clock and locale are given, so nothing is taken
// from the computer the test runs on.
TEST(HeadlessTool, SameArgumentsGiveTheSameBytes) {
    std::string dir = ::testing::TempDir();
    std::vector<std::string> base = {"--keys", "POWER wait:1500 F1 hold:DOWN:1300", "--clock", "2026-12-18 10:00:00",
                                     "--locale", "de_DE.UTF-8", "--screen-text", "--png"};
    std::vector<std::string> a = base, b = base;
    a.push_back(dir + "/same_a.png");
    b.push_back(dir + "/same_b.png");
    RunResult ra = RunTool(a), rb = RunTool(b);
    ASSERT_EQ(ra.status, 0) << ra.err;
    ASSERT_EQ(rb.status, 0) << rb.err;
    EXPECT_EQ(ra.out, rb.out);
    std::string pa = Slurp(dir + "/same_a.png");
    // Two missing or empty files would also compare equal below. Finding the letters that follow
    // the first byte of the PNG signature makes sure there is a picture.
    EXPECT_EQ(pa.substr(1, 3), "PNG");
    EXPECT_EQ(pa, Slurp(dir + "/same_b.png"));
}

TEST(HeadlessTool, SnapWritesNumberedFiles) {
    // The process number gives each test run a folder of its own, so a 003.png from an earlier run
    // can't disturb the last check. The test doesn't create the folder; the tool has to.
    std::string dir = ::testing::TempDir() + "/snaps_" + std::to_string(getpid());
    RunResult r = RunTool({"--keys", "snap POWER snap", "--snap-dir", dir, "--clock", "2026-01-01 00:00:00"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Exists(dir + "/001.png"));
    EXPECT_TRUE(Exists(dir + "/001.jsonl"));
    EXPECT_TRUE(Exists(dir + "/002.png"));
    EXPECT_FALSE(Exists(dir + "/003.png"));
}

std::string Repeated(const std::string& piece, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += piece;
    return s;
}

// A movie file that must be refused, in the test's temporary folder: "fifo"
// makes a FIFO, "huge.dat" a sparse file of zeros past the record limit.
std::string BadMovie(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + "/bad_movie_" + std::to_string(getpid()) + "_" + name;
    // mkfifo fails if the path exists, so anything left under this name has to go first.
    std::remove(path.c_str());
    if (name == "fifo") {
        // Opening a FIFO for reading normally blocks until a writer appears, and there is none
        // here. The tool must refuse it by its type or the test would hang.
        mkfifo(path.c_str(), 0644);
    } else {
        std::ofstream(path, std::ios::binary) << bytes;
        // Extends the empty file to 200,000,000 bytes without writing them. At five bytes a record
        // that is 40 million records. The stream above was a temporary and is already closed.
        if (name == "huge.dat") truncate(path.c_str(), 200 * 1000 * 1000);
    }
    return path;
}

TEST(HeadlessTool, BadInputFailsWithOneLineAndWritesNothing) {
    std::string dir = ::testing::TempDir();
    std::string png = dir + "/never_written.png";
    // The loop checks that this file doesn't exist, so one from an earlier run would make every
    // case fail.
    std::remove(png.c_str());
    // Each case pairs the arguments with a piece of text the message must contain. Several values
    // lie just past a limit: 864000001 ms is one more than ten days, and 4294967296 is one more
    // than 32 bits hold. The three long --keys arguments have 14286 times 7 bytes each, 300006
    // together, since one argument alone couldn't be that long. The second record in years.dat has
    // tick 2147483647, more than three years at 50 ms a tick. The bad movies are made while this
    // table is built, before the first run.
    struct Case {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--keys", "POWER BOGUS", "--png", png}, "BOGUS"},
        {{"--keys", "wait:abc", "--png", png}, "wait:abc"},
        {{"--keys", "hold:UP:", "--png", png}, "hold:UP:"},
        {{"--movie", dir + "/no_such_movie.dat", "--png", png}, "no_such_movie.dat"},
        {{"--png", "/no/such/dir/x.png"}, "/no/such/dir/x.png"},
        {{"--clock", "2026-13-01 00:00:00", "--png", png}, "2026-13-01"},
        {{"--clock", "yesterday", "--png", png}, "yesterday"},
        {{"--keys", "snap", "--png", png}, "--snap-dir"},
        {{"--settle", "-5", "--png", png}, "-5"},
        {{"--frobnicate", "--png", png}, "--frobnicate"},
        {{"--png"}, "--png"},
        {{"--keys", "", "--png", png}, "has no steps"},
        {{"--keys", "  ", "--png", png}, "has no steps"},
        {{"--png", ""}, "empty file name"},
        {{"--png", dir}, "cannot write"},
        {{"--png", dir + "."}, "is a folder"},
        {{"--png", "/dev/full"}, "not a regular file"},
        {{"--locale", "<garbage>", "--png", png}, "<garbage>"},
        {{"--locale", "", "--png", png}, "--locale"},
        {{"--keys", "wait:999999999 wait:999999999", "--png", png}, "10 virtual days"},
        {{"--keys", "hold:UP:864000001", "--png", png}, "10 virtual days"},
        {{"--keys", std::string(ScriptMaxSteps + 1, '1'), "--png", png}, "steps, more than the"},
        {{"--keys", Repeated("snap ", ScriptMaxSnaps + 1), "--snap-dir", dir, "--png", png}, "snaps, more than the"},
        // (One argument takes at most 128 KiB.)
        {{"--keys", Repeated("wait:1 ", 14286), "--keys", Repeated("wait:1 ", 14286), "--keys", Repeated("wait:1 ", 14286),
          "--png", png},
         "bytes, more than the"},
        // A long bad value is quoted cut short, with its length.
        {{"--locale", std::string(100000, 'x'), "--png", png}, "...' (100000 bytes)"},
        {{"--keys", "POWER " + std::string(100000, 'y'), "--png", png}, "...' (100000 bytes)"},
        {{"--memory", "", "--png", png}, "--memory needs a file name"},
        {{"--movie", "/dev/zero", "--png", png}, "not a regular file"},
        {{"--movie", dir, "--png", png}, "not a regular file"},
        {{"--movie", BadMovie("years.dat", std::string("\x00\x02\x00\x00\x00\x01\xff\xff\xff\x7f", 10)), "--png", png},
         "past the limit"},
        {{"--movie", BadMovie("huge.dat", ""), "--png", png}, "more than the"},
        {{"--movie", BadMovie("fifo", ""), "--png", png}, "not a regular file"},
        {{"--snap-dir", png + "/x", "--keys", "snap"}, "snap folder"},
        {{"--tick-count", "-1", "--png", png}, "-1"},
        {{"--tick-count", "4294967296", "--png", png}, "4294967296"},
        {{"--monkey", "7"}, "SEED:COUNT"},
        {{"--monkey", "7:0"}, "SEED:COUNT"},
        {{"--monkey", "7:5", "--png", png}, "--monkey makes its own keys"},
        {{"--monkey", "7:5", "--gif", dir + "/never_written.gif"}, "--monkey makes its own keys"},
    };
    for (const Case& c : cases) {
        RunResult r = RunTool(c.args);
        EXPECT_EQ(r.status, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err.substr(0, 300);
        // One line only, even when several things are wrong with the arguments.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 300);
        // Holds also for the values of 100000 bytes, which must therefore be cut short in the
        // message.
        EXPECT_LT(r.err.size(), 300u) << c.named;
        EXPECT_TRUE(r.out.empty());
        // Bad input has to be found before any output is made, since most cases also ask for this
        // PNG.
        EXPECT_FALSE(Exists(png)) << c.named;
    }
}

TEST(HeadlessTool, HelpDocumentsTheOptions) {
    RunResult r = RunTool({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"--keys", "--movie", "--locale", "--clock", "--settle", "--png", "--screen-text",
                             "--snap-dir", "wait:MS", "hold:KEY:MS", "snap", "press:KEY:MS", "long:KEY", "--gif",
                             "--scale", "--write-movie", "--print-movie", "--memory", "--tick-count", "--monkey",
                             "--monkey-movie", "--version"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    // What help2man reads for the manual page: the name and the version.
    RunResult v = RunTool({"--version", "--bogus"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "zolmar-headless " ZOLMAR_SOFTWARE_VERSION "\n");
}

TEST(HeadlessTool, MoviePlaysBeforeTheKeys) {
    // A movie that switches the instrument on; the LCD is then not black.
    std::string dir = ::testing::TempDir();
    std::string movie = dir + "/on.dat", png = dir + "/movie.png";
    {
        // The inner block closes the file, so all five bytes are on disk before the tool opens it.
        // A record is the key code followed by the tick in four bytes, lowest first.
        std::ofstream f(movie, std::ios::binary);
        const char rec[5] = {0, 2, 0, 0, 0};   // POWER at tick 2
        f.write(rec, 5);
    }
    RunResult r = RunTool({"--movie", movie, "--png", png, "--clock", "2026-01-01 00:00:00"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Read before the second run, which writes its picture under the same name.
    std::string on = Slurp(png);
    RunResult off = RunTool({"--png", png, "--clock", "2026-01-01 00:00:00"});
    ASSERT_EQ(off.status, 0);
    EXPECT_NE(on, Slurp(png));
}

TEST(HeadlessTool, AMovieWithoutKeysPlaysToItsEnd) {
    // POWER at 3 s: a run that ended one second after the start, as if the
    // empty script had been over before the movie, would show nothing.
    std::string movie = BadMovie("late.dat", std::string("\x00\x3c\x00\x00\x00", 5));
    // The record's tick 0x3c is 60, and 60 ticks of 50 ms make the 3 seconds.
    RunResult r = RunTool({"--movie", movie, "--screen-text", "--clock", "2026-01-01 00:00:00"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Without the POWER from the movie the LCD stays off and there is no text to print.
    EXPECT_FALSE(r.out.empty());
}

// A disk that fills up: the old PNG stays whole, one line, status 2.
TEST(HeadlessTool, OutputsThatCannotBeWrittenWholeLeaveTheOldFiles) {
    std::string dir = ::testing::TempDir() + "/full_" + std::to_string(getpid());
    mkdir(dir.c_str(), 0755);
    std::string png = dir + "/old.png";
    // Each output once written whole, then again on a disk that is full
    // after 1024 bytes.
    const struct {
        const char* option;
        std::string path;
        const char* keys;
    } outputs[] = {
        {"--png", png, "POWER wait:1500"},
        {"--gif", dir + "/old.gif", "POWER wait:1500"},
        {"--write-movie", dir + "/old.dat", "POWER wait:1500 hold:RIGHT:30000"},
    };
    for (const auto& o : outputs) {
        const std::vector<std::string> args = {"--keys", o.keys, "--clock", "2026-01-01 00:00:00", o.option, o.path};
        ASSERT_EQ(RunTool(args).status, 0) << o.option;
        const std::string good = Slurp(o.path);
        // The limited run can fail only if the output is larger than the limit, so this protects
        // the test itself. It is also why the movie case holds RIGHT for 30 seconds: the many
        // repeats make the file long enough.
        ASSERT_GT(good.size(), 1024u) << o.option;

        // The same arguments again, so the tool is replacing a good file when the limit of 1024
        // bytes stops it.
        RunResult r = RunTool(args, 1024);
        EXPECT_EQ(r.status, 2) << o.option;
        EXPECT_NE(r.err.find(o.path), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Compares the whole content, because a file cut off at 1024 bytes would still exist.
        EXPECT_EQ(Slurp(o.path), good) << o.option;
    }
    // No temporary file is left beside them.
    size_t entries = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++entries;
        closedir(d);
    }
    EXPECT_EQ(entries, std::size(outputs));

    // A snap that fails ends the run there, and the snap before it stays.
    std::string snaps = dir + "/snaps";
    // The snap before POWER shows a dark LCD, whose PNG fits into 1024 bytes; the one after it
    // shows a screen that doesn't. One run thus has a snap that succeeds and one that fails.
    RunResult s = RunTool({"--keys", "snap POWER wait:1500 snap", "--snap-dir", snaps, "--clock", "2026-01-01 00:00:00"},
                          1024);
    EXPECT_EQ(s.status, 2);
    EXPECT_NE(s.err.find("002.png"), std::string::npos) << s.err;
    EXPECT_EQ(std::count(s.err.begin(), s.err.end(), '\n'), 1) << s.err;
    EXPECT_TRUE(Exists(snaps + "/001.png"));
    EXPECT_FALSE(Exists(snaps + "/002.png"));
    // The text file belongs to the same snap as the PNG, so neither of the two may be left when
    // one can't be written.
    EXPECT_FALSE(Exists(snaps + "/002.jsonl"));
}

// What a killed run left beside each output goes at that output's next
// write; a temporary of a process still running stays.
TEST(HeadlessTool, StaleTemporariesOfEveryOutputGoAtItsNextWrite) {
    std::string dir = ::testing::TempDir() + "/stale_" + std::to_string(getpid());
    mkdir(dir.c_str(), 0755);
    // Makes the number of a process that is certain to have ended. The child uses _exit so that it
    // doesn't run the exit handlers or flush the buffers it shares with the test.
    pid_t ended = fork();
    if (ended == 0) _exit(0);
    // Until it is waited for, an ended child still counts as an existing process, and its
    // temporaries would look as if they were in use.
    waitpid(ended, nullptr, 0);
    const std::string names[] = {"out.png", "out.gif", "out.dat", "snaps/001.png", "snaps/001.jsonl"};
    mkdir((dir + "/snaps").c_str(), 0755);
    for (const std::string& n : names) {
        // A temporary lies in the folder of its output, with a dot before the file name: for
        // snaps/001.png it is snaps/.001.png.tmp, then the process number and -0. A name without a
        // slash belongs directly in dir.
        size_t slash = n.rfind('/');
        std::string folder = dir + "/" + (slash == std::string::npos ? "" : n.substr(0, slash + 1));
        std::string base = slash == std::string::npos ? n : n.substr(slash + 1);
        std::ofstream(folder + "." + base + ".tmp" + std::to_string(ended) + "-0") << "cut off";
        // The test process itself is running throughout, so its number marks a temporary that must
        // stay.
        std::ofstream(folder + "." + base + ".tmp" + std::to_string(getpid()) + "-0") << "still being written";
    }
    // One run that writes all five outputs, so that each of them gets the chance to clear its own
    // leftovers.
    RunResult r = RunTool({"--keys", "POWER snap", "--snap-dir", dir + "/snaps", "--png", dir + "/out.png", "--gif",
                           dir + "/out.gif", "--write-movie", dir + "/out.dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& n : names) {
        size_t slash = n.rfind('/');
        std::string folder = dir + "/" + (slash == std::string::npos ? "" : n.substr(0, slash + 1));
        std::string base = slash == std::string::npos ? n : n.substr(slash + 1);
        EXPECT_TRUE(Exists(dir + "/" + n)) << n;
        // The ended process's leftover must be gone while the running one's stays, so the tool has
        // to tell them apart by the number and can't simply delete whatever matches the pattern.
        EXPECT_FALSE(Exists(folder + "." + base + ".tmp" + std::to_string(ended) + "-0")) << n;
        EXPECT_TRUE(Exists(folder + "." + base + ".tmp" + std::to_string(getpid()) + "-0")) << n;
    }
}

}  // namespace
