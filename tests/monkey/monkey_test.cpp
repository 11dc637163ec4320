// The monkey: long pseudo-random key streams over the whole firmware. Every
// byte is a key press, a hold or a wait (see fuzz/drive.h); the seeds are
// fixed, so a failure replays exactly. The sanitizer build runs the same.
#include "drive.h"
#include "host.h"
#include "../../firmware/menus/menu_engine.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint64_t StreamMs = 45ull * 60 * 1000;   // per seed; nearly 4 virtual hours in all

struct Monkey : ::testing::TestWithParam<uint32_t> {};

TEST_P(Monkey, RandomKeysNeverBreakThePowerCycle) {
    std::mt19937 rng(GetParam());
    std::vector<uint8_t> bytes(40000);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    std::vector<ScriptStep> stream = KeyBytesToScript(bytes.data(), bytes.size(), StreamMs);
    ASSERT_LT(stream.size(), bytes.size()) << "the stream should be cut by time, not run out of bytes";

    HeadlessConfig config = SwitchedOnConfig();
    for (const ScriptStep& step : stream) {
        config.script.push_back(step);
        config.script.push_back({ScriptStep::Kind::Snap, 0, 0});
    }
    // Looks after each step: how often a screen opened from a menu was
    // shown, to know that the stream got beyond the main menu.
    size_t inScreens = 0;
    config.onSnap = [&](uint32_t) {
        if (RunState == RunRunning && MenuStackDepth > 0) ++inScreens;
    };
    EXPECT_EQ(RunAndCheckPowerCycle(config), "");
    EXPECT_GE(inScreens, stream.size() / 20) << "the stream hardly left the main menu";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
