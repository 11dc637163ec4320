// The movie player's loop, behind the headless clock.
#include "headless.h"
#include "host.h"
#include "movie.h"
#include "../../firmware/firmware.h"
#include <gtest/gtest.h>
#include <fstream>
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

}  // namespace
