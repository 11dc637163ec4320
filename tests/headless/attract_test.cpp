// Attract mode on the headless host's virtual clock: the loop starts after
// the idle time, a visitor's first key stops it without reaching the panel
// and hands over an instrument switched on afresh, and the loop comes back
// after the same idle time from its start.
#include "support/support.h"
#include "attract.h"
#include "movie.h"
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Seen {
    int32_t movieState;
    uint32_t movieTick;
    bool mainMenu;
    bool tdrScreen;   // "MODE" in its title line
};

// POWER at tick 2, ENTER (into the first measurement) at tick 80, ESC at
// tick 400.
std::string WriteMovie(const std::string& path) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const char records[15] = {0, 2, 0, 0, 0, 12, 80, 0, 0, 0, 8, static_cast<char>(400 & 255), 400 >> 8, 0, 0};
    f.write(records, sizeof records);
    return path;
}

std::vector<Seen> RunStand(const std::string& movie, const std::string& script) {
    static std::vector<Seen> seen;
    seen.clear();
    HeadlessConfig config;
    config.clock = {2026, 12, 18, 10, 0, 0};
    config.settleMs = 0;
    config.onStart = [movie] {
        MovieFilePath = movie;
        AttractSet(true, 10);
    };
    config.onSnap = [](uint32_t) {
        seen.push_back({MovieState, MovieTick, support::OnScreen("MAIN MENU"), support::OnScreen("MODE")});
    };
    support::Run(config, script);
    return seen;
}

TEST(AttractMode, PlaysWhenIdleHandsOverOnTheFirstKeyAndComesBack) {
    const std::string movie = WriteMovie(::testing::TempDir() + "/attract.dat");
    std::vector<Seen> s = RunStand(movie,
                                   "wait:9900 snap wait:200 snap "   // 10 s without input
                                   "wait:6000 snap "                  // the movie has measured
                                   "press:ENTER:0 snap "              // a visitor: the loop stops
                                   "wait:4000 snap "                  // switched on afresh
                                   "press:DOWN:9000 snap wait:1100 snap");   // the visitor leaves
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].movieState, MovieIdle);
    EXPECT_EQ(s[1].movieState, MoviePlaying);
    EXPECT_EQ(s[2].movieState, MoviePlaying);
    EXPECT_TRUE(s[2].tdrScreen);
    EXPECT_EQ(s[3].movieState, MovieIdle);
    // The visitor's ENTER went no further: the main menu, not a measurement.
    EXPECT_TRUE(s[4].mainMenu);
    EXPECT_FALSE(s[4].tdrScreen);
    // DOWN was theirs; 9 s later the loop still waits, then starts from its
    // start.
    EXPECT_EQ(s[5].movieState, MovieIdle);
    EXPECT_EQ(s[6].movieState, MoviePlaying);
    EXPECT_LT(s[6].movieTick, 40u);
}

TEST(AttractMode, AMissingMovieOrAModeSwitchedOffPlaysNothing) {
    std::vector<Seen> s = RunStand(::testing::TempDir() + "/no-such-movie.dat", "wait:25000 snap");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].movieState, MovieIdle);
    EXPECT_EQ(HeadlessLastWarning(), "");   // a stand shows no box for it
}

}  // namespace
