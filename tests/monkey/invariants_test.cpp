// The monkey's invariants catch what they are for: each case breaks one
// piece of state by hand and expects the check to name it.
#include "monkey.h"
#include "headless.h"
#include "host.h"
#include "../../firmware/firmware.h"
#include "../../firmware/lcd_backend.h"
#include "../../firmware/memory/memory_state.h"
#include "../../firmware/params/params.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace {

// Runs the firmware to its main menu, breaks one thing, checks.
std::string BrokenBy(const std::function<void()>& breakIt) {
    HeadlessConfig config;
    config.clock = {2026, 12, 18, 10, 0, 0};
    config.settleMs = 0;
    std::string error;
    EXPECT_TRUE(ParseScript("POWER wait:1500 snap", config.script, error)) << error;
    std::string problem = "not checked";
    config.onSnap = [&](uint32_t) {
        // Put back afterwards, so that the run ends as usual.
        const KeyEventQueueRing queue = KeyEventQueue;
        const auto store = ParamStore;
        const auto directory = ResultDirectory;
        const int32_t setups = SetupCount;
        breakIt();
        problem = MonkeyCheckInvariants();
        KeyEventQueue = queue;
        ParamStore = store;
        ResultDirectory = directory;
        SetupCount = setups;
        LcdRefusedCount = 0;
    };
    HeadlessRun(config);
    return problem;
}

int32_t IndexOfType(ParamType type) {
    for (size_t i = 0; i < ParamCount; ++i)
        if (ParamRecordType(ParamStore[i]) == type) return static_cast<int32_t>(i);
    return -1;
}

TEST(MonkeyInvariants, EachBreakIsNamed) {
    EXPECT_EQ(BrokenBy([] {}), "");
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        const char* named;
    } cases[] = {
        {"queue", [] { KeyEventQueue.head = 256; }, "key ring"},
        {"lcd", [] { LcdWritePixel(LcdWidth, 0, 1, 0); }, "off the LCD"},
        {"colour", [] { LcdFillRect(0, 0, 1, 1, 16, 0); }, "colour above 15"},
        {"number", [] {
             ParamRecord& r = ParamStore[static_cast<size_t>(IndexOfType(ParamType::Number))];
             r.lower = 5;
             r.upper = 1;   // no value can be within: validation cannot repair it
         }, "parameter"},
        {"setups", [] { SetupCount = SetupSlotCount + 1; }, "setup count"},
        {"directory", [] { ResultDirectory[0] = {ResultSaved, ResultAreaStart + 4, ResultAreaStart + 8}; },
         "result directory"},
    };
    for (const Case& c : cases) {
        std::string problem = BrokenBy(c.breakIt);
        EXPECT_NE(problem.find(c.named), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(MonkeyInvariants, ARunThatStopsLookingForKeysIsAHang) {
    HeadlessConfig config;
    config.settleMs = 0;
    std::string error;
    ASSERT_TRUE(ParseScript("wait:6000 snap", config.script, error));
    std::string problem;
    config.onSnap = [&](uint32_t) { problem = MonkeyCheckInvariants(); };
    HeadlessResetForNewRun(config);
    HeadlessCall([] { for (;;) GetTicks(); }, config);   // ticks alone: the keypad is never read
    EXPECT_NE(problem.find("has not waited for a key"), std::string::npos) << problem;
}

TEST(MonkeyInvariants, AHealthyFirmwareRunsEveryEventAskedFor) {
    MonkeyReport ok = RunMonkey(11, 300, "");
    EXPECT_EQ(ok.failure, "");
    EXPECT_EQ(ok.events, 300u);
    EXPECT_GT(ok.virtualMs, 0u);
}

}  // namespace
