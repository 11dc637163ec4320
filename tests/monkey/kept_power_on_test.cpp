// A run that goes on from the kept power-on must be the run that switched
// on by itself, to the pixel, the stored word and the virtual millisecond:
// the key-stream fuzzer's findings are only real if it is.
#include "drive.h"
#include "host.h"
#include "../../firmware/memory/memory_state.h"
#include "../../firmware/menus/menu_engine.h"
#include "../../firmware/params/params.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Everything a difference in the kept state would show up in.
struct Outcome {
    std::vector<uint32_t> cells, rgb;
    std::string texts, warning;
    std::vector<uint16_t> store;
    std::vector<int32_t> params;
    std::vector<uint32_t> snapsAtMs;
    uint64_t nowMs, pumps, repaints, keyLooks;
    int32_t runState, shownPage;
    uint32_t menuDepth, ticks, rtc;
    bool operator==(const Outcome&) const = default;
};

Outcome Run(HeadlessConfig config) {
    Outcome o;
    config.onSnap = [&](uint32_t) { o.snapsAtMs.push_back(static_cast<uint32_t>(HeadlessNowMs())); };
    HeadlessRun(config);
    o.cells.assign(LcdCells.begin(), LcdCells.end());
    o.rgb.assign(LcdRgb.begin(), LcdRgb.end());
    o.texts = ScreenTextJsonLines();
    o.warning = HeadlessLastWarning();
    o.store.assign(NvStore.begin(), NvStore.end());
    for (const ParamRecord& r : ParamStore) o.params.push_back(r.value);
    o.nowMs = HeadlessNowMs();
    o.pumps = HeadlessPumpCount();
    o.repaints = HeadlessRepaintCount();
    o.keyLooks = KeyLookCount;
    o.runState = RunState;
    o.shownPage = ShownPage;
    o.menuDepth = MenuStackDepth;
    o.ticks = TickCount;
    o.rtc = RtcSeconds;
    return o;
}

HeadlessConfig Switched(const std::vector<ScriptStep>& more, bool fromKept) {
    HeadlessConfig config = SwitchedOnConfig();
    config.script.insert(config.script.end(), more.begin(), more.end());
    config.fromKeptPowerOn = fromKept;
    return config;
}

void ExpectSame(const std::vector<ScriptStep>& steps, const std::string& what) {
    const Outcome a = Run(Switched(steps, false));
    const Outcome b = Run(Switched(steps, true));
    const std::pair<const char*, bool> same[] = {
        {"LCD cells", a.cells == b.cells},
        {"LCD colours", a.rgb == b.rgb},
        {"screen texts", a.texts == b.texts},
        {"warning", a.warning == b.warning},
        {"stored words", a.store == b.store},
        {"parameters", a.params == b.params},
        {"snap times", a.snapsAtMs == b.snapsAtMs},
        {"virtual time", a.nowMs == b.nowMs},
        {"pumps", a.pumps == b.pumps},
        {"repaints", a.repaints == b.repaints},
        {"looks for a key", a.keyLooks == b.keyLooks},
        {"run state and page", a.runState == b.runState && a.shownPage == b.shownPage},
        {"menu depth", a.menuDepth == b.menuDepth},
        {"ticks and clock", a.ticks == b.ticks && a.rtc == b.rtc},
    };
    for (const auto& [name, equal] : same) EXPECT_TRUE(equal) << what << ": " << name << " differ";
    EXPECT_TRUE(a == b) << what;   // nothing left out of the list above
}

struct KeptPowerOn : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(HeadlessKeepPowerOn(SwitchedOnConfig())); }
};

// Walks that reach the state power-on leaves behind: menus, the settings,
// the trace screen and its memory, the clock, the battery screens, a second
// power-on by the run loop itself, the automatic power-off.
TEST_F(KeptPowerOn, GoesOnExactlyAsARunThatSwitchedOnItself) {
    const char* const walks[] = {
        "snap",
        "DOWN ENTER wait:2000 snap ESC snap",
        "START wait:3000 RIGHT RIGHT F1 wait:2000 snap STO ENTER wait:1000 snap ESC RCL wait:1000 snap",
        "DOWN DOWN DOWN ENTER ENTER DOWN ENTER UP ENTER ESC ESC snap",
        "HELP wait:500 DOWN ENTER wait:500 snap ESC ESC",
        "POWER wait:3000 snap POWER wait:6000 snap START wait:2000 snap",
        "wait:1000000 snap POWER wait:6000 snap",
        "UP UP UP ENTER wait:500 snap ENTER RIGHT 2 0 3 0 ENTER ESC snap",
    };
    for (const char* walk : walks) {
        std::vector<ScriptStep> steps;
        std::string error;
        ASSERT_TRUE(ParseScript(walk, steps, error)) << walk << ": " << error;
        ExpectSame(steps, walk);
    }
}

// The key-stream fuzzer's own seeds, as it runs them, and random streams.
TEST_F(KeptPowerOn, GoesOnExactlyForKeyStreams) {
    std::mt19937 random(20270102);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> bytes(1 + random() % 120);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        ExpectSame(KeyBytesToScript(bytes.data(), bytes.size(), 20 * 1000), "random stream " + std::to_string(i));
        if (HasFailure()) return;
    }
    const auto dir = std::filesystem::path(ZOLMAR_SOURCE_DIR) / "fuzz" / "seeds" / "key_stream";
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream f(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        ExpectSame(KeyBytesToScript(bytes.data(), bytes.size(), 20 * 1000), entry.path().filename().string());
        ++count;
    }
    EXPECT_GE(count, 3u);
}

// A run that does not share the kept start is run from scratch: its own
// clock shows, not the kept one's.
TEST_F(KeptPowerOn, ARunWithAnotherStartIsRunFromScratch) {
    HeadlessConfig other = Switched({}, true);
    other.clock = {2031, 7, 4, 8, 30, 0};
    HeadlessRun(other);
    EXPECT_NE(ScreenTextJsonLines().find("04/07/2031"), std::string::npos) << ScreenTextJsonLines();

    HeadlessConfig noPower = Switched({}, true);
    noPower.script.erase(noPower.script.begin());   // never switched on
    HeadlessRun(noPower);
    EXPECT_EQ(RunState, RunOff);
}

}  // namespace
