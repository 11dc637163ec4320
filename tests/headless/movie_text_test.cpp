// Movies written from key scripts and printed back as key scripts.
#include "movie_text.h"
#include "headless.h"
#include "host.h"
#include "run_tool.h"
#include "support/support.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <vector>

namespace {

// Checks the conversions between key scripts and movies, whose records are a key code and a tick
// of 50 ms, 5 bytes in a file. Parse and Movie take a script to records in this process and
// MovieToScript goes the other way; the round trip is judged by the records, since different
// scripts can give the same movie. Bytes builds raw files for the parser. The tool tests repeat
// the round trip through files, and the last one runs a script and then its movie and compares the
// global LCD state.
std::vector<ScriptStep> Parse(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseScript(script, steps, error)) << script << ": " << error;
    return steps;
}

std::vector<MovieRecord> Movie(const std::string& script) {
    std::vector<MovieRecord> records;
    std::string error;
    EXPECT_TRUE(ScriptToMovie(Parse(script), records, error)) << error;
    return records;
}

// A time is rounded to the nearest 50 ms: 24 ms gives tick 0 and 25 ms tick 1. In the first case
// DOWN comes 100 + 2900 = 3000 ms after POWER, which is tick 60, and ENTER 100 ms later at 62.
TEST(MovieFromScript, KeyEventsLandOnTheNearestTick) {
    struct Case {
        const char* script;
        // Pairs of key code and tick. press:F1:0 takes no time, so F1 and F2 share tick 2, and
        // snap adds nothing: the 100 ms of F2 and the wait of 50 put F3 at 250 ms, tick 5.
        std::vector<MovieRecord> records;
    } cases[] = {
        {"POWER wait:2900 DOWN ENTER", {{0, 0}, {14, 60}, {12, 62}}},
        {"12", {{1, 0}, {2, 2}}},
        {"wait:24 F1", {{1, 0}}},
        {"wait:25 F1", {{1, 1}}},
        // The key button's timer: repeats at 500 ms, then every 100 ms, the
        // long code from the eighth count; the next step when the hold ends.
        {"hold:RIGHT:1200 UP",
         {{11, 0}, {11, 10}, {11, 12}, {11, 14}, {11, 16}, {11, 18}, {11, 20}, {111, 22}, {111, 24}, {6, 24}}},
        {"hold:F2:3000 F3", {{2, 0}, {3, 60}}},
        {"long:LEFT press:F1:0 F2 snap wait:50 F3", {{109, 0}, {1, 2}, {2, 2}, {3, 5}}},
        {"# a comment: POWER F1\nwait:1000 # another\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Movie(c.script), c.records) << c.script;
}

TEST(MovieFromScript, ScriptPastTheLastTickIsRefused) {
    std::string script;
    for (int i = 0; i < 220; ++i) script += "wait:999999999 ";   // 220 x 11.6 days > 2^32 ticks
    std::vector<MovieRecord> records;
    std::string error;
    // 220 waits of 999999999 ms are about 4.4 billion ticks, above the 4,294,967,295 that 32 bits
    // hold. The F1 behind them is the event that would need such a tick.
    EXPECT_FALSE(ScriptToMovie(Parse(script + "F1"), records, error));
    EXPECT_NE(error.find("last tick"), std::string::npos) << error;
}

TEST(MovieToScript, PrintedMoviesWriteBackTheSameRecords) {
    const std::vector<MovieRecord> movies[] = {
        {},
        {{0, 40}, {1, 45}, {11, 48}, {9, 51}},                         // recorded by hand
        {{1, 5}, {2, 5}, {3, 6}, {106, 6}, {106, 7}, {4, 9}},          // closer than a press
        {{11, 0}, {11, 11}, {11, 13}, {11, 14}, {111, 25}, {111, 26}},  // a held key, off the timer's beat
        Movie("hold:RIGHT:1200 UP"),                                    // a hold, then a key on its last tick
        {{14, 0}, {14, 10}, {14, 12}, {14, 13}},                        // a hold, then the key one tick later
        {{0, 0}, {1, 4'000'000'000u}, {2, 0xffffffffu}},                // waits longer than one token takes
    };
    for (const std::vector<MovieRecord>& records : movies) {
        // The text is free to take any form, as long as turning it back into a movie gives the
        // records unchanged.
        std::string script = MovieToScript(records);
        EXPECT_EQ(Movie(script), records) << script;
    }
}

TEST(MovieToScript, ReadsLikeTheScriptThatWroteIt) {
    // Here the wording counts. The movie has POWER at tick 0 and DOWN at 60; of those 3000 ms the
    // press itself takes 100, so the printer must arrive at wait:2900 again.
    EXPECT_EQ(MovieToScript(Movie("POWER wait:2900 DOWN hold:RIGHT:1500 press:F1:0 F2 long:UP")),
              "POWER\nwait:2900 DOWN hold:RIGHT:1500 press:F1:0 F2 long:UP\n");
}

// Builds the string byte by byte, so zero bytes are kept as data and do not end it.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

TEST(MovieFile, BadRecordsAreNamedByTheirOffset) {
    struct Case {
        std::string bytes;
        const char* error;
    } cases[] = {
        {Bytes({0, 0, 0}), "the record at offset 0 is cut short (3 of 5 bytes)"},
        {Bytes({0, 1, 0, 0, 0, 1, 2, 0, 0}), "the record at offset 5 is cut short (4 of 5 bytes)"},
        {Bytes({0, 1, 0, 0, 0, 17, 2, 0, 0, 0}), "the record at offset 5 has key code 17, which no key sends"},
        {Bytes({100, 1, 0, 0, 0}), "key code 100,"},    // POWER has no long-press code
        {Bytes({105, 1, 0, 0, 0}), "key code 105,"},    // nor has RANGE
        {Bytes({255, 1, 0, 0, 0}), "key code 255,"},
        {Bytes({1, 10, 0, 0, 0, 2, 9, 0, 0, 0}), "the record at offset 5 has tick 9, before the tick 10 of the record before it"},
        {Bytes({200, 0, 0, 0, 0, 1, 2}), "the record at offset 0 has key code 200"},   // the first fault wins
    };
    for (const Case& c : cases) {
        std::vector<MovieRecord> records;
        std::string error;
        EXPECT_FALSE(ParseMovie(c.bytes, records, error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::vector<MovieRecord> records;
    std::string error;
    // Equal ticks are allowed, only a smaller one is refused. The tick is stored low byte first,
    // so 1, 2, 3, 4 is 0x04030201. 111 and 114 are the long codes of keys 11 and 14.
    EXPECT_TRUE(ParseMovie(Bytes({0, 0, 0, 0, 0, 111, 1, 2, 3, 4, 114, 1, 2, 3, 4}), records, error)) << error;
    EXPECT_EQ(records, (std::vector<MovieRecord>{{0, 0}, {111, 0x04030201}, {114, 0x04030201}}));
}

TEST(MovieTool, WritesAndPrintsMoviesRoundTrip) {
    std::string dir = ::testing::TempDir();
    std::string first = dir + "/written.dat", second = dir + "/rewritten.dat";
    const std::string script = "POWER wait:3000 DOWN ENTER hold:LEFT:1400 press:F1:50 F1 long:DOWN wait:33 ESC";
    ToolResult w = RunHeadlessTool({"--keys", script, "--write-movie", first});
    ASSERT_EQ(w.status, 0) << w.err;
    // The file must match the bytes made in this process, which ties the tool to the conversion
    // the other tests check.
    EXPECT_EQ(ReadWholeFile(first), MovieBytes(Movie(script)));

    ToolResult p = RunHeadlessTool({"--print-movie", first});
    ASSERT_EQ(p.status, 0) << p.err;
    // The printed text, line breaks included, goes back in as the value of --keys.
    ToolResult again = RunHeadlessTool({"--keys", p.out, "--write-movie", second});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
}

TEST(MovieTool, BadMoviesAndOptionsFailWithOneLine) {
    std::string dir = ::testing::TempDir();
    std::string bad = dir + "/bad_movie.dat", fifo = dir + "/movie_fifo", out = dir + "/never_written.dat";
    std::string endless = dir + "/endless_movie.dat";
    {
        std::ofstream f(bad, std::ios::binary);
        // Two good records and then one with code 42, which starts at offset 2 * 5 = 10.
        f << Bytes({0, 1, 0, 0, 0, 1, 2, 0, 0, 0, 42, 3, 0, 0, 0});
        std::ofstream(endless, std::ios::binary) << Bytes({0, 0xff, 0xff, 0xff, 0xff});   // due in 6.8 years
    }
    ::unlink(fifo.c_str());
    // mkfifo fails on an existing path, so the name has to be cleared before this.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::remove(out.c_str());
    struct Case {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--print-movie", bad}, "record at offset 10 has key code 42"},
        {{"--print-movie", fifo}, "not a regular file"},
        {{"--print-movie", endless}, "10 virtual days"},
        {{"--print-movie", dir + "/no_such.dat"}, "no_such.dat"},
        {{"--print-movie", bad, "--png", out}, "--print-movie"},
        {{"--write-movie", out}, "--keys"},
        {{"--keys", "F1", "--movie", bad, "--write-movie", out}, "--movie"},
        {{"--keys", "F1", "--write-movie", "/no/such/dir/m.dat"}, "/no/such/dir/m.dat"},
    };
    for (const Case& c : cases) {
        ToolResult r = RunHeadlessTool(c.args);
        EXPECT_EQ(r.status, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    struct stat st {};
    EXPECT_NE(stat(out.c_str(), &st), 0);
    ::unlink(fifo.c_str());
}

// The movie player and the script runner time keys alike: the headless run
// of a script and of its movie end on the same LCD.
TEST(MovieTool, WrittenMoviePlaysLikeTheScript) {
    // All key times are multiples of 50 ms (0, 3000, 3100, 3200, 4200 and 4300), so rounding to
    // ticks shifts none of them.
    const std::string script = "POWER wait:2900 DOWN DOWN ENTER wait:900 RIGHT RIGHT";
    HeadlessConfig byScript;
    support::Run(byScript, script);
    // A copy, because the second run draws into the same global LcdRgb.
    auto scriptLcd = LcdRgb;
    int32_t scriptPage = ShownPage;

    std::string movie = ::testing::TempDir() + "/plays_like.dat";
    {
        // The block closes the file before the run reads it.
        std::ofstream f(movie, std::ios::binary);
        f << MovieBytes(Movie(script));
    }
    HeadlessConfig byMovie;
    byMovie.moviePath = movie;
    support::Run(byMovie, "wait:0");   // the settle time counts from the movie's end
    EXPECT_EQ(ShownPage, scriptPage);
    EXPECT_EQ(ShownPage, 0);
    EXPECT_TRUE(LcdRgb == scriptLcd);
}

}  // namespace
