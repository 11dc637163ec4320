// The KeyEventQueue, the power cycle and the key buttons.
#include "headless.h"
#include "host.h"
#include "keys.h"
#include "../../firmware/display/draw.h"
#include "../../firmware/firmware.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint32_t> Drain() {
    std::vector<uint32_t> codes;
    while (KeyEventQueue.head != KeyEventQueue.tail) {
        KeyEventQueue.tail = (KeyEventQueue.tail + 1) & 255;
        codes.push_back(KeyEventQueue.slots[KeyEventQueue.tail]);
    }
    return codes;
}

struct QueueTest : ::testing::Test {
    void SetUp() override { HeadlessResetForNewRun(HeadlessConfig{}); }
    void TearDown() override { RunLoopPowerOn = FirmwarePowerOn; }
};

TEST_F(QueueTest, PowerWhileRunningInjectsFifteenPowerEscPairsAndTwoPowers) {
    RunState = RunRunning;
    PutKeyEvent(5);
    PutKeyEvent(11);
    PutKeyEvent(0);
    std::vector<uint32_t> expected;
    for (int i = 0; i < 15; ++i) {
        expected.push_back(0);
        expected.push_back(8);
    }
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(Drain(), expected);   // the keys typed before POWER are gone
    EXPECT_EQ(RunState, RunStopping);
}

TEST_F(QueueTest, PowerWhileOffLeavesASingleCode) {
    PutKeyEvent(3);
    PutKeyEvent(0);
    EXPECT_EQ(Drain(), std::vector<uint32_t>{0});
    EXPECT_EQ(RunState, RunStopping);
}

TEST_F(QueueTest, HoldsAtMost255CodesAndDropsPowerWhenFull) {
    for (uint32_t i = 0; i < 255; ++i) PutKeyEvent(1 + i % 16);
    PutKeyEvent(7);   // the 256th
    PutKeyEvent(0);   // dropped as well: a full queue cannot be switched off
    EXPECT_EQ(RunState, RunOff);
    EXPECT_EQ(GetKeyEvent(), 1u);
    PutKeyEvent(9);   // room again after one get
    std::vector<uint32_t> rest = Drain();
    ASSERT_EQ(rest.size(), 255u);
    EXPECT_EQ(rest.back(), 9u);
}

TEST_F(QueueTest, KeyKindsTurnPressCountsIntoCodes) {
    for (uint32_t count = 1; count <= 10; ++count) KeyButtonEvent(1, count);    // F1: Single
    for (uint32_t count = 1; count <= 9; ++count) KeyButtonEvent(11, count);    // RIGHT: RepeatLong
    std::vector<uint32_t> expected{1, 11, 11, 11, 11, 11, 11, 11, 111, 111};
    EXPECT_EQ(Drain(), expected);
}

TEST_F(QueueTest, PcKeysAndCharactersFollowTheKeyTable) {
    EXPECT_EQ(KeyForPcKey(PcKey::F12), 0);
    EXPECT_EQ(KeyForPcKey(PcKey::Backspace), 4);
    EXPECT_EQ(KeyForPcKey(PcKey::LetterS), 16);
    EXPECT_EQ(KeyForChar('1'), 1);
    EXPECT_EQ(KeyForChar('?'), 10);
    EXPECT_EQ(KeyForChar('0'), 14);
    EXPECT_EQ(KeyForChar('a'), -1);
    EXPECT_EQ(KeyForName("START"), 16);
}

int PowerOns = 0;

// Runs the run loop with a power-on stand-in while the script plays;
// answers whether the loop returned (it never does by itself).
bool RunLoopWith(void (*powerOn)(), const char* script) {
    PowerOns = 0;
    RunLoopPowerOn = powerOn;
    HeadlessConfig config;
    std::string error;
    EXPECT_TRUE(ParseScript(script, config.script, error)) << error;
    return HeadlessCall([] { RunLoop(); }, config);
}

// A power-on stand-in that asks for a restart the first time and records
// what it finds.
uint32_t PixelSeenAtSecondPowerOn = 99;
void RestartingPowerOn() {
    ++PowerOns;
    if (PowerOns == 1) {
        InitPalette();
        SetPixel(7, 7, 4);
        RequestRestart();
    } else if (PowerOns == 2) {
        PixelSeenAtSecondPowerOn = GetPixel(7, 7);
    }
    while (GetKeyEvent() != 0) {
    }
}

TEST_F(QueueTest, RequestRestartPowersOnAgainWithoutPowerAndKeepsState) {
    EXPECT_FALSE(RunLoopWith(RestartingPowerOn, "POWER wait:2000"));
    EXPECT_EQ(PowerOns, 2);                 // restarted without a second POWER
    EXPECT_EQ(PixelSeenAtSecondPowerOn, 4u); // the surface kept what was drawn
    EXPECT_EQ(RunState, RunRunning);        // the second power-on still runs
}

void CountingPowerOn() {
    ++PowerOns;
    while (GetKeyEvent() != 0) {
    }
}

// Busy for a second after its first key (loading the factory defaults),
// then asks for a restart.
void BusyThenRestartingPowerOn() {
    ++PowerOns;
    if (PowerOns == 1) {
        GetKeyEvent();
        DelayMs(1000);
        RequestRestart();
    }
    while (GetKeyEvent() != 0) {
    }
}

TEST_F(QueueTest, PowerPressedBeforeARestartRequestSwitchesOff) {
    RunLoopWith(BusyThenRestartingPowerOn, "POWER wait:500 ENTER POWER wait:3000");
    EXPECT_EQ(PowerOns, 1);
    EXPECT_EQ(RunState, RunOff);
}

TEST_F(QueueTest, PowerSoonAfterASwitchOffPowersOnAgain) {
    RunLoopWith(CountingPowerOn, "POWER wait:1000 POWER wait:200 POWER wait:1000");
    EXPECT_EQ(PowerOns, 2);
    EXPECT_EQ(RunState, RunRunning);
}

// Two nested screens that leave on ESC or POWER under a main menu that
// leaves on POWER; deaf for a second after the first key, as a screen busy
// with a measurement is.
void NestedPowerOn() {
    ++PowerOns;
    GetKeyEvent();
    DelayMs(1000);
    for (int level = 0; level < 2; ++level) {
        for (uint32_t code = GetKeyEvent(); code != 0 && code != 8; code = GetKeyEvent()) {
        }
    }
    while (GetKeyEvent() != 0) {
    }
}

TEST_F(QueueTest, PowerWhileTheFirmwareUnwindsStillSwitchesItOff) {
    RunLoopWith(NestedPowerOn, "POWER wait:500 F1 POWER POWER wait:3000");
    EXPECT_EQ(PowerOns, 1);
    EXPECT_EQ(RunState, RunOff);
}

}  // namespace
